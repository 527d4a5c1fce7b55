#include "engine/store/SettingsStore.h"

#include "engine/store/AtomicWrite.h"

#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::TestFolder;

class SettingsStoreTest : public ::testing::Test {
protected:
    SettingsStore::Reporter Collect()
    {
        return [this](const std::string& message) { reports.push_back(message); };
    }
    SettingsStore OpenStore() { return SettingsStore(file, Collect()); }

    TestFolder folder;
    fs::path file = folder / "config/vyr/settings.json";
    std::vector<std::string> reports;
};

TEST_F(SettingsStoreTest, EveryTypeSurvivesAReopen)
{
    const std::string withNul("a\0b", 3);
    {
        SettingsStore store = OpenStore();
        store.SetInt("zero", 0);
        store.SetInt("negative", -7);
        store.SetInt("max", INT_MAX);
        store.SetInt("min", INT_MIN);
        store.SetFloat("tenth", 0.1f);
        store.SetFloat("whole", 3.0f); // must stay a float, not come back as an int
        store.SetFloat("largest", FLT_MAX);
        store.SetFloat("denormal", std::numeric_limits<float>::denorm_min());
        store.SetFloat("negativeZero", -0.0f);
        store.SetString("empty", "");
        store.SetString("unicode", "Spitfire Mk.Ⅸ ✈ \"quoted\"\n");
        store.SetString("nul", withNul);
        store.SetString("key/with.odd~chars", "x");
        ASSERT_TRUE(store.Save());
    }
    SettingsStore store = OpenStore();
    EXPECT_EQ(store.Size(), 13u);
    EXPECT_EQ(store.GetInt("zero", 99), 0);
    EXPECT_EQ(store.GetInt("negative"), -7);
    EXPECT_EQ(store.GetInt("max"), INT_MAX);
    EXPECT_EQ(store.GetInt("min"), INT_MIN);
    EXPECT_EQ(store.GetFloat("tenth"), 0.1f); // bit for bit, not approximately
    EXPECT_EQ(store.TypeOf("whole"), SettingsStore::Type::Float);
    EXPECT_EQ(store.GetFloat("whole"), 3.0f);
    EXPECT_EQ(store.GetFloat("largest"), FLT_MAX);
    EXPECT_EQ(store.GetFloat("denormal"), std::numeric_limits<float>::denorm_min());
    EXPECT_TRUE(std::signbit(store.GetFloat("negativeZero", 1.0f)));
    EXPECT_EQ(store.TypeOf("empty"), SettingsStore::Type::String);
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_EQ(store.GetString("unicode"), "Spitfire Mk.Ⅸ ✈ \"quoted\"\n");
    EXPECT_EQ(store.GetString("nul"), withNul);
    EXPECT_EQ(store.GetString("key/with.odd~chars"), "x");
    EXPECT_FALSE(store.Dirty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(SettingsStoreTest, EachKeyHasOneTypeAndOtherTypesReadTheDefault)
{
    SettingsStore store = OpenStore();
    store.SetInt("i", 5);
    store.SetFloat("f", 2.5f);
    store.SetString("s", "7");

    EXPECT_EQ(store.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("i", "d"), "d");
    EXPECT_EQ(store.GetInt("f", -1), -1);
    EXPECT_EQ(store.GetInt("s", -1), -1); // no parsing of "7"
    EXPECT_EQ(store.GetInt("missing", 42), 42);
    EXPECT_EQ(store.GetString("missing"), "");
    EXPECT_EQ(store.TypeOf("missing"), SettingsStore::Type::None);
    // A number reads from either numeric type, never from a string.
    EXPECT_EQ(store.GetNumber("i"), 5.0f);
    EXPECT_EQ(store.GetNumber("f"), 2.5f);
    EXPECT_EQ(store.GetNumber("s"), std::nullopt);
    EXPECT_EQ(store.GetNumber("missing"), std::nullopt);

    // Setting another type replaces the key, as Unity's PlayerPrefs does.
    store.SetString("i", "now a string");
    EXPECT_EQ(store.TypeOf("i"), SettingsStore::Type::String);
    EXPECT_EQ(store.GetInt("i", -1), -1);
    EXPECT_EQ(store.Size(), 3u);
}

TEST_F(SettingsStoreTest, DeletionsPersist)
{
    {
        SettingsStore store = OpenStore();
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetInt("c", 3);
        ASSERT_TRUE(store.Save());
        store.DeleteKey("b");
        store.DeleteKey("never there");
        ASSERT_TRUE(store.Save());
    }
    {
        SettingsStore store = OpenStore();
        EXPECT_TRUE(store.HasKey("a"));
        EXPECT_FALSE(store.HasKey("b"));
        store.DeleteAll();
        ASSERT_TRUE(store.Save());
    }
    EXPECT_EQ(OpenStore().Size(), 0u);
    EXPECT_TRUE(reports.empty());
}

TEST_F(SettingsStoreTest, SavesOnlyWhenSomethingChanged)
{
    SettingsStore store = OpenStore();
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(fs::exists(file)) << "an untouched store writes nothing";

    store.SetInt("Quality", 2);
    ASSERT_TRUE(store.Save());
    ASSERT_TRUE(fs::exists(file));

    // Replace the file behind the store's back: a Save() that writes would undo it.
    TestFolder::Write(file, "{\"sentinel\": 1}");
    store.SetInt("Quality", 2); // same value: no change
    store.DeleteKey("missing");
    EXPECT_FALSE(store.Dirty());
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(TestFolder::ReadText(file), "{\"sentinel\": 1}");

    store.SetInt("Quality", 3);
    EXPECT_TRUE(store.Dirty());
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(OpenStore().GetInt("Quality"), 3);
}

TEST_F(SettingsStoreTest, OpenDropsUnsavedValuesAndLoadsTheNewFile)
{
    fs::path other = folder / "other.json";
    TestFolder::Write(other, R"({"b": 2})");
    SettingsStore store = OpenStore();
    store.SetInt("a", 1);
    EXPECT_TRUE(store.Open(other));
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("b"), 2);
    EXPECT_FALSE(store.Dirty());
    EXPECT_EQ(store.File(), other);
}

struct CorruptCase {
    const char* name;
    std::string contents;
};

class SettingsStoreCorruptTest : public SettingsStoreTest,
                                 public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(SettingsStoreCorruptTest, IsMovedAsideReportedOnceAndReplacedByDefaults)
{
    const std::string& contents = GetParam().contents;
    TestFolder::Write(file, contents);
    const fs::path backup = file.string() + ".corrupt-1";
    {
        SettingsStore store = OpenStore();
        EXPECT_EQ(store.Size(), 0u);
        EXPECT_EQ(store.GetInt("Quality", 4), 4);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NE(reports[0].find(file.string()), std::string::npos) << reports[0];
        EXPECT_NE(reports[0].find(backup.string()), std::string::npos) << reports[0];
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(TestFolder::ReadText(backup), contents) << "the backup is the original";

        store.SetInt("Quality", 1);
        EXPECT_TRUE(store.Save());
    }
    EXPECT_EQ(OpenStore().GetInt("Quality"), 1);
    EXPECT_EQ(reports.size(), 1u) << "reported at the first open only";
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsStoreCorruptTest,
    ::testing::Values(CorruptCase{"Empty", ""},
                      CorruptCase{"Truncated", "{\"Quality\": 2, \"Ren"},
                      CorruptCase{"NotJson", "Quality=2\n"},
                      CorruptCase{"Binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
                      CorruptCase{"InvalidUtf8", "{\"name\": \"\xff\xfe\"}"},
                      CorruptCase{"TopLevelArray", "[1, 2, 3]"},
                      CorruptCase{"TopLevelNumber", "42"},
                      CorruptCase{"TopLevelString", "\"settings\""},
                      CorruptCase{"TopLevelNull", "null"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, EarlierBackupsAreKept)
{
    const fs::path first = file.string() + ".corrupt-1";
    TestFolder::Write(first, "older backup");
    TestFolder::Write(file, "{broken");
    SettingsStore store = OpenStore();
    EXPECT_EQ(TestFolder::ReadText(first), "older backup");
    EXPECT_EQ(TestFolder::ReadText(file.string() + ".corrupt-2"), "{broken");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(".corrupt-2"), std::string::npos) << reports[0];
}

TEST_F(SettingsStoreTest, AFolderInPlaceOfTheFileIsMovedAside)
{
    fs::create_directories(file / "inner");
    SettingsStore store = OpenStore();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(fs::is_directory(file.string() + ".corrupt-1"));
    store.SetInt("a", 1);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(OpenStore().GetInt("a"), 1);
}

TEST_F(SettingsStoreTest, BadEntriesAreSkippedAndTheGoodOnesKept)
{
    const std::string contents = R"({
        "good": 1, "ratio": 0.5, "name": "Default", "unsigned": 2147483647,
        "nested": {"a": 1}, "list": [1, 2], "flag": true, "nothing": null,
        "tooBig": 4294967296, "tooSmall": -2147483649, "huge": 1e300
    })";
    TestFolder::Write(file, contents);
    SettingsStore store = OpenStore();

    EXPECT_EQ(store.Size(), 4u);
    EXPECT_EQ(store.GetInt("good"), 1);
    EXPECT_EQ(store.GetFloat("ratio"), 0.5f);
    EXPECT_EQ(store.GetString("name"), "Default");
    EXPECT_EQ(store.GetInt("unsigned"), INT_MAX);

    ASSERT_EQ(reports.size(), 1u);
    for (const char* key : {"nested", "list", "flag", "nothing", "tooBig", "tooSmall", "huge"})
        EXPECT_NE(reports[0].find(std::string("\"") + key + "\""), std::string::npos)
            << key << " in: " << reports[0];
    EXPECT_EQ(reports[0].find("\"good\""), std::string::npos);

    // The skipped entries would vanish at the next save: a copy keeps them.
    EXPECT_EQ(TestFolder::ReadText(file), contents);
    EXPECT_EQ(TestFolder::ReadText(file.string() + ".corrupt-1"), contents);
    EXPECT_FALSE(store.Dirty());
}

TEST_F(SettingsStoreTest, NonFiniteFloatsAreRefusedAndTheOldValueKept)
{
    SettingsStore store = OpenStore();
    store.SetFloat("RenderScale", 100.0f);
    ASSERT_TRUE(store.Save());
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        reports.clear();
        EXPECT_FALSE(store.SetFloat("RenderScale", bad));
        EXPECT_FALSE(store.SetFloat("NewKey", bad));
        EXPECT_EQ(store.GetFloat("RenderScale"), 100.0f);
        EXPECT_FALSE(store.HasKey("NewKey"));
        EXPECT_FALSE(store.Dirty());
        ASSERT_EQ(reports.size(), 2u);
        EXPECT_NE(reports[0].find("RenderScale"), std::string::npos) << reports[0];
    }
}

TEST_F(SettingsStoreTest, StringsAndKeysMustBeValidUtf8)
{
    SettingsStore store = OpenStore();
    const std::string invalid[] = {
        "\xff",             // never valid
        "\xc3",             // truncated sequence
        "\xc0\xaf",         // overlong '/'
        "\xed\xa0\x80",     // surrogate half
        "\xf4\x90\x80\x80", // past U+10FFFF
    };
    for (const std::string& bad : invalid) {
        EXPECT_FALSE(store.SetString("k", bad));
        EXPECT_FALSE(store.SetInt(bad, 1));
    }
    EXPECT_EQ(store.Size(), 0u);
    EXPECT_EQ(reports.size(), 2 * std::size(invalid));

    EXPECT_TRUE(store.SetString("ok", "\xf0\x9f\x9b\xa9 \xc3\xa9")); // four- and two-byte forms
    EXPECT_TRUE(store.Save()) << "the writer would throw on invalid UTF-8";
    EXPECT_EQ(OpenStore().GetString("ok"), "\xf0\x9f\x9b\xa9 \xc3\xa9");
}

TEST_F(SettingsStoreTest, AFailedSaveIsReportedAndTheChangesStayUnsaved)
{
    // A regular file where the folder should be: no folder can be made there.
    const fs::path blocker = folder / "blocker";
    TestFolder::Write(blocker, "");
    SettingsStore store(blocker / "settings.json", Collect());
    store.SetInt("a", 1);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.Dirty());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("settings.json"), std::string::npos) << reports[0];
    EXPECT_EQ(store.GetInt("a"), 1);
}

TEST_F(SettingsStoreTest, SavedFileIsPlainJsonWithoutTemporaryLeftovers)
{
    SettingsStore store = OpenStore();
    store.SetInt("TargetFrameRate", 60);
    store.SetFloat("MasterVolume", 0.75f);
    store.SetString("custom_pictureLastSelected", "Disabled");
    ASSERT_TRUE(store.Save());

    auto json = nlohmann::json::parse(TestFolder::ReadText(file));
    EXPECT_EQ(json, nlohmann::json::parse(R"({"TargetFrameRate": 60, "MasterVolume": 0.75,
        "custom_pictureLastSelected": "Disabled"})"));
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(file.parent_path())) ++entries;
    EXPECT_EQ(entries, 1) << "only settings.json: the temporary file was renamed";
}

TEST_F(SettingsStoreTest, ASaveKeepsTheFileModeAndANewFileFollowsTheUmask)
{
    for (const fs::perms mode : {fs::perms(0644), fs::perms(0600), fs::perms(0664)}) {
        SCOPED_TRACE(static_cast<int>(mode));
        TestFolder::Write(file, "{}");
        fs::permissions(file, mode);
        SettingsStore store = OpenStore();
        store.SetInt("a", static_cast<int>(mode));
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::mask, mode);
    }
    fs::remove(file);
    const mode_t mask = ::umask(022);
    SettingsStore store = OpenStore();
    store.SetInt("a", 1);
    const bool saved = store.Save();
    ::umask(mask);
    ASSERT_TRUE(saved);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::mask, fs::perms(0644));
}

TEST_F(SettingsStoreTest, ASaveThroughASymbolicLinkWritesItsTargetAndKeepsTheLink)
{
    // settings.json -> ../shared/link.json -> real.json (relative links, each from its own folder).
    const fs::path real = folder / "config/shared/real.json";
    TestFolder::Write(real, R"({"kept": 1})");
    fs::create_symlink("real.json", folder / "config/shared/link.json");
    fs::create_directories(file.parent_path());
    fs::create_symlink("../shared/link.json", file);
    {
        SettingsStore store = OpenStore();
        EXPECT_EQ(store.GetInt("kept"), 1);
        store.SetInt("added", 2);
        ASSERT_TRUE(store.Save());
    }
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_TRUE(fs::is_symlink(folder / "config/shared/link.json"));
    EXPECT_EQ(nlohmann::json::parse(TestFolder::ReadText(real)), nlohmann::json::parse(R"({"kept": 1, "added": 2})"));

    // A link to a file not made yet creates it; a loop of links is reported and nothing written.
    fs::remove(real);
    {
        SettingsStore store = OpenStore();
        store.SetInt("fresh", 3);
        ASSERT_TRUE(store.Save());
    }
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(nlohmann::json::parse(TestFolder::ReadText(real)), nlohmann::json::parse(R"({"fresh": 3})"));

    // A corrupt file behind the links is the one moved aside.
    TestFolder::Write(real, "{ broken");
    OpenStore();
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(TestFolder::ReadText(real.string() + ".corrupt-1"), "{ broken");

    const fs::path loop = folder / "loop.json";
    fs::create_symlink("loop.json", loop);
    SettingsStore looped(loop, Collect());
    looped.SetInt("a", 1);
    EXPECT_FALSE(looped.Save());
    ASSERT_FALSE(reports.empty());
    EXPECT_NE(reports.back().find("loop.json"), std::string::npos) << reports.back();
    EXPECT_TRUE(fs::is_symlink(loop));
}

TEST_F(SettingsStoreTest, AtASaveTheTemporariesOfGoneWritersAreRemovedAndOthersKept)
{
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    // The id of a process that has ended: a child that exits at once, waited for.
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string here = std::string("@") + host;
    const auto old = fs::file_time_type::clock::now() - kForeignTemporaryAge - std::chrono::minutes(5);

    struct Case {
        std::string name;
        bool old;
        bool removed;
    };
    const Case cases[] = {
        {"settings.json.tmp-" + std::to_string(gone) + here + "-a1b2c3", false, true},   // its writer is gone
        {"settings.json.tmp-" + std::to_string(::getpid()) + here + "-d4e5f6", false, false}, // still running
        {"settings.json.tmp-1@elsewhere-g7h8i9", false, false}, // another host's: cannot tell yet
        {"settings.json.tmp-1@elsewhere-j1k2l3", true, true},   // another host's, long dead
        {"settings.json.tmp-m4n5o6", false, false},             // nameless writer, fresh
        {"settings.json.tmp-p7q8r9", true, true},               // nameless writer, long dead
        {"settings.json.corrupt-1", true, false},               // not a temporary file
        {"bindings.json.tmp-s1t2u3", true, false},              // another file's
    };
    for (const Case& c : cases) {
        TestFolder::Write(file.parent_path() / c.name, "partial");
        if (c.old) fs::last_write_time(file.parent_path() / c.name, old);
    }
    SettingsStore store = OpenStore();
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());
    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(file.parent_path() / c.name), !c.removed) << c.name;
}

} // namespace
} // namespace engine

#include "engine/store/SettingsStore.h"

#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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

} // namespace
} // namespace engine

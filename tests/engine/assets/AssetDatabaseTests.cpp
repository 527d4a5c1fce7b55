#include "engine/assets/AssetDatabase.h"

#include "support/TestFolder.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::TestFolder;

class AssetDatabaseTest : public ::testing::Test {
protected:
    void Write(const std::string& relative, const std::string& text)
    {
        TestFolder::Write(root / relative, text);
    }

    TestFolder folder;
    fs::path root = folder / "content";
    AssetDatabase db{root};
    ErrorReport report;
};

TEST_F(AssetDatabaseTest, LoadsByIdAndCachesTheTree)
{
    Write("aircraft/p51d.json", R"({"completeName": "P-51D Mustang", "emptyMass": 3232})");
    const nlohmann::json* first = db.Load("aircraft/p51d", report);
    ASSERT_NE(first, nullptr) << report.ToString();
    EXPECT_EQ((*first)["emptyMass"], 3232);
    EXPECT_TRUE(db.IsCached("aircraft/p51d"));

    // A changed file is not read again: the cache answers.
    Write("aircraft/p51d.json", R"({"emptyMass": 1})");
    EXPECT_EQ(db.Load("aircraft/p51d", report), first);
    EXPECT_EQ((*first)["emptyMass"], 3232);
    EXPECT_TRUE(report.Empty());
}

TEST_F(AssetDatabaseTest, ReloadReplacesTheTreeInPlaceAndKeepsItOnFailure)
{
    Write("engines/merlin.json", R"({"power": 1000})");
    const nlohmann::json* tree = db.Load("engines/merlin", report);
    ASSERT_NE(tree, nullptr);

    Write("engines/merlin.json", R"({"power": 1490})");
    EXPECT_EQ(db.Reload("engines/merlin", report), tree) << "holders of the pointer see the new tree";
    EXPECT_EQ((*tree)["power"], 1490);

    Write("engines/merlin.json", R"({"power": )");
    EXPECT_EQ(db.Reload("engines/merlin", report), nullptr);
    EXPECT_EQ(report.Count(), 1u);
    EXPECT_EQ((*tree)["power"], 1490) << "a broken edit keeps the last good tree";
    EXPECT_EQ(db.Load("engines/merlin", report), tree);

    db.Clear();
    EXPECT_FALSE(db.IsCached("engines/merlin"));
    Write("engines/merlin.json", R"({"power": 1720})");
    const nlohmann::json* fresh = db.Load("engines/merlin", report);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ((*fresh)["power"], 1720);
}

TEST_F(AssetDatabaseTest, AMissingFileIsReportedToEveryCaller)
{
    const std::string file = (root / "guns/m2.json").generic_string();
    for (int call = 0; call < 2; ++call) {
        ErrorReport each;
        EXPECT_EQ(db.Load("guns/m2", each), nullptr);
        ASSERT_EQ(each.Count(), 1u) << "call " << call;
        EXPECT_EQ(each.Errors()[0].file, file);
        EXPECT_TRUE(each.Contains("no such content file")) << each.ToString();
    }
    // The failure is cached; Reload looks at the disk again.
    Write("guns/m2.json", R"({"rpm": 750})");
    EXPECT_EQ(db.Load("guns/m2", report), nullptr);
    report = ErrorReport{};
    EXPECT_NE(db.Reload("guns/m2", report), nullptr) << report.ToString();
}

TEST_F(AssetDatabaseTest, ParseErrorsNameTheFileAndLine)
{
    struct Case {
        const char* text;
        const char* position;
    };
    const Case cases[] = {
        {"{\n  \"a\": 1,\n  \"b\": 2,\n}\n", "line 4, column 1"}, // trailing comma
        {"{\n  \"a\": tru\n}", "line 2, column"},
        {"{\"a\": 1", "line 1"}, // cut short
        {"", "line 1"},
        {"{\"a\": 1} extra", "line 1, column 10"},
        {"{\n  \"a\": 1e999\n}", "line 2, column 8: number overflow"}, // no double that large
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Write("broken.json", c.text);
        db.Clear();
        ErrorReport each;
        EXPECT_EQ(db.Load("broken", each), nullptr);
        ASSERT_EQ(each.Count(), 1u);
        EXPECT_EQ(each.Errors()[0].file, (root / "broken.json").generic_string());
        EXPECT_TRUE(each.Contains(c.position)) << each.ToString();
        EXPECT_FALSE(each.Contains("json.exception")) << "no library jargon: " << each.ToString();
    }
}

TEST_F(AssetDatabaseTest, AFileLargerThanTheBoundIsRefusedUnread)
{
    Write("huge.json", "{}");
    fs::resize_file(root / "huge.json", AssetDatabase::kMaxFileBytes + 1); // sparse: nothing written
    EXPECT_EQ(db.Load("huge", report), nullptr);
    ASSERT_EQ(report.Count(), 1u);
    EXPECT_EQ(report.Errors()[0].file, (root / "huge.json").generic_string());
    EXPECT_TRUE(report.Contains("more than the 16 MiB")) << report.ToString();
}

TEST_F(AssetDatabaseTest, IdsThatCouldLeaveTheRootAreRefusedUnread)
{
    // A valid file where each escaping id would land: loading it is the fault.
    TestFolder::Write(folder / "secret.json", R"({"password": 1})");
    Write("aircraft/p51d.json", "{}");
    const std::string refused[] = {
        "../secret", "aircraft/../../secret", (folder / "secret").string(), "", "aircraft/",
        "aircraft//p51d", "./aircraft/p51d", "aircraft\\p51d", "aircraft/p51d.json",
        std::string("aircraft/p51d\0x", 15),
    };
    for (const std::string& id : refused) {
        SCOPED_TRACE(id);
        ErrorReport each;
        EXPECT_EQ(db.Load(id, each), nullptr);
        ASSERT_EQ(each.Count(), 1u);
        EXPECT_TRUE(each.Contains("refused id")) << each.ToString();
        EXPECT_EQ(db.FileOf(id), "");
    }
    EXPECT_FALSE(db.IsCached("../secret"));
}

TEST_F(AssetDatabaseTest, ListIdsIsSortedAndSkipsWhatIsNoContent)
{
    for (const char* file : {"aircraft/spitfire.json", "aircraft/bf109e.json", "aircraft/Z.json",
                             "aircraft/variants/p51b.json", "aircraft/notes.txt",
                             "aircraft/.draft.json", ".git/x.json", "engines/merlin.json",
                             "aircraft/p51d.json.json"})
        Write(file, "{}");
    fs::create_directories(root / "aircraft/folder.json");

    EXPECT_EQ(db.ListIds("aircraft"),
              (std::vector<std::string>{"aircraft/Z", "aircraft/bf109e", "aircraft/spitfire",
                                        "aircraft/variants/p51b"}));
    EXPECT_EQ(db.ListIds(),
              (std::vector<std::string>{"aircraft/Z", "aircraft/bf109e", "aircraft/spitfire",
                                        "aircraft/variants/p51b", "engines/merlin"}));
    EXPECT_TRUE(db.ListIds("missing").empty());
    EXPECT_TRUE(db.ListIds("..").empty());

    // Every listed id loads.
    for (const std::string& id : db.ListIds()) EXPECT_NE(db.Load(id, report), nullptr) << id;
    EXPECT_TRUE(report.Empty()) << report.ToString();
}

TEST_F(AssetDatabaseTest, ReaderReportsUnderTheFileOrReadsNothing)
{
    Write("guns/hispano.json", R"({"rpm": "fast"})");
    int rpm = 600;
    db.Reader("guns/hispano", report).Read("rpm", rpm);
    EXPECT_EQ(rpm, 600);
    ASSERT_EQ(report.Count(), 1u);
    EXPECT_EQ(report.Errors()[0].ToString(),
              (root / "guns/hispano.json").generic_string() + ":/rpm: expected an integer, found a string");

    ErrorReport missing;
    JsonReader none = db.Reader("guns/none", missing);
    EXPECT_FALSE(none.Present());
    EXPECT_FALSE(none.Required("rpm", rpm));
    EXPECT_EQ(missing.Count(), 1u) << "only the load failure: " << missing.ToString();
}

} // namespace
} // namespace engine

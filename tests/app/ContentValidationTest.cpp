#include "app/ContentValidation.h"

#include "engine/assets/ContentFolder.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(ContentValidation, ShippedContentHasNoErrors)
{
    // Tests run from the source root.
    const auto result = vyr::app::ValidateContent(engine::ContentFolder().string());
    EXPECT_GT(result.files, 0);
    EXPECT_TRUE(result.report.Empty()) << result.report.ToString();
}

TEST(ContentValidation, BrokenFilesAreEachReportedWithFileAndField)
{
    engine::test::TestFolder dir;
    const auto root = dir.Path() / "content";
    engine::test::TestFolder::Write(root / "airfoils" / "cut.json", R"({"name": "cut", )");
    engine::test::TestFolder::Write(root / "airfoils" / "flat.json",
                                    R"({"name": "flat", "source": "test", "airfoilSim": {"zeroCl": 0, "maxCl": 0, "maxAlpha": 16, "minAlpha": -16, "minCd": 0.006}})");
    engine::test::TestFolder::Write(root / "other" / "fine.json", R"({"anything": true})");

    const auto result = vyr::app::ValidateContent(root.string());
    EXPECT_EQ(result.files, 3);
    const std::string text = result.report.ToString();
    EXPECT_NE(text.find("cut.json"), std::string::npos) << text;
    EXPECT_NE(text.find("flat.json"), std::string::npos) << text;
    EXPECT_NE(text.find("maxCl"), std::string::npos) << text;
    EXPECT_EQ(text.find("fine.json"), std::string::npos) << text;
}

TEST(ContentValidation, AircraftTemplatesCardsAndTheListAreCheckedByTheirOwnLoaders)
{
    engine::test::TestFolder dir;
    const auto root = dir.Path() / "content";
    engine::test::TestFolder::Write(root / "aircraft" / "kite.json",
                                    R"({"name": "Kite", "wingspan": 3, "components": [{"type": "VyrAircraft", "maxGee": 8}]})");
    engine::test::TestFolder::Write(root / "aircraft" / "cards" / "kite.json",
                                    R"({"completeName": "Kite", "fileName": "kite", "startingSpeed": "fast"})");
    engine::test::TestFolder::Write(root / "aircraft" / "list.json", R"({"list": ["aircraft/cards/kite", null, 7]})");

    const std::string text = vyr::app::ValidateContent(root.string()).report.ToString();
    EXPECT_NE(text.find("/wingspan"), std::string::npos) << text;
    EXPECT_NE(text.find("/components/0/maxGee"), std::string::npos) << text;
    EXPECT_NE(text.find("startingSpeed"), std::string::npos) << text;
    EXPECT_NE(text.find("/list/2"), std::string::npos) << text;
    EXPECT_EQ(text.find("/list/1"), std::string::npos) << "a null entry keeps its index: " << text;
}

TEST(ContentValidation, OneFileIsCheckedByItsFoldersLoader)
{
    // A shipped template, its presets found in the content folder above it.
    const auto shipped = vyr::app::ValidateContent((engine::ContentFolder() / "aircraft" / "p51d.json").string());
    EXPECT_EQ(shipped.files, 1);
    EXPECT_TRUE(shipped.report.Empty()) << shipped.report.ToString();

    engine::test::TestFolder dir;
    const auto root = dir.Path() / "content";
    engine::test::TestFolder::Write(root / "aircraft" / "cards" / "kite.json",
                                    R"({"completeName": "Kite", "fileName": "kite", "startingSpeed": "fast"})");
    engine::test::TestFolder::Write(root / "aircraft" / "other.json", R"({"broken": )");
    const auto card = vyr::app::ValidateContent((root / "aircraft" / "cards" / "kite.json").string());
    EXPECT_EQ(card.files, 1) << "only the file named";
    EXPECT_TRUE(card.report.Contains("startingSpeed")) << card.report.ToString();

    engine::test::TestFolder::Write(dir.Path() / "loose.json", "{}");
    EXPECT_FALSE(vyr::app::ValidateContent((dir.Path() / "loose.json").string()).report.Empty())
        << "a file outside any content folder";
}

TEST(ContentValidation, AMissingFolderIsAnError)
{
    const auto result = vyr::app::ValidateContent("no/such/folder");
    EXPECT_TRUE(result.report.Contains("no such content folder"));
}

} // namespace

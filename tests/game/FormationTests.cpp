// Formations: slots past the pattern, what a broken file reports, and the shipped
// formations the aircraft cards name.

#include "aircraft/AircraftsList.h"
#include "game/Formation.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentFolder.h"
#include "engine/assets/ErrorReport.h"

#include <gtest/gtest.h>

namespace {

using vyr::Formation;

TEST(Formation, PlacesBeyondThePatternRepeatItInRanksBehind)
{
    Formation f;
    f.aircraftPositions = {{0, 0, 0}, {-40, 0, -30}, {50, 0, -30}};
    const float rank = 30.0f + Formation::kRankGap; // the pattern's depth + the gap
    struct Case {
        int index;
        engine::Vector3 offset;
    };
    const Case cases[] = {{0, {0, 0, 0}},          {2, {50, 0, -30}},           {3, {0, 0, -rank}},
                          {5, {50, 0, -30 - rank}}, {7, {-40, 0, -30 - 2 * rank}}, {-1, {0, 0, 0}}};
    for (const Case& c : cases) EXPECT_EQ(f.SlotOffset(c.index), c.offset) << "place " << c.index;

    const Formation none;
    EXPECT_EQ(none.SlotOffset(0), engine::Vector3(0.0f));
    EXPECT_EQ(none.SlotOffset(2), engine::Vector3(80.0f, 0.0f, -40.0f)) << "an echelon without a pattern";
}

TEST(Formation, BrokenFilesAreReportedWithTheirField)
{
    struct Case {
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"breakDirections": []})", "/aircraftPositions"},
        {R"({"aircraftPositions": []})", "at least the leader"},
        {R"({"aircraftPositions": [[0, 0, 0], [1, 2]]})", "/aircraftPositions/1"},
        {R"({"aircraftPositions": [[0, 0, 0], [10, 0, -10]], "breakDirections": [[1, 0, 0]]})", "1 break directions for 2"},
        {R"({"aircraftPositions": [[0, 0, 0]], "breakDirections": [[1, 0, 0]], "rolRelative": true})", "rolRelative"},
    };
    for (const Case& c : cases) {
        engine::ErrorReport report;
        Formation::FromJson(nlohmann::json::parse(c.json), "formations/bad.json", report);
        EXPECT_TRUE(report.Contains(c.expected)) << c.json << "\n" << report.ToString();
        EXPECT_TRUE(report.Contains("formations/bad.json"));
    }
}

TEST(Formation, TheShippedFormationsLoadAndEveryCardNamesOne)
{
    engine::AssetDatabase assets(engine::ContentFolder());
    engine::ErrorReport report;
    const std::pair<const char*, size_t> shipped[] = {{"formations/finger4", 4}, {"formations/pair", 2}};
    for (const auto& [id, slots] : shipped) {
        const nlohmann::json* json = assets.Load(id, report);
        ASSERT_NE(json, nullptr) << report.ToString();
        const Formation f = Formation::FromJson(*json, assets.FileOf(id), report);
        EXPECT_EQ(f.aircraftPositions.size(), slots) << id;
        EXPECT_EQ(f.aircraftPositions.front(), engine::Vector3(0.0f)) << "the leader flies at the reference";
    }
    const vyr::AircraftsList list = vyr::AircraftsList::Load(assets, "aircraft/list", report);
    for (const auto& card : list.list) {
        ASSERT_TRUE(card);
        EXPECT_NE(assets.Load(card->formation, report), nullptr) << card->completeName;
    }
    EXPECT_TRUE(report.Empty()) << report.ToString();
}

} // namespace

// Missions as files: the stored mission exported and imported into another store
// comes back the same; a bad file is refused with file-and-field errors and leaves
// the stored mission as it was.

#include "app/MissionCommands.h"

#include "aircraft/AircraftsList.h"
#include "app/GameSetup.h"
#include "game/DefaultMission.h"
#include "game/Game.h"
#include "game/MissionFile.h"
#include "support/TestFolder.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentFolder.h"
#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>

namespace {

using engine::test::TestFolder;
using vyr::Game;
using vyr::MissionFile;

class MissionCommandsTest : public ::testing::Test {
protected:
    MissionCommandsTest()
    {
        vyr::app::RegisterAllComponents();
        engine::ErrorReport r;
        list = vyr::AircraftsList::Load(db, "aircraft/list", r);
        EXPECT_TRUE(r.Empty()) << r.ToString();
    }
    engine::SettingsStore Store(const std::string& name) { return engine::SettingsStore(folder / name, [](const std::string&) {}); }

    TestFolder folder;
    // The cards point into the templates the database holds: it outlives the list.
    engine::AssetDatabase db{engine::ContentFolder()};
    vyr::AircraftsList list;
};

TEST_F(MissionCommandsTest, AnExportedMissionImportsIntoAnotherStoreUnchanged)
{
    engine::SettingsStore mine = Store("mine.json");
    ASSERT_TRUE(vyr::DefaultMission::StoreIfMissing(mine, list));
    Game::Squadron extra(*list.list[1], Game::Team::Axis, 3, 0.8f, false);
    extra.startPosition = {100.0f, 2500.0f, -300.0f};
    extra.startHeading = 45.0f;
    extra.textureName = "desert.png";
    extra.SaveSquadron(2, mine);
    mine.SetInt("SquadronsAmount", 3);
    mine.SetFloat("Hour", 17.25f);
    mine.SetInt("Winter", 1);

    const auto file = folder / "shared.json";
    ASSERT_EQ(vyr::app::ExportMission(file, mine, engine::ContentFolder()), 0);
    engine::SettingsStore theirs = Store("theirs.json");
    ASSERT_TRUE(vyr::app::ImportMission(file, theirs, engine::ContentFolder()));

    engine::ErrorReport r;
    const MissionFile a = MissionFile::FromStore(mine, list, r), b = MissionFile::FromStore(theirs, list, r);
    ASSERT_TRUE(r.Empty()) << r.ToString();
    EXPECT_EQ(b.war, a.war);
    EXPECT_TRUE(b.winter);
    EXPECT_FLOAT_EQ(b.hour, 17.25f);
    EXPECT_EQ(theirs.GetInt("PlayerSquadron", -1), 0);
    ASSERT_EQ(b.squadrons.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const Game::Squadron &x = a.squadrons[i], &y = b.squadrons[i];
        EXPECT_EQ(y.aircraftCard.aircraft, x.aircraftCard.aircraft) << i;
        EXPECT_EQ(y.team, x.team) << i;
        EXPECT_EQ(y.amount, x.amount) << i;
        EXPECT_EQ(y.airfield, x.airfield) << i;
        EXPECT_EQ(y.startPosition, x.startPosition) << i;
        EXPECT_FLOAT_EQ(y.startHeading, x.startHeading) << i;
        EXPECT_FLOAT_EQ(y.difficulty, x.difficulty) << i;
        EXPECT_EQ(y.stations, x.stations) << i;
        EXPECT_EQ(y.textureName, x.textureName) << i;
    }
}

TEST_F(MissionCommandsTest, ABadFileNamesItsFieldsAndLeavesTheStoredMissionAlone)
{
    struct Case {
        const char* text;
        const char* field; ///< a field the report must name
    };
    const Case cases[] = {
        {"not json", ""},
        {R"({"hour": 12})", "/squadrons"},
        {R"({"hour": 30, "squadrons": []})", "/hour"},
        {R"({"squadrons": [{"aircraft": "aircraft/zero", "team": "Ally", "amount": 1, "position": [0, 1000, 0]}]})",
         "/squadrons/0/aircraft"},
        {R"({"squadrons": [{"aircraft": "aircraft/p51d", "team": "Red", "amount": 1, "position": [0, 1000, 0]}]})",
         "/squadrons/0/team"},
        {R"({"squadrons": [{"aircraft": "aircraft/p51d", "team": "Ally", "amount": -3, "position": [0, 1000, 0]}]})",
         "/squadrons/0/amount"},
        {R"({"squadrons": [{"aircraft": "aircraft/p51d", "team": "Ally", "amount": 2, "position": [0, "high", 0]}]})",
         "/squadrons/0/position"},
        {R"({"squadrons": [{"aircraft": "aircraft/p51d", "team": "Ally", "amount": 2, "position": [0, 1, 0],
             "stations": [99]}]})",
         "/squadrons/0/stations"},
        {R"({"playerSquadron": 4, "squadrons": [{"aircraft": "aircraft/p51d", "team": "Ally", "amount": 2,
             "position": [0, 1, 0]}]})",
         "/playerSquadron"},
    };
    engine::SettingsStore store = Store("settings.json");
    ASSERT_TRUE(vyr::DefaultMission::StoreIfMissing(store, list));
    ASSERT_TRUE(store.Save());
    const std::string before = TestFolder::ReadText(folder / "settings.json");
    for (const Case& c : cases) {
        const auto file = folder / "bad.json";
        TestFolder::Write(file, c.text);
        MissionFile m;
        engine::ErrorReport report;
        EXPECT_FALSE(MissionFile::Import(file, store, list, report)) << c.text;
        EXPECT_TRUE(report.Contains(file.generic_string() + (*c.field ? std::string(":") + c.field : "")))
            << c.text << "\n" << report.ToString();
        EXPECT_FALSE(store.Dirty()) << "nothing of the stored mission changes: " << c.text;
    }
    EXPECT_EQ(TestFolder::ReadText(folder / "settings.json"), before);
    EXPECT_FALSE(vyr::app::ImportMission(folder / "missing.json", store, engine::ContentFolder()));
}

} // namespace

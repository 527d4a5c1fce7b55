// The mission of a fresh install, stored for the shipped aircraft list and map.

#include "aircraft/AircraftsList.h"
#include "aircraft/Squadron.h"
#include "game/DefaultMission.h"
#include "game/Game.h"
#include "game/MapData.h"
#include "support/TestFolder.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentFolder.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>

namespace {

using vyr::Game;

class DefaultMissionTest : public ::testing::Test {
protected:
    DefaultMissionTest() { list = vyr::AircraftsList::Load(assets, "aircraft/list", report); }

    engine::test::TestFolder folder;
    engine::SettingsStore store{folder / "settings.json", [](const std::string&) {}};
    engine::AssetDatabase assets{engine::ContentFolder()};
    engine::ErrorReport report;
    vyr::AircraftsList list;
};

TEST_F(DefaultMissionTest, AFreshStoreParksThePlayersPairOnNorthcliffeWithTheEnemyAheadInTheAir)
{
    ASSERT_TRUE(vyr::DefaultMission::StoreIfMissing(store, list));
    EXPECT_EQ(store.GetInt("SquadronsAmount", 0), 2);
    EXPECT_EQ(store.GetInt("War", 0), 1);
    EXPECT_EQ(store.GetInt("PlayerSquadron", -1), 0);

    const Game::Squadron mine = Game::Squadron::LoadSquadron(0, store, list);
    const Game::Squadron enemy = Game::Squadron::LoadSquadron(1, store, list);
    EXPECT_EQ(mine.aircraftCard.aircraft, "aircraft/p51d");
    EXPECT_EQ(enemy.aircraftCard.aircraft, "aircraft/bf109e4");
    EXPECT_EQ(mine.team, Game::Team::Ally);
    EXPECT_EQ(enemy.team, Game::Team::Axis);
    EXPECT_EQ(mine.amount, 2);
    EXPECT_EQ(enemy.amount, 2);
    EXPECT_EQ(mine.airfield, vyr::DefaultMission::kAirfield);
    EXPECT_LT(enemy.airfield, 0) << "the enemy starts in the air";

    // The constants are the shipped map's: its airfield of that index is Northcliffe, with
    // room for the pair, and the runway lies where the mission says.
    vyr::MapData map;
    ASSERT_TRUE(map.Load(engine::ContentFolder() / "maps/channel/map.json", report)) << report.ToString();
    ASSERT_GT(map.airfields.size(), size_t(mine.airfield));
    const vyr::MapData::AirfieldSite& field = map.airfields[size_t(mine.airfield)];
    EXPECT_EQ(field.airfieldName, "Northcliffe");
    EXPECT_EQ(field.team, int(Game::Team::Ally));
    EXPECT_GE(field.spawnLocations.size(), size_t(mine.amount));
    EXPECT_NEAR(field.position.x, vyr::DefaultMission::kAirfieldX, 1.0f);
    EXPECT_NEAR(field.position.z, vyr::DefaultMission::kAirfieldZ, 1.0f);
    EXPECT_NEAR(field.runwayHeading, vyr::DefaultMission::kRunwayHeading, 0.1f);

    // The enemy: out along the take-off direction, far enough that the pair is climbing
    // when it arrives (about two and a half minutes), well above the map's highest
    // ground, flying back towards the airfield.
    const engine::Vector3 runway{field.position.x, 0.0f, field.position.z};
    const engine::Vector3 out = enemy.startPosition - runway;
    const float distance = engine::Magnitude(engine::Vector3(out.x, 0.0f, out.z));
    EXPECT_GT(distance, 15000.0f);
    EXPECT_LT(distance, 25000.0f);
    EXPECT_GT(enemy.startPosition.y, map.maxHeight + 300.0f);
    const engine::Vector3 takeOff = engine::AngleAxis(field.runwayHeading, engine::kUp) * engine::kForward;
    const engine::Vector3 outward = engine::Normalized(engine::Vector3(out.x, 0.0f, out.z));
    EXPECT_GT(engine::Dot(outward, takeOff), 0.99f) << "ahead of an aircraft taking off";
    const engine::Vector3 facing = engine::AngleAxis(-enemy.startHeading, engine::kUp) * engine::kForward;
    EXPECT_LT(engine::Dot(facing, outward), -0.99f) << "heading for the airfield";
}

TEST_F(DefaultMissionTest, AStoredMissionIsLeftAloneEvenAnEmptyOne)
{
    store.SetInt("SquadronsAmount", 0);
    EXPECT_FALSE(vyr::DefaultMission::StoreIfMissing(store, list));
    EXPECT_EQ(store.GetInt("SquadronsAmount", -1), 0);
    EXPECT_FALSE(store.HasKey("Squadron0Team"));
}

} // namespace

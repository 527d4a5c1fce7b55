// The quick mission "raid", stored for the shipped aircraft list and map.

#include "aircraft/AircraftsList.h"
#include "aircraft/Squadron.h"
#include "game/DefaultMission.h"
#include "game/Game.h"
#include "game/MapData.h"
#include "game/RaidMission.h"
#include "support/TestFolder.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentFolder.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>

namespace {

using vyr::Game;

TEST(RaidMission, HeinkelsWithTheirBombsAndAnEscortHeadForABritishAirfieldItsFightersOnTheGround)
{
    engine::test::TestFolder folder;
    engine::SettingsStore store{folder / "settings.json", [](const std::string&) {}};
    engine::AssetDatabase assets{engine::ContentFolder()};
    engine::ErrorReport report;
    const vyr::AircraftsList list = vyr::AircraftsList::Load(assets, "aircraft/list", report);
    ASSERT_TRUE(vyr::RaidMission::Store(store, list));
    ASSERT_EQ(store.GetInt("SquadronsAmount", 0), 3);
    EXPECT_EQ(store.GetInt("War", 0), 1);
    EXPECT_EQ(store.GetInt("PlayerSquadron", -1), 0) << "the player leads the bombers";

    const Game::Squadron bombers = Game::Squadron::LoadSquadron(0, store, list);
    const Game::Squadron escort = Game::Squadron::LoadSquadron(1, store, list);
    const Game::Squadron defenders = Game::Squadron::LoadSquadron(2, store, list);
    EXPECT_EQ(bombers.aircraftCard.aircraft, "aircraft/he111h3");
    EXPECT_EQ(escort.aircraftCard.aircraft, "aircraft/bf109e4");
    EXPECT_EQ(defenders.aircraftCard.aircraft, "aircraft/spitfire1");
    EXPECT_EQ(bombers.team, Game::Team::Axis);
    EXPECT_EQ(escort.team, Game::Team::Axis);
    EXPECT_EQ(defenders.team, Game::Team::Ally);
    ASSERT_FALSE(bombers.stations.empty());
    EXPECT_EQ(vyr::StationOptionNames(bombers.aircraftCard, 0)[size_t(bombers.stations[0])], "Bomb Load 8 x SC 250");

    vyr::MapData map;
    ASSERT_TRUE(map.Load(engine::ContentFolder() / "maps/channel/map.json", report)) << report.ToString();
    ASSERT_EQ(defenders.airfield, vyr::DefaultMission::kAirfield);
    const vyr::MapData::AirfieldSite& target = map.airfields[size_t(defenders.airfield)];
    EXPECT_EQ(target.team, int(Game::Team::Ally)) << "a British airfield";

    const engine::Vector3 field{target.position.x, 0.0f, target.position.z};
    const engine::Vector3 toField = field - engine::Vector3(bombers.startPosition.x, 0.0f, bombers.startPosition.z);
    const engine::Vector3 facing = engine::AngleAxis(-bombers.startHeading, engine::kUp) * engine::kForward;
    EXPECT_GT(engine::Dot(facing, engine::Normalized(toField)), 0.999f) << "the bombers head for the airfield";
    EXPECT_NEAR(engine::Magnitude(toField), vyr::RaidMission::kStartDistance, 1.0f);
    EXPECT_GT(bombers.startPosition.y, map.maxHeight + 1000.0f);
    EXPECT_NEAR(escort.startPosition.y - bombers.startPosition.y, vyr::RaidMission::kEscortAbove, 1.0f);
    EXPECT_LT(engine::Dot(escort.startPosition - bombers.startPosition, facing), 0.0f) << "the escort behind";
    EXPECT_EQ(escort.startHeading, bombers.startHeading);
}

} // namespace

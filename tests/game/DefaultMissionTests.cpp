// The mission of a fresh install, stored for the shipped aircraft list.

#include "core/AircraftsList.h"
#include "game/DefaultMission.h"
#include "game/Squadron.h"
#include "support/TestFolder.h"

#include "engine/assets/AssetDatabase.h"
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
    engine::AssetDatabase assets{"content"};
    engine::ErrorReport report;
    vyr::AircraftsList list;
};

TEST_F(DefaultMissionTest, AFreshStoreGetsTwoPairsFacingEachOther)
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
    EXPECT_LT(mine.airfield, 0);
    EXPECT_LT(enemy.airfield, 0);
    EXPECT_FLOAT_EQ(mine.startPosition.y, 1500.0f);
    EXPECT_NEAR(engine::Distance(mine.startPosition, enemy.startPosition), 6000.0f, 1.0f);

    // Each faces the other.
    const auto facing = [](const Game::Squadron& s) { return engine::AngleAxis(-s.startHeading, engine::kUp) * engine::kForward; };
    const engine::Vector3 toEnemy = engine::Normalized(enemy.startPosition - mine.startPosition);
    EXPECT_GT(engine::Dot(facing(mine), toEnemy), 0.999f);
    EXPECT_LT(engine::Dot(facing(enemy), toEnemy), -0.999f);
}

TEST_F(DefaultMissionTest, AStoredMissionIsLeftAloneEvenAnEmptyOne)
{
    store.SetInt("SquadronsAmount", 0);
    EXPECT_FALSE(vyr::DefaultMission::StoreIfMissing(store, list));
    EXPECT_EQ(store.GetInt("SquadronsAmount", -1), 0);
    EXPECT_FALSE(store.HasKey("Squadron0Team"));
}

} // namespace

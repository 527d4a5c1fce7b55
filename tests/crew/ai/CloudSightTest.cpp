// The artificial pilots' eyes and the world's clouds: a target behind a cloud is not
// seen, the same target in clear air is.
#include "BattleFixture.h"

#include "crew/ai/Awareness.h"
#include "environment/Clouds.h"

#include "engine/scene/SceneObject.h"

namespace vyrtest {
namespace {

class CloudSight : public BattleFixture {};

TEST_F(CloudSight, ACloudBetweenPilotAndTargetHidesIt)
{
    AirSquadron(0, "aircraft/p51d", vyr::Game::Team::Ally, 1, 0.5f, {0, 2000, 0}, 0);
    AirSquadron(1, "aircraft/bf109e4", vyr::Game::Team::Axis, 1, 0.5f, {0, 2000, 3000}, 0);
    Fly("");
    vyr::VyrAircraft& own = *Aircraft(0, 0);
    vyr::VyrAircraft& enemy = *Aircraft(1, 0);
    vyr::ArtificialPilot* pilot = Pilot(own);
    ASSERT_NE(pilot, nullptr);
    ASSERT_EQ(pilot->visibility.Spot(nullptr).size(), 1u) << "in clear air the Bf 109 is seen";

    // One cloud, its middle halfway between them.
    auto* clouds = scene->CreateObject("Clouds")->AddComponent<vyr::environment::Clouds>();
    clouds->amount = 1;
    clouds->spread = 0.0f;
    clouds->minAltitude = clouds->maxAltitude = 0.0f;
    clouds->maxDrawn = 0;
    clouds->Generate();
    const auto& cloud = clouds->All().front();
    const engine::Vector3 middle = (own.GetTransform().Position() + enemy.GetTransform().Position()) * 0.5f;
    clouds->GetTransform().SetPosition(middle - cloud.center - engine::Vector3(0.0f, cloud.height * 0.5f, 0.0f));
    EXPECT_FLOAT_EQ(pilot->visibility.TargetVisibility(enemy, 3000.0f), 0.0f);
    EXPECT_TRUE(pilot->visibility.Spot(nullptr).empty()) << "behind the cloud it is not";

    clouds->GetTransform().SetPosition(middle + engine::Vector3(0.0f, 3000.0f, 0.0f));
    EXPECT_EQ(pilot->visibility.Spot(nullptr).size(), 1u) << "with the cloud away it is seen again";
}

} // namespace
} // namespace vyrtest

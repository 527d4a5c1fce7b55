#include "environment/Clouds.h"

#include "core/SightObstruction.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

namespace vyr::environment {
namespace {

struct CloudScene {
    engine::Scene scene;
    Clouds* clouds = nullptr;

    explicit CloudScene(int amount = 40)
    {
        clouds = scene.CreateObject("Clouds")->AddComponent<Clouds>();
        clouds->amount = amount;
        clouds->spread = 10000.0f;
        clouds->maxDrawn = 8;
        clouds->Generate();
    }
};

TEST(Clouds, SameSeedSameSkyAndLargeCloudsRare)
{
    CloudScene a(400), b(400);
    ASSERT_EQ(a.clouds->All().size(), 400u);
    int small = 0;
    for (size_t i = 0; i < 400; ++i) {
        EXPECT_EQ(a.clouds->All()[i].center, b.clouds->All()[i].center);
        const Clouds::Cloud& c = a.clouds->All()[i];
        EXPECT_GE(c.center.y, 1600.0f);
        EXPECT_LE(c.center.y, 2000.0f);
        // s < 0.125 ⇔ radius below lerp(300, 1000, 0.125) = 387.5 m (z is the unstretched radius).
        small += c.radiusZ < 387.5f ? 1 : 0;
    }
    EXPECT_NEAR(small / 400.0, 0.5, 0.08) << "with powerSizeChance 3 about half the clouds are in the smallest eighth";
}

TEST(Clouds, CoverSetsHowMany)
{
    CloudScene few;
    few.clouds->cover = 0.1f;
    few.clouds->Generate();
    const size_t tenth = few.clouds->All().size();
    few.clouds->cover = 0.3f;
    few.clouds->Generate();
    EXPECT_NEAR(double(few.clouds->All().size()) / double(tenth), 3.0, 0.1);
}

TEST(Clouds, HideWhatLiesBehindTheirCoreFromThePilots)
{
    CloudScene s(1);
    const Clouds::Cloud& c = s.clouds->All().front();
    const engine::Vector3 middle = c.center + engine::Vector3(0.0f, c.height * 0.5f, 0.0f);
    const engine::Vector3 west = middle - engine::Vector3(3000.0f, 0.0f, 0.0f);
    const engine::Vector3 east = middle + engine::Vector3(3000.0f, 0.0f, 0.0f);
    EXPECT_TRUE(s.clouds->Blocks(west, east)) << "through the middle";
    EXPECT_TRUE(SightObstruction::Hidden(west, east)) << "installed while enabled";
    const engine::Vector3 above(0.0f, c.height + 200.0f, 0.0f);
    EXPECT_FALSE(s.clouds->Blocks(west + above, east + above)) << "over the top";
    EXPECT_FALSE(s.clouds->Blocks(west, west + engine::Vector3(1000.0f, 0.0f, 0.0f))) << "short of the cloud";
    EXPECT_FALSE(s.clouds->Blocks(middle, middle + engine::Vector3(100.0f, 0.0f, 0.0f)))
        << "a target close by is seen even inside cloud";
    // The floating origin moves the layer and everything with it.
    s.clouds->GetTransform().SetPosition({5000.0f, 0.0f, -2000.0f});
    const engine::Vector3 shift(5000.0f, 0.0f, -2000.0f);
    EXPECT_TRUE(s.clouds->Blocks(west + shift, east + shift));
    EXPECT_FALSE(s.clouds->Blocks(west, east) && !s.clouds->Blocks(west + shift, east + shift));
    s.clouds->Object().SetActive(false);
    EXPECT_FALSE(SightObstruction::Hidden(west + shift, east + shift)) << "removed when disabled";
}

} // namespace
} // namespace vyr::environment

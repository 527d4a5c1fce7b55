#include "engine/math/Rotation.h"
#include "engine/scene/Scene.h"
#include "support/MathExpect.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace {

using engine::test::ExpectNear;

TEST(Transform, WorldPoseComposesParentRotationScaleAndPosition)
{
    engine::Scene scene;
    auto* plane = scene.CreateObject("Plane");
    auto* wing = scene.CreateObject("Wing", &plane->GetTransform());
    auto& p = plane->GetTransform();
    auto& w = wing->GetTransform();
    p.SetPosition({10, 100, 0});
    p.SetRotation(engine::Euler(0, 90, 0)); // nose toward +x
    w.SetLocalPosition({0, 0, 2});          // 2 m ahead of the centre
    ExpectNear(w.Position(), {12, 100, 0});
    ExpectNear(w.Forward(), {1, 0, 0});
    ExpectNear(w.Right(), {0, 0, -1});
    ExpectNear(w.InverseTransformPoint({12, 100, 0}), {0, 0, 0});

    // Moving the parent moves the cached child.
    p.SetPosition({0, 0, 0});
    ExpectNear(w.Position(), {2, 0, 0});
}

TEST(Transform, NegativeScaleMirrorsPointsButNotDirections)
{
    engine::Scene scene;
    auto* left = scene.CreateObject("Left Wing");
    auto& t = left->GetTransform();
    t.SetLocalScale({-1, 1, 1});
    ExpectNear(t.TransformPoint({3, 1, 0}), {-3, 1, 0});
    ExpectNear(t.InverseTransformPoint({-3, 1, 0}), {3, 1, 0});
    ExpectNear(t.TransformDirection({1, 0, 0}), {1, 0, 0});
    ExpectNear(t.TransformVector({1, 0, 0}), {-1, 0, 0});
}

TEST(Transform, FindAndIsChildOfWalkTheHierarchy)
{
    engine::Scene scene;
    auto* root = scene.CreateObject("Root");
    auto* a = scene.CreateObject("A", &root->GetTransform());
    auto* b = scene.CreateObject("B", &a->GetTransform());
    EXPECT_EQ(root->GetTransform().Find("A/B"), &b->GetTransform());
    EXPECT_EQ(root->GetTransform().Find("A/C"), nullptr);
    EXPECT_EQ(root->GetTransform().Find("B"), nullptr); // paths go through each level
    EXPECT_TRUE(b->GetTransform().IsChildOf(root->GetTransform()));
    EXPECT_TRUE(b->GetTransform().IsChildOf(b->GetTransform()));
    EXPECT_FALSE(root->GetTransform().IsChildOf(b->GetTransform()));
    EXPECT_EQ(b->GetComponentInParent<engine::Component>(), nullptr);
}

} // namespace

namespace {

// The world matrix as a general product, translate · rotate · scale, then parent · local.
engine::Matrix4 GeneralWorld(const engine::Transform& t)
{
    const engine::Matrix4 local = glm::translate(engine::Matrix4(1.0f), t.LocalPosition()) *
                                  glm::mat4_cast(t.LocalRotation()) * glm::scale(engine::Matrix4(1.0f), t.LocalScale());
    return t.Parent() ? GeneralWorld(*t.Parent()) * local : local;
}

} // namespace

TEST(Transform, WorldMatrixEqualsTheGeneralProductExactly)
{
    engine::Scene scene;
    auto& root = scene.CreateObject("Aircraft")->GetTransform();
    auto& wing = scene.CreateObject("Wing", &root)->GetTransform();
    auto& flap = scene.CreateObject("Flap", &wing)->GetTransform();
    auto& hinge = scene.CreateObject("Hinge", &flap)->GetTransform();
    root.SetPositionAndRotation({3012.25f, 1873.5f, -4410.125f}, engine::Euler(12.0f, 247.0f, -33.0f));
    wing.SetLocalPosition({-2.7f, 0.31f, 0.55f});
    wing.SetLocalRotation(engine::Euler(0.0f, 0.0f, 5.5f));
    wing.SetLocalScale({-1.0f, 1.0f, 1.0f});
    flap.SetLocalPosition({1.9f, -0.05f, -0.8f});
    flap.SetLocalRotation(engine::Euler(-23.0f, 1.5f, 0.0f));
    flap.SetLocalScale({1.0f, 0.5f, 2.0f});
    hinge.SetLocalPosition({0.0f, 0.0f, -0.25f});
    for (const engine::Transform* t : {&root, &wing, &flap, &hinge}) {
        const engine::Matrix4 expected = GeneralWorld(*t);
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                EXPECT_EQ(t->LocalToWorldMatrix()[c][r], expected[c][r]) << t->Object().Name() << " [" << c << "][" << r << "]";
    }
}

TEST(Transform, LocalVersionFollowsOnlyTheTransformsOwnPose)
{
    engine::Scene scene;
    auto& root = scene.CreateObject("Aircraft")->GetTransform();
    auto& wing = scene.CreateObject("Wing", &root)->GetTransform();
    wing.Position(); // clean: the next move of the root bumps the world version again
    const unsigned local = wing.LocalVersion();
    const unsigned world = wing.Version();
    root.SetPositionAndRotation({1.0f, 2.0f, 3.0f}, engine::Euler(0.0f, 90.0f, 0.0f));
    EXPECT_NE(wing.Version(), world);
    EXPECT_EQ(wing.LocalVersion(), local);

    using Set = void (*)(engine::Transform&);
    const Set changes[] = {
        [](engine::Transform& t) { t.SetLocalPosition({1.0f, 0.0f, 0.0f}); },
        [](engine::Transform& t) { t.SetLocalRotation(engine::Euler(0.0f, 0.0f, 10.0f)); },
        [](engine::Transform& t) { t.SetLocalScale({2.0f, 1.0f, 1.0f}); },
        [](engine::Transform& t) { t.SetPosition({5.0f, 5.0f, 5.0f}); },
        [](engine::Transform& t) { t.SetRotation(engine::Euler(10.0f, 0.0f, 0.0f)); },
        [](engine::Transform& t) { t.SetPositionAndRotation({0.0f, 1.0f, 0.0f}, engine::Euler(0.0f, 5.0f, 0.0f)); },
        [](engine::Transform& t) { t.SetParent(nullptr); },
    };
    for (const Set change : changes) {
        const unsigned before = wing.LocalVersion();
        change(wing);
        EXPECT_NE(wing.LocalVersion(), before);
    }
}

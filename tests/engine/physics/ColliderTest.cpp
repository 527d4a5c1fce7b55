// Colliders: shapes where the transforms put them, heightfields, compounds of
// bodies and their switching, re-parenting, bad settings and templates.

#include "PhysicsFixture.h"

#include "engine/assets/ErrorReport.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Debug.h"
#include "engine/scene/Template.h"

#include <cmath>
#include <limits>

namespace vyrtest {
namespace {

using engine::LayerMask;
using engine::Layers;
using engine::RaycastHit;
using engine::Vector3;

class ColliderTest : public PhysicsTest {
protected:
    bool Down(float x, float z, RaycastHit& hit, LayerMask mask = Layers::kAll)
    {
        return engine::Physics::Raycast(scene, {x, 500.0f, z}, {0.0f, -1.0f, 0.0f}, 1000.0f, mask, true, hit);
    }
};

TEST_F(ColliderTest, ABoxSettlesOnAHeightfield)
{
    Ground(5.0f);
    auto* box = Box("Crate", {3.0f, 12.0f, -7.0f}, {1.0f, 1.0f, 1.0f}, 50.0f);
    Step(4 * 60);
    const Vector3 p = box->GetTransform().Position();
    EXPECT_NEAR(p.y, 5.5f, 0.05f);
    EXPECT_NEAR(p.x, 3.0f, 0.05f);
    EXPECT_NEAR(p.z, -7.0f, 0.05f);
    EXPECT_LT(glm::length(box->Velocity()), 0.05f);
}

TEST_F(ColliderTest, HeightfieldSamplesSitWhereTheGridSays)
{
    // 4 samples along x, 3 along z, 2 m apart: height = 10 x + z, so a swap of the
    // axes or an off-by-one in the centring shows.
    auto* o = Object("Terrain", {100.0f, 0.0f, 200.0f});
    auto* h = o->AddComponent<engine::HeightfieldCollider>();
    std::vector<float> heights;
    for (int z = 0; z < 3; ++z)
        for (int x = 0; x < 4; ++x) heights.push_back(10.0f * float(x) + float(z));
    h->SetHeights(4, 3, heights, {2.0f, 2.0f});
    ASSERT_TRUE(h->InWorld());
    struct Probe {
        float x, z, height;
    };
    // Corners probed a millimetre inside the grid.
    const Probe probes[] = {{100.001f, 200.001f, 0.0f}, {105.999f, 200.001f, 30.0f}, {100.001f, 203.999f, 2.0f},
                            {105.999f, 203.999f, 32.0f}, {102.0f, 202.0f, 11.0f}};
    for (const Probe& p : probes) {
        RaycastHit hit;
        ASSERT_TRUE(Down(p.x, p.z, hit)) << p.x << "," << p.z;
        EXPECT_NEAR(hit.point.y, p.height, 0.03f) << p.x << "," << p.z;
        EXPECT_EQ(hit.collider, h);
        EXPECT_EQ(hit.rigidbody, nullptr);
    }
    RaycastHit miss;
    EXPECT_FALSE(Down(99.0f, 199.0f, miss));
    // A ray from below finds the underside, facing down.
    RaycastHit up;
    ASSERT_TRUE(engine::Physics::Raycast(scene, {101.0f, -50.0f, 201.0f}, {0, 1, 0}, 100.0f, Layers::kAll, false, up));
    EXPECT_LT(up.normal.y, 0.0f);
}

TEST_F(ColliderTest, CollidersBelowABodyFormItsCompoundAndSwitchAtOnce)
{
    auto* root = Object("Aircraft", {0.0f, 50.0f, 0.0f});
    auto* rb = root->AddComponent<engine::Rigidbody>();
    rb->SetUseGravity(false);
    auto* wing = Object("Wing", {4.0f, 0.0f, 0.0f}, &root->GetTransform())->AddComponent<engine::BoxCollider>();
    wing->SetSize({6.0f, 0.2f, 2.0f});
    auto* tail = Object("Tail", {0.0f, 0.0f, -5.0f}, &root->GetTransform())->AddComponent<engine::SphereCollider>();
    EXPECT_EQ(wing->AttachedRigidbody(), rb);
    EXPECT_EQ(world.ColliderCount(), 2);

    RaycastHit hit;
    ASSERT_TRUE(Down(4.0f, 0.0f, hit));
    EXPECT_EQ(hit.collider, wing);
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_NEAR(hit.point.y, 50.1f, 1e-3f);

    // Off: gone from rays at once (a projectile's ray walk follows the switch directly).
    wing->SetEnabled(false);
    EXPECT_FALSE(Down(4.0f, 0.0f, hit));
    EXPECT_TRUE(Down(0.0f, -5.0f, hit));
    wing->SetEnabled(true);
    ASSERT_TRUE(Down(4.0f, 0.0f, hit));
    EXPECT_EQ(hit.collider, wing);

    // The compound moves with the body.
    rb->SetVelocity({0.0f, 0.0f, 10.0f});
    Step(60);
    ASSERT_TRUE(Down(4.0f, 10.0f, hit));
    EXPECT_EQ(hit.collider, wing);
    EXPECT_FALSE(Down(4.0f, 0.0f, hit));
    (void)tail;
}

TEST_F(ColliderTest, APartMovedUnderANewBodyJoinsItsCompound)
{
    auto* root = Object("Aircraft", {0.0f, 50.0f, 0.0f});
    auto* rb = root->AddComponent<engine::Rigidbody>();
    auto* wingObject = Object("Wing", {4.0f, 0.0f, 0.0f}, &root->GetTransform());
    auto* wing = wingObject->AddComponent<engine::BoxCollider>();

    // Torn off: a new object with its own body takes the part.
    auto* debris = Object("Wing Ripped Off", {4.0f, 50.0f, 0.0f});
    auto* debrisBody = debris->AddComponent<engine::Rigidbody>();
    wingObject->GetTransform().SetParent(&debris->GetTransform(), true);
    EXPECT_EQ(wing->AttachedRigidbody(), debrisBody);
    RaycastHit hit;
    ASSERT_TRUE(Down(4.0f, 0.0f, hit));
    EXPECT_EQ(hit.rigidbody, debrisBody);

    // A body removed lets its colliders fall back to the next body up, or to static.
    scene.DestroyImmediate(static_cast<engine::Component*>(debrisBody));
    EXPECT_EQ(wing->AttachedRigidbody(), nullptr);
    ASSERT_TRUE(Down(4.0f, 0.0f, hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
    (void)rb;
}

TEST_F(ColliderTest, ABodyAddedAfterItsCollidersTakesThemIn)
{
    auto* root = Object("Debris", {0.0f, 10.0f, 0.0f});
    auto* part = Object("Part", {0.0f, 0.0f, 0.0f}, &root->GetTransform())->AddComponent<engine::BoxCollider>();
    EXPECT_EQ(part->AttachedRigidbody(), nullptr);
    auto* rb = root->AddComponent<engine::Rigidbody>();
    EXPECT_EQ(part->AttachedRigidbody(), rb);
    Step(30);
    EXPECT_LT(root->GetTransform().Position().y, 9.0f); // it falls as one
}

TEST_F(ColliderTest, AWorldCreatedAfterTheComponentsTakesThemIn)
{
    engine::Scene late;
    auto* o = late.CreateObject("Ball");
    o->GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
    o->AddComponent<engine::SphereCollider>();
    auto* rb = o->AddComponent<engine::Rigidbody>();
    rb->SetMass(3.0f); // settings work without a world
    EXPECT_FLOAT_EQ(rb->Mass(), 3.0f);
    late.FixedStep();
    EXPECT_FLOAT_EQ(o->GetTransform().Position().y, 5.0f);

    engine::PhysicsWorld w(late);
    EXPECT_EQ(w.BodyCount(), 1);
    EXPECT_EQ(w.ColliderCount(), 1);
    for (int i = 0; i < 10; ++i) late.FixedStep();
    EXPECT_LT(o->GetTransform().Position().y, 5.0f);
}

TEST_F(ColliderTest, AnimatedPartsMoveWithinTheCompound)
{
    auto* root = Object("Aircraft", {0.0f, 50.0f, 0.0f});
    auto* rb = root->AddComponent<engine::Rigidbody>();
    rb->SetUseGravity(false);
    auto* flapObject = Object("Flap", {0.0f, 0.0f, 0.0f}, &root->GetTransform());
    auto* flap = flapObject->AddComponent<engine::BoxCollider>();
    flap->SetSize({1.0f, 1.0f, 1.0f});
    flapObject->GetTransform().SetLocalPosition({3.0f, 0.0f, 0.0f});
    RaycastHit hit;
    EXPECT_TRUE(Down(0.0f, 0.0f, hit)); // not yet synced
    Step();
    EXPECT_FALSE(Down(0.0f, 0.0f, hit));
    ASSERT_TRUE(Down(3.0f, 0.0f, hit));
    EXPECT_EQ(hit.collider, flap);
}

TEST_F(ColliderTest, APartMovesWithinTheCompoundWhenANodeBetweenItAndTheBodyMoves)
{
    auto* root = Object("Aircraft", {0.0f, 50.0f, 0.0f});
    auto* rb = root->AddComponent<engine::Rigidbody>();
    rb->SetUseGravity(false);
    auto* strut = Object("Strut", {2.0f, 0.0f, 0.0f}, &root->GetTransform());
    auto* wheelObject = Object("Wheel", {0.0f, 0.0f, 0.0f}, &strut->GetTransform());
    auto* wheel = wheelObject->AddComponent<engine::BoxCollider>();
    wheel->SetSize({1.0f, 1.0f, 1.0f});
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Down(2.0f, 0.0f, hit));

    // The whole body moving leaves the part where it is on the body.
    root->GetTransform().SetPosition({10.0f, 50.0f, 0.0f});
    Step();
    EXPECT_FALSE(Down(2.0f, 0.0f, hit));
    ASSERT_TRUE(Down(12.0f, 0.0f, hit));

    // The strut swinging, not the wheel's own node, carries the wheel along.
    strut->GetTransform().SetLocalPosition({-3.0f, 0.0f, 0.0f});
    Step();
    EXPECT_FALSE(Down(12.0f, 0.0f, hit));
    ASSERT_TRUE(Down(7.0f, 0.0f, hit));
    EXPECT_EQ(hit.collider, wheel);
}

struct BadMesh {
    const char* what;
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    const char* message;
};

TEST_F(ColliderTest, BrokenShapesReportOnceAndStayOff)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Vector3> tri = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    const BadMesh cases[] = {
        {"empty", tri, {}, "has no triangles"},
        {"ragged", tri, {0, 1, 2, 0}, "not a multiple of 3"},
        {"index", tri, {0, 1, 3}, "outside its 3 vertices"},
        {"negative", tri, {0, -1, 2}, "outside its 3 vertices"},
        {"nan", {{0, 0, 0}, {nan, 0, 0}, {0, 0, 1}}, {0, 1, 2}, "vertex 1 is not finite"},
    };
    for (const BadMesh& c : cases) {
        engine::DebugCapture capture;
        auto* o = Object(std::string("Mesh ") + c.what, {0.0f, 0.0f, 0.0f});
        auto* mesh = o->AddComponent<engine::MeshCollider>();
        mesh->SetMesh(c.vertices, c.triangles);
        Step(3);
        EXPECT_FALSE(mesh->InWorld()) << c.what;
        EXPECT_EQ(capture.Count(c.message), 1) << c.what;
        ASSERT_EQ(capture.Messages().size(), 1u) << c.what;
        EXPECT_EQ(capture.Messages()[0].context, o->Name());
        // Fixed data brings it in.
        mesh->SetMesh(tri, {0, 1, 2});
        EXPECT_TRUE(mesh->InWorld()) << c.what;
        scene.DestroyImmediate(o);
    }

    engine::DebugCapture capture;
    auto* field = Object("Field", {0.0f, 0.0f, 0.0f})->AddComponent<engine::HeightfieldCollider>();
    field->SetHeights(3, 3, std::vector<float>(8, 0.0f), {1.0f, 1.0f});
    Step();
    EXPECT_FALSE(field->InWorld());
    EXPECT_TRUE(capture.Contains("8 heights for 3 by 3 samples"));
    field->SetHeights(3, 3, {0, 0, 0, 0, nan, 0, 0, 0, 0}, {1.0f, 1.0f});
    Step();
    EXPECT_TRUE(capture.Contains("height 4 is not finite"));
    field->SetHeights(3, 3, std::vector<float>(9, 0.0f), {0.0f, 1.0f});
    Step();
    EXPECT_TRUE(capture.Contains("cell size must be positive"));
    EXPECT_FALSE(field->InWorld());
    EXPECT_EQ(capture.Messages().size(), 3u);
}

TEST_F(ColliderTest, ConvexMeshesMoveWithTheirBody)
{
    // A tetrahedron hull on a falling body lands on the ground.
    Ground(0.0f);
    auto* o = Object("Rock", {0.0f, 3.0f, 0.0f});
    auto* mesh = o->AddComponent<engine::MeshCollider>();
    mesh->SetConvex(true);
    mesh->SetMesh({{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}, {0, 1.5f, 0}}, {0, 1, 2, 0, 3, 1, 1, 3, 2, 2, 3, 0});
    auto* rb = o->AddComponent<engine::Rigidbody>();
    Step(3 * 60);
    EXPECT_EQ(mesh->AttachedRigidbody(), rb);
    EXPECT_NEAR(o->GetTransform().Position().y, 0.0f, 0.08f);
    EXPECT_LT(glm::length(rb->Velocity()), 0.05f);
}

TEST_F(ColliderTest, TemplatesCreateBodiesAndCollidersWithTheirSettings)
{
    engine::RegisterPhysicsComponents();
    const auto json = nlohmann::json::parse(R"({
        "name": "Crate",
        "components": [
            {"type": "Rigidbody", "mass": 12.5, "drag": 0.1, "isKinematic": false, "interpolation": 2},
            {"type": "BoxCollider", "size": [2, 1, 1], "center": [0, 0.5, 0],
             "material": {"name": "Wood", "friction": 0.4, "bounciness": 0.1}}
        ],
        "children": [
            {"name": "Sensor", "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 3}]},
            {"name": "Broken", "components": [{"type": "BoxCollider", "material": {"bounciness": 2}}]},
            {"name": "Wheel", "components": [{"type": "WheelCollider", "radius": 0.4,
                "suspensionSpring": {"spring": 20000, "damper": 1000}, "forwardFriction": {"stiffness": 2}}]}
        ]})");
    engine::ErrorReport report;
    const engine::Template t = engine::Template::Load(json, "crate.json", report);
    engine::DebugCapture capture;
    engine::SceneObject* o = t.Instantiate(scene, {0.0f, 10.0f, 0.0f}, engine::kIdentityRotation);
    ASSERT_NE(o, nullptr);
    auto* rb = o->GetComponent<engine::Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_FLOAT_EQ(rb->Mass(), 12.5f);
    EXPECT_FLOAT_EQ(rb->Drag(), 0.1f);
    EXPECT_EQ(rb->GetInterpolation(), engine::Interpolation::Extrapolate);
    auto* box = o->GetComponent<engine::BoxCollider>();
    EXPECT_EQ(box->Size(), Vector3(2, 1, 1));
    EXPECT_EQ(box->Material().name, "Wood");
    EXPECT_FLOAT_EQ(box->Material().friction, 0.4f);
    EXPECT_EQ(box->AttachedRigidbody(), rb);
    auto* sensor = o->GetTransform().Find("Sensor")->Object().GetComponent<engine::SphereCollider>();
    EXPECT_TRUE(sensor->IsTrigger());
    EXPECT_FLOAT_EQ(sensor->Radius(), 3.0f);
    auto* wheel = o->GetTransform().Find("Wheel")->Object().GetComponent<engine::WheelCollider>();
    EXPECT_FLOAT_EQ(wheel->radius, 0.4f);
    EXPECT_FLOAT_EQ(wheel->suspensionSpring.spring, 20000.0f);
    EXPECT_FLOAT_EQ(wheel->forwardFriction.stiffness, 2.0f);
    EXPECT_FLOAT_EQ(wheel->forwardFriction.extremumSlip, 0.4f); // untouched keys keep their defaults
    // The broken material is reported with its path and the collider keeps the default.
    EXPECT_TRUE(report.Contains("bounciness") || capture.Contains("bounciness"));
    auto* broken = o->GetTransform().Find("Broken")->Object().GetComponent<engine::BoxCollider>();
    EXPECT_FLOAT_EQ(broken->Material().bounciness, 0.0f);

    RaycastHit hit;
    ASSERT_TRUE(Down(0.9f, 0.0f, hit, Layers::kAll));
    EXPECT_EQ(hit.collider, sensor); // the trigger sphere is the outermost
    ASSERT_TRUE(engine::Physics::Raycast(scene, {0.9f, 500.0f, 0.0f}, {0, -1, 0}, 1000.0f, Layers::kAll, false, hit));
    EXPECT_EQ(hit.collider, box);
    EXPECT_NEAR(hit.point.y, 11.0f, 1e-3f); // centre (0, 0.5, 0) + half height 0.5
}

TEST_F(ColliderTest, TemplateValuesOutOfRangeFallBackWithAnError)
{
    engine::RegisterPhysicsComponents();
    const auto json = nlohmann::json::parse(R"({"name": "Odd", "components": [
        {"type": "Rigidbody", "mass": -5, "interpolation": 7, "drag": 0.5}]})");
    engine::ErrorReport report;
    const engine::Template t = engine::Template::Load(json, "odd.json", report);
    auto* rb = t.Instantiate(scene, {0, 0, 0}, engine::kIdentityRotation)->GetComponent<engine::Rigidbody>();
    EXPECT_FLOAT_EQ(rb->Mass(), 1.0f);
    EXPECT_EQ(rb->GetInterpolation(), engine::Interpolation::None);
    EXPECT_FLOAT_EQ(rb->Drag(), 0.5f);
    EXPECT_TRUE(report.Contains("odd.json:/components/0/mass: must be between 0 and 10000000 (above 0), found -5"))
        << report.ToString();
    EXPECT_TRUE(report.Contains("odd.json:/components/0/interpolation: must be between 0 and 2, found 7"))
        << report.ToString();
    EXPECT_EQ(report.Count(), 2u);
}

TEST_F(ColliderTest, CapsulesLieAlongTheirDirectionWithTheCapsIncluded)
{
    struct Case {
        int direction;
        Vector3 probe; // a ray down at this x, z; hits only when the capsule reaches there
        bool hits;
    };
    const Case cases[] = {{0, {1.9f, 0, 0}, true}, {0, {0, 0, 1.9f}, false}, {2, {0, 0, 1.9f}, true},
                          {2, {1.9f, 0, 0}, false}, {1, {0.4f, 0, 0}, true}, {1, {0.6f, 0, 0}, false}};
    for (const Case& c : cases) {
        auto* o = Object("Capsule", {0.0f, 0.0f, 0.0f});
        auto* capsule = o->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.5f);
        capsule->SetHeight(4.0f); // caps reach 2 m from the centre
        capsule->SetDirection(c.direction);
        RaycastHit hit;
        EXPECT_EQ(Down(c.probe.x, c.probe.z, hit), c.hits) << c.direction << " at " << c.probe.x << "," << c.probe.z;
        scene.DestroyImmediate(o);
    }
}

} // namespace
} // namespace vyrtest

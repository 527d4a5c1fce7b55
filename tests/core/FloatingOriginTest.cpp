#include "core/FloatingOrigin.h"

#include "CoreFixture.h"
#include "core/VyrLayers.h"
#include "engine/math/Vector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Debug.h"
#include "game/MapData.h"
#include "game/MapTool.h"
#include "game/Terrain.h"
#include "support/MathExpect.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vyrtest {
namespace {

using engine::Vector3;
using vyr::FloatingOrigin;
using vyr::GameState;

using engine::test::ExpectNear;

class FloatingOriginTest : public CoreFixture {
protected:
    FloatingOriginTest()
    {
        camera = scene.CreateObject("Camera");
        origin = camera->AddComponent<FloatingOrigin>();
    }

    /// Puts the camera at `position` and runs one frame: the shift, if any, follows the late updates.
    void FrameWithCameraAt(const Vector3& position)
    {
        camera->GetTransform().SetPosition(position);
        Step();
    }

    engine::Rigidbody* Body(const char* name, const Vector3& position, bool gravity = true)
    {
        engine::SceneObject* o = scene.CreateObject(name);
        o->GetTransform().SetPosition(position);
        o->AddComponent<engine::SphereCollider>();
        engine::Rigidbody* rb = o->AddComponent<engine::Rigidbody>();
        rb->SetUseGravity(gravity);
        return rb;
    }

    engine::PhysicsWorld world{scene};
    engine::SceneObject* camera = nullptr;
    FloatingOrigin* origin = nullptr;
};

TEST_F(FloatingOriginTest, ShiftsOnlyBeyondTheHorizontalThreshold)
{
    struct Case {
        Vector3 camera;
        Vector3 shift; // what every root moves by
    };
    const Case cases[] = {
        {{99.0f, 500.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {{101.0f, 500.0f, 0.0f}, {-101.0f, 0.0f, 0.0f}},
        {{0.0f, 5000.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},      // altitude alone never shifts
        {{-80.0f, 20.0f, 70.0f}, {80.0f, 0.0f, -70.0f}}, // 106 m along a diagonal
    };
    for (const Case& c : cases) {
        GameState::Reset();
        engine::Scene local;
        engine::SceneObject* cam = local.CreateObject("Camera");
        cam->AddComponent<FloatingOrigin>();
        engine::SceneObject* map = local.CreateObject("Map");
        GameState::SetMap(&map->GetTransform(), nullptr);
        engine::SceneObject* aircraft = local.CreateObject("Aircraft");
        aircraft->GetTransform().SetPosition({10.0f, 300.0f, -20.0f});
        engine::SceneObject* wing = local.CreateObject("Wing", &aircraft->GetTransform());
        wing->GetTransform().SetLocalPosition({3.0f, 0.0f, 0.0f});
        engine::SceneObject* parked = local.CreateObject("Parked");
        parked->SetActive(false);

        cam->GetTransform().SetPosition(c.camera);
        local.Frame(1.0f / 60.0f);

        ExpectNear(aircraft->GetTransform().Position(), Vector3(10.0f, 300.0f, -20.0f) + c.shift, 1e-4f, "root");
        ExpectNear(wing->GetTransform().Position(), Vector3(13.0f, 300.0f, -20.0f) + c.shift, 1e-4f, "child");
        ExpectNear(parked->GetTransform().Position(), c.shift, 1e-4f, "inactive root");
        ExpectNear(cam->GetTransform().Position(), c.camera + c.shift, 1e-4f, "camera");
        ExpectNear(GameState::refPos, c.shift, 1e-4f, "refPos");
    }
}

TEST_F(FloatingOriginTest, RefPosAccumulatesWithOrWithoutAMap)
{
    FrameWithCameraAt({150.0f, 0.0f, 0.0f});
    FrameWithCameraAt({0.0f, 0.0f, 120.0f});
    ExpectNear(GameState::refPos, {-150.0f, 0.0f, -120.0f}, 1e-4f, "no map");

    engine::SceneObject* map = scene.CreateObject("Map");
    map->GetTransform().SetPosition(GameState::refPos);
    GameState::SetMap(&map->GetTransform(), nullptr);
    FrameWithCameraAt({0.0f, 0.0f, -300.0f});
    ExpectNear(GameState::refPos, {-150.0f, 0.0f, 180.0f}, 1e-4f, "with a map");
    ExpectNear(map->GetTransform().Position(), GameState::refPos, 1e-4f, "the map's position");

    FrameWithCameraAt({50.0f, 1000.0f, 50.0f});
    ExpectNear(GameState::refPos, {-150.0f, 0.0f, 180.0f}, 1e-4f, "within the threshold nothing moves");
}

TEST_F(FloatingOriginTest, FarBodiesSleepNearOnesKeepTheDefault)
{
    engine::Rigidbody* far = Body("Far", {101.0f + 1200.0f, 0.0f, 0.0f});
    engine::Rigidbody* nearby = Body("Near", {101.0f + 900.0f, 0.0f, 0.0f});
    engine::Rigidbody* above = Body("Debris above", {101.0f + 30.0f, 3000.0f, 0.0f}); // high, but beside the camera
    Step();
    FrameWithCameraAt({101.0f, 500.0f, 0.0f});

    EXPECT_EQ(far->SleepThreshold(), FloatingOrigin::kInfiniteSleep);
    EXPECT_FLOAT_EQ(nearby->SleepThreshold(), 0.14f);
    EXPECT_FLOAT_EQ(above->SleepThreshold(), 0.14f) << "altitude does not make a body far";

    scene.RunHeadless(3.0, 60.0f);
    EXPECT_TRUE(far->IsSleeping()) << "nothing but gravity acts on it";
    for (engine::Rigidbody* rb : {nearby, above}) {
        EXPECT_FALSE(rb->IsSleeping()) << rb->Object().Name();
        EXPECT_LT(rb->Velocity().y, -20.0f) << rb->Object().Name() << " keeps falling";
    }

    // A force wakes even a far body.
    far->AddForce({0.0f, 100.0f, 0.0f});
    EXPECT_FALSE(far->IsSleeping());
}

TEST_F(FloatingOriginTest, BodiesTeleportWithVelocityAndDrawingHistory)
{
    engine::Rigidbody* rb = Body("Flyer", {20.0f, 500.0f, 0.0f}, false);
    rb->SetInterpolation(engine::Interpolation::Interpolate);
    rb->SetVelocity({0.0f, 0.0f, 120.0f});
    scene.RunHeadless(0.5, 60.0f);

    const float halfStep = 0.5f / 60.0f;
    const engine::Rigidbody::Pose before = rb->DrawPose(halfStep);
    const Vector3 position = rb->GetTransform().Position();
    const Vector3 offset(position.x, 0.0f, position.z);
    ASSERT_GT(offset.z, 50.0f);
    origin->Move(offset);

    ExpectNear(rb->Velocity(), {0.0f, 0.0f, 120.0f}, 1e-3f, "velocity kept (a teleport, not a motion)");
    ExpectNear(rb->DrawPose(halfStep).position, before.position - offset, 1e-3f,
               "the drawing blend moved with the body, no skip");

    scene.FixedStep();
    ExpectNear(rb->GetTransform().Position(), {0.0f, 500.0f, 2.0f}, 1e-3f, "the step starts from the shifted pose");
}

TEST_F(FloatingOriginTest, WhatRestsOnAKinematicBodyIsNotFlung)
{
    engine::SceneObject* deck = scene.CreateObject("Deck");
    deck->GetTransform().SetPosition({150.0f, 0.0f, 0.0f});
    deck->AddComponent<engine::BoxCollider>()->SetSize({20.0f, 1.0f, 20.0f});
    engine::Rigidbody* deckRb = deck->AddComponent<engine::Rigidbody>();
    deckRb->SetKinematic(true);

    engine::SceneObject* crate = scene.CreateObject("Crate");
    crate->GetTransform().SetPosition({150.0f, 1.0f, 0.0f});
    crate->AddComponent<engine::BoxCollider>();
    engine::Rigidbody* crateRb = crate->AddComponent<engine::Rigidbody>();
    scene.RunHeadless(1.0, 60.0f);
    const Vector3 rest = crate->GetTransform().Position() - deck->GetTransform().Position();

    FrameWithCameraAt({150.0f, 10.0f, 0.0f});
    scene.RunHeadless(1.0, 60.0f);

    ExpectNear(deck->GetTransform().Position(), {0.0f, 0.0f, 0.0f}, 1e-4f, "the deck");
    ExpectNear(crate->GetTransform().Position(), rest, 0.02f, "the crate still rests where it was on the deck");
    EXPECT_LT(engine::Magnitude(crateRb->Velocity()), 0.05f);

    // A move the deck was given before the shift is carried out, shifted with it.
    deckRb->MovePosition({0.0f, 0.0f, 1.0f});
    origin->Move({0.0f, 0.0f, 200.0f});
    scene.FixedStep();
    ExpectNear(deck->GetTransform().Position(), {0.0f, 0.0f, -199.0f}, 1e-3f, "pending kinematic move");
}

TEST_F(FloatingOriginTest, WorldSpaceParticlesShiftLocalOnesFollowTheirObject)
{
    auto emitter = [this](const char* name, engine::ParticleSystem::SimulationSpace space) {
        engine::SceneObject* o = scene.CreateObject(name);
        o->GetTransform().SetPosition({120.0f, 30.0f, 0.0f});
        engine::ParticleSystem* ps = o->AddComponent<engine::ParticleSystem>();
        ps->simulationSpace = space;
        ps->emissionRate = 0.0f;
        ps->startSpeedMin = ps->startSpeedMax = 0.0f;
        ps->startLifetimeMin = ps->startLifetimeMax = 100.0f;
        ps->shapeRadius = 0.0f;
        ps->Emit(4);
        return ps;
    };
    engine::ParticleSystem* smoke = emitter("Smoke", engine::ParticleSystem::SimulationSpace::World);
    engine::ParticleSystem* flame = emitter("Flame", engine::ParticleSystem::SimulationSpace::Local);
    ASSERT_EQ(smoke->ParticleCount(), 4);
    const Vector3 localBefore = flame->Particles()[0].position;

    FrameWithCameraAt({120.0f, 0.0f, 0.0f});
    for (const engine::ParticleSystem::Particle& p : smoke->Particles())
        ExpectNear(p.position, {0.0f, 30.0f, 0.0f}, 1e-3f, "world-space particle");
    ExpectNear(flame->Particles()[0].position, localBefore, 1e-5f, "local-space particle");
}

TEST_F(FloatingOriginTest, TerrainLookUpAndColliderFollowTheMap)
{
    // A planar grid, 10 m spacing, sample (0, 0) at (100, 200): h = 2 (x − 100) + (z − 200).
    vyr::MapData data;
    data.maxHeight = 65536.0f;
    data.spaceBetweenPoints = 10.0f;
    data.origin = {100.0f, 200.0f};
    auto m = [](int metres) { return static_cast<int16_t>(metres - 32768); };
    data.heightMap = {{{m(0), m(10), m(20)}}, {{m(20), m(30), m(40)}}, {{m(40), m(50), m(60)}}};

    engine::SceneObject* map = scene.CreateObject("Map");
    vyr::MapTool* tool = map->AddComponent<vyr::MapTool>();
    tool->SetMapData(&data);
    ASSERT_NE(vyr::CreateTerrain(scene, data, &map->GetTransform()), nullptr);
    GameState::SetMap(&map->GetTransform(), nullptr);

    auto groundHit = [this](float x, float z) {
        engine::RaycastHit hit;
        const bool found = world.Raycast({x, 2000.0f, z}, {0.0f, -1.0f, 0.0f}, 4000.0f,
                                         engine::Layers::Bit(vyr::VyrLayers::kTerrain), false, hit);
        return found ? hit.point.y : std::numeric_limits<float>::quiet_NaN();
    };
    ASSERT_NEAR(tool->HeightAtPoint({112.0f, 0.0f, 207.0f}), 31.0f, 1e-3f);

    FrameWithCameraAt({-5000.0f, 800.0f, 3000.0f});
    FrameWithCameraAt({5101.0f, 800.0f, -2996.0f});
    const Vector3 shifted = Vector3(112.0f, 0.0f, 207.0f) + GameState::refPos;
    ExpectNear(GameState::refPos, {-101.0f, 0.0f, -4.0f}, 1e-3f, "refPos");
    EXPECT_NEAR(tool->HeightAtPoint(shifted), 31.0f, 1e-3f) << "the look-up moved with the map";
    EXPECT_NEAR(groundHit(shifted.x, shifted.z), 31.0f, 1e-2f) << "the terrain collider moved with the map";
    EXPECT_NEAR(tool->HeightAtPoint(shifted + Vector3(0.0f, 0.0f, 5.0f)), 36.0f, 1e-3f);
}

TEST_F(FloatingOriginTest, AnHourOfFlightStaysNearTheOriginWithoutJitter)
{
    // 100 km in an hour, a wingman 5 m to the right, a chase camera on the slowly
    // yawing leader (so the camera's world position goes through a rotation each frame).
    const Vector3 velocity(20.0f, 0.0f, 20.0f);
    engine::Rigidbody* leader = Body("Leader", {0.0f, 1000.0f, 0.0f}, false);
    engine::Rigidbody* wingman = Body("Wingman", {5.0f, 1000.0f, 0.0f}, false);
    leader->SetVelocity(velocity);
    leader->SetAngularDrag(0.0f);
    leader->SetAngularVelocity({0.0f, 0.05f, 0.0f});
    wingman->SetVelocity(velocity);
    camera->GetTransform().SetParent(&leader->GetTransform(), false);
    camera->GetTransform().SetLocalPosition({0.0f, 2.0f, -12.0f});

    const double seconds = 3600.0;
    scene.RunHeadless(seconds, 60.0f);

    const Vector3 p = leader->GetTransform().Position();
    EXPECT_LT(std::hypot(p.x, p.z), 101.0f) << "never farther than the threshold and one frame";
    EXPECT_FLOAT_EQ(p.y, 1000.0f) << "altitude untouched";
    const float travelled = float(std::hypot(double(velocity.x), double(velocity.z)) * seconds);
    EXPECT_GT(travelled, 100000.0f);
    EXPECT_NEAR(engine::Magnitude(Vector3(p.x, 0.0f, p.z) - GameState::refPos), travelled, 1.0f)
        << "refPos holds the whole way";

    // On screen: the wingman as the camera sees it moves smoothly. Its second difference
    // from frame to frame is a few hundredths of a millimetre for this motion; 100 km
    // out, a float's step alone (8 mm) would make it jump by centimetres.
    auto seen = [&] { return wingman->GetTransform().Position() - camera->GetTransform().Position(); };
    Vector3 before = seen();
    Step();
    Vector3 now = seen();
    float jitter = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        const Vector3 next = seen();
        jitter = std::max(jitter, engine::Magnitude(next - 2.0f * now + before));
        before = now;
        now = next;
    }
    EXPECT_LT(jitter, 1e-3f);
}

TEST_F(FloatingOriginTest, BadSettingsAndPositionsAreRefused)
{
    engine::DebugCapture capture;
    origin->threshold = std::numeric_limits<float>::quiet_NaN();
    origin->physicsThreshold = -5.0f;
    origin->defaultSleepThreshold = 0.0f;
    engine::SceneObject* other = scene.CreateObject("Other");
    FrameWithCameraAt({50.0f, 0.0f, 0.0f});
    EXPECT_TRUE(capture.Contains("threshold must be a positive number"));
    EXPECT_EQ(capture.Count("must be a positive number"), 3);
    EXPECT_FLOAT_EQ(origin->threshold, 100.0f);
    EXPECT_FLOAT_EQ(origin->physicsThreshold, 1000.0f);
    EXPECT_FLOAT_EQ(origin->defaultSleepThreshold, 0.14f);
    ExpectNear(other->GetTransform().Position(), {0.0f, 0.0f, 0.0f}, 0.0f, "50 m is within the default threshold");

    FrameWithCameraAt({std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f});
    origin->Move({std::numeric_limits<float>::infinity(), 0.0f, 0.0f});
    EXPECT_TRUE(capture.Contains("shift that is not finite"));
    ExpectNear(other->GetTransform().Position(), {0.0f, 0.0f, 0.0f}, 0.0f, "nothing moved");
    ExpectNear(GameState::refPos, {0.0f, 0.0f, 0.0f}, 0.0f, "refPos unchanged");
}

} // namespace
} // namespace vyrtest

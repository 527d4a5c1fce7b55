#include "CoreFixture.h"

#include "core/Aerodynamics.h"
#include "core/ObjectData.h"
#include "core/VyrComplex.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "flight/AirframeHost.h"
#include "game/MapData.h"
#include "game/MapTool.h"

#include <cmath>
#include <limits>

namespace {

using engine::Vector3;
using vyr::ObjectData;
using vyr::VyrComplex;

/// Stands in for the aircraft class: a complex that is an aircraft, with a span.
struct TestAircraft : VyrComplex, vyr::AirframeHost {
    float span = 10.0f;
    bool IsAircraft() const override { return true; }
    Vector3 ControlInput() const override { return Vector3(0.0f); }
    float FlapsState() const override { return 0.0f; }
    float WingSpan() const override { return span; }
    void WidenWingSpan(float s) override { span = std::max(span, s); }
    float MaxG() const override { return 8.0f; }
    float MaxSpeed() const override { return 200.0f; }
    float LoadFactor() const override { return 1.0f; }
};

/// Reads the ground speed in its own fixed step, as every airfoil does.
struct SpeedReader : vyr::VyrComponent {
    std::vector<float> seen;
    std::vector<float> actual;
    void FixedUpdate() override
    {
        if (!data || !rb) return;
        seen.push_back(data->gsp.Get());
        actual.push_back(engine::Magnitude(rb->Velocity()));
    }
};

class ObjectDataTest : public vyrtest::CoreFixture {
protected:
    template <typename T = TestAircraft>
    T* Spawn(const Vector3& position = {0.0f, 1000.0f, 0.0f}, const Vector3& euler = {0.0f, 0.0f, 0.0f})
    {
        engine::SceneObject* o = scene.CreateObject("Plane");
        o->GetTransform().SetPositionAndRotation(position, engine::Euler(euler));
        T* c = o->AddComponent<T>();
        c->Initialize(); // as the spawner does, before it gives the start velocity
        return c;
    }

    /// Sets the body's velocity and starts a new step (no physics world: nothing moves).
    void StepWith(VyrComplex& c, const Vector3& velocity)
    {
        c.rb->SetVelocity(velocity);
        scene.FixedStep();
    }
};

constexpr float kTol = 1e-3f;

TEST_F(ObjectDataTest, ValuesFollowPoseAndVelocity)
{
    const float slip = std::atan2(10.0f, 100.0f) * engine::Rad2Deg; // 5.71°
    struct Case {
        const char* name;
        Vector3 position;
        Vector3 euler;      // degrees
        Vector3 velocity;   // world, m/s
        float heading, bank, pitch, attack, sideslip;
    };
    const Case cases[] = {
        {"level north", {0, 0, 0}, {0, 0, 0}, {0, 0, 100}, 0, 0, 0, 0, 0},
        {"heading east", {0, 0, 0}, {0, 90, 0}, {100, 0, 0}, 90, 0, 0, 0, 0},
        {"heading west", {0, 0, 0}, {0, 270, 0}, {-100, 0, 0}, 270, 0, 0, 0, 0},
        {"rolled 200 degrees", {0, 0, 0}, {0, 0, 200}, {0, 0, 100}, 0, -160, 0, 0, 0},
        {"rolled 30 degrees", {0, 0, 0}, {0, 0, 30}, {0, 0, 100}, 0, 30, 0, 0, 0},
        {"nose up 10 degrees", {0, 0, 0}, {-10, 0, 0}, {0, 0, 100}, 0, 0, 10, 10, 0},
        {"nose down 20 degrees", {0, 0, 0}, {20, 0, 0}, {0, 0, 100}, 0, 0, -20, -20, 0},
        {"flow from below the nose", {0, 0, 0}, {0, 0, 0}, {0, -10, 100}, 0, 0, 0, slip, 0},
        {"flow to the right", {0, 0, 0}, {0, 0, 0}, {10, 0, 100}, 0, 0, 0, 0, slip},
        {"flow to the left", {0, 0, 0}, {0, 0, 0}, {-10, 0, 100}, 0, 0, 0, 0, -slip},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TestAircraft* plane = Spawn(k.position, k.euler);
        StepWith(*plane, k.velocity);
        ObjectData& d = *plane->data;
        EXPECT_NEAR(d.gsp.Get(), engine::Magnitude(k.velocity), kTol);
        EXPECT_NEAR(d.vsp.Get(), k.velocity.y, kTol);
        EXPECT_NEAR(d.tas.Get(), d.gsp.Get(), kTol);
        EXPECT_NEAR(d.heading.Get(), k.heading, 0.01f);
        EXPECT_NEAR(d.bankAngle.Get(), k.bank, 0.01f);
        EXPECT_NEAR(d.pitchAngle.Get(), k.pitch, 0.01f);
        EXPECT_NEAR(d.angleOfAttack.Get(), k.attack, 0.01f);
        EXPECT_NEAR(d.angleOfSlip.Get(), k.sideslip, 0.01f);
        EXPECT_NEAR(engine::Magnitude(d.forward.Get() - plane->GetTransform().Forward()), 0.0f, 1e-6f);
        EXPECT_NEAR(engine::Magnitude(d.right.Get() - plane->GetTransform().Right()), 0.0f, 1e-6f);
        scene.DestroyImmediate(&plane->Object());
    }
}

TEST_F(ObjectDataTest, AtmosphereByAltitude)
{
    struct Case {
        float altitude;
        float temperature; // °C
    };
    const Case cases[] = {{0.0f, 15.0f}, {5000.0f, -17.5f}, {1000.0f, 8.5f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.altitude);
        TestAircraft* plane = Spawn({0.0f, k.altitude, 0.0f});
        StepWith(*plane, {0.0f, 0.0f, 100.0f});
        ObjectData& d = *plane->data;
        EXPECT_FLOAT_EQ(d.altitude.Get(), k.altitude);
        EXPECT_NEAR(d.temperature.Get(), k.temperature, 1e-3f);
        EXPECT_FLOAT_EQ(d.pressure.Get(), vyr::Aerodynamics::GetPressure(k.altitude));
        EXPECT_FLOAT_EQ(d.density.Get(), vyr::Aerodynamics::GetAirDensity(d.temperature.Get(), d.pressure.Get()));
        EXPECT_FLOAT_EQ(d.relativeDensity.Get(), d.density.Get() / 1.225f);
        EXPECT_FLOAT_EQ(d.ias.Get(), 100.0f * std::sqrt(d.relativeDensity.Get()));
        const float g = engine::Physics::Gravity().y;
        EXPECT_FLOAT_EQ(d.energy.Get(), 0.5f * 100.0f * 100.0f - k.altitude * g);
        if (k.altitude == 0.0f) {
            EXPECT_NEAR(d.relativeDensity.Get(), 1.0f, 1e-5f);
            EXPECT_NEAR(d.ias.Get(), d.tas.Get(), 1e-3f);
        } else {
            EXPECT_LT(d.ias.Get(), d.tas.Get());
        }
        scene.DestroyImmediate(&plane->Object());
    }
}

TEST_F(ObjectDataTest, AtRestTheInverseAirspeedIsInfinite)
{
    TestAircraft* plane = Spawn();
    StepWith(*plane, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(plane->data->tas.Get(), 0.0f);
    EXPECT_EQ(plane->data->invertTas.Get(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(plane->data->angleOfAttack.Get(), 0.0f);
    EXPECT_EQ(plane->data->angleOfSlip.Get(), 0.0f);
}

TEST_F(ObjectDataTest, EachValueIsComputedOncePerStepAndOnlyWhenRead)
{
    TestAircraft* plane = Spawn();
    ObjectData& d = *plane->data;
    StepWith(*plane, {0.0f, 0.0f, 100.0f});

    // One read of ias computes its chain and nothing else.
    EXPECT_FALSE(d.ias.Updated());
    d.ias.Get();
    for (auto* v : {&d.ias, &d.tas, &d.gsp, &d.relativeDensity, &d.density, &d.temperature, &d.pressure,
                    &d.altitude})
        EXPECT_TRUE(v->Updated());
    for (auto* v : {&d.vsp, &d.heading, &d.bankAngle, &d.relativeAltitude, &d.energy, &d.groundEffect})
        EXPECT_FALSE(v->Updated());
    EXPECT_TRUE(d.position.Updated());
    EXPECT_FALSE(d.forward.Updated());

    // Within the step the cached number holds, even when the body changes.
    plane->rb->SetVelocity({0.0f, 0.0f, 50.0f});
    plane->GetTransform().SetPosition({0.0f, 3000.0f, 0.0f});
    EXPECT_FLOAT_EQ(d.gsp.Get(), 100.0f);
    EXPECT_FLOAT_EQ(d.altitude.Get(), 1000.0f);
    // A value nobody read in this step is computed on the spot.
    EXPECT_FLOAT_EQ(d.vsp.Get(), 0.0f);

    // The next step drops every cache.
    scene.FixedStep();
    EXPECT_FALSE(d.gsp.Updated());
    EXPECT_FALSE(d.altitude.Updated());
    EXPECT_FLOAT_EQ(d.gsp.Get(), 50.0f);
    EXPECT_FLOAT_EQ(d.altitude.Get(), 3000.0f);

    // Outside subscribers hear every reset.
    int resets = 0;
    d.OnValuesReset.Subscribe([&] { ++resets; });
    scene.FixedStep();
    scene.FixedStep();
    EXPECT_EQ(resets, 2);
}

TEST_F(ObjectDataTest, TheResetComesBeforeEveryOtherComponentOfTheStep)
{
    // The reader is attached before the air data are created, so it would run first
    // without the execution order and read the previous step's cache.
    engine::SceneObject* o = scene.CreateObject("Plane");
    auto* reader = o->AddComponent<SpeedReader>();
    auto* plane = o->AddComponent<TestAircraft>();
    plane->Initialize();
    ASSERT_NE(plane->data, nullptr);
    reader->seen.clear();
    reader->actual.clear();
    for (float speed : {10.0f, 20.0f, 30.0f}) {
        StepWith(*plane, {0.0f, 0.0f, speed});
        // What the reader computed is this step's cache, not a value the reset threw away.
        EXPECT_TRUE(plane->data->gsp.Updated());
    }
    ASSERT_EQ(reader->seen.size(), 3u);
    EXPECT_EQ(reader->seen, reader->actual);
}

TEST_F(ObjectDataTest, RelativeAltitudeOverTheTerrainNeverBelowHalfAMetre)
{
    // A flat 2 × 2 grid at about 200 m over 0…10 m in x and z.
    engine::SceneObject* mapObject = scene.CreateObject("Map");
    auto* map = mapObject->AddComponent<vyr::MapData>();
    map->maxHeight = 300.0f;
    map->spaceBetweenPoints = 10.0f;
    const int16_t sample = vyr::MapData::EncodeHeight(200.0f, map->maxHeight);
    map->heightMap.resize(2);
    for (auto& column : map->heightMap) column.array = {sample, sample};
    const float ground = vyr::MapData::DecodeHeight(sample, map->maxHeight);
    auto* tool = scene.CreateObject("Game Manager")->AddComponent<vyr::MapTool>();
    tool->SetMapData(map);

    struct Case {
        Vector3 position;
        float expected;
    };
    const Case cases[] = {
        {{5.0f, 300.0f, 5.0f}, 300.0f - ground},
        {{5.0f, ground + 0.2f, 5.0f}, 0.5f}, // just above the terrain
        {{5.0f, 100.0f, 5.0f}, 0.5f},        // below the terrain height
        {{5.0f, -20.0f, 5.0f}, 0.5f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.position.y);
        TestAircraft* plane = Spawn(k.position);
        scene.FixedStep();
        EXPECT_NEAR(plane->data->relativeAltitude.Get(), k.expected, 1e-3f);
        scene.DestroyImmediate(&plane->Object());
    }

    // Without a map the sea is the ground.
    scene.DestroyImmediate(&tool->Object());
    TestAircraft* plane = Spawn({0.0f, 0.2f, 0.0f});
    scene.FixedStep();
    EXPECT_FLOAT_EQ(plane->data->relativeAltitude.Get(), 0.5f);
    plane->GetTransform().SetPosition({0.0f, 40.0f, 0.0f});
    scene.FixedStep();
    EXPECT_FLOAT_EQ(plane->data->relativeAltitude.Get(), 40.0f);
}

TEST_F(ObjectDataTest, GroundEffectOnlyForAircraft)
{
    TestAircraft* plane = Spawn({0.0f, 5.0f, 0.0f});
    plane->span = 10.0f;
    scene.FixedStep();
    EXPECT_FLOAT_EQ(plane->data->groundEffect.Get(), vyr::Aerodynamics::GetGroundEffect(5.0f, 10.0f));
    EXPECT_GT(plane->data->groundEffect.Get(), 1.0f);

    auto* debris = Spawn<VyrComplex>({0.0f, 5.0f, 0.0f});
    scene.FixedStep();
    EXPECT_EQ(debris->data->groundEffect.Get(), 1.0f);
}

TEST_F(ObjectDataTest, LoadFactorIsAveragedOverWindowsOfAboutThreeTenthsOfASecond)
{
    TestAircraft* plane = Spawn();
    const float dt = scene.GetTime().fixedDeltaTime;
    ObjectData& d = *plane->data;
    Vector3 v(0.0f, 0.0f, 100.0f);
    StepWith(*plane, v); // the history starts here

    // Climbing acceleration of 1 g: 2 g felt along the up axis.
    int firstWindow = 0;
    for (int step = 1; step <= 19 && firstWindow == 0; ++step) {
        v.y += 9.81f * dt;
        StepWith(*plane, v);
        EXPECT_NEAR(d.truegForce(), 2.0f, 1e-2f);
        EXPECT_NEAR(d.acceleration().y, 9.81f, 0.05f);
        if (d.gForce() != 0.0f) firstWindow = step;
    }
    ASSERT_GE(firstWindow, 18);
    EXPECT_NEAR(d.gForce(), 2.0f, 1e-2f);

    // Level again: the mean holds until the next window completes, then reads 1 g.
    int held = 0;
    for (int step = 1; step <= 19; ++step) {
        StepWith(*plane, v);
        EXPECT_NEAR(d.truegForce(), 1.0f, 1e-4f);
        if (std::abs(d.gForce() - 2.0f) < 1e-2f) ++held;
    }
    EXPECT_GE(held, 17);
    EXPECT_NEAR(d.gForce(), 1.0f, 1e-4f);
}

TEST_F(ObjectDataTest, NoFalseAccelerationOnTheFirstStepOfAnAirStart)
{
    struct Case {
        const char* name;
        float fixedDelta;
    };
    // Any step length: the inverse step is the actual one from the first step on.
    for (const Case& k : {Case{"60 Hz", 1.0f / 60.0f}, Case{"50 Hz", 1.0f / 50.0f}}) {
        SCOPED_TRACE(k.name);
        scene.GetTime().fixedDeltaTime = k.fixedDelta;
        TestAircraft* plane = Spawn({0.0f, 300.0f, 0.0f});
        ObjectData& d = *plane->data;
        // The spawner gives the start speed after initialization.
        StepWith(*plane, {0.0f, 0.0f, 150.0f});
        EXPECT_EQ(d.acceleration(), Vector3(0.0f));
        EXPECT_FLOAT_EQ(d.truegForce(), 1.0f);
        StepWith(*plane, {0.0f, 0.0f, 150.0f});
        EXPECT_EQ(d.acceleration(), Vector3(0.0f));
        EXPECT_FLOAT_EQ(d.truegForce(), 1.0f);
        StepWith(*plane, {0.0f, 0.0f, 151.0f});
        EXPECT_NEAR(d.acceleration().z, 1.0f / k.fixedDelta, 1e-2f);

        // A velocity set from outside mid-flight (a teleport) with the history started again.
        plane->rb->SetVelocity({0.0f, 0.0f, 40.0f});
        d.ResetVelocityHistory();
        scene.FixedStep();
        EXPECT_EQ(d.acceleration(), Vector3(0.0f));
        scene.DestroyImmediate(&plane->Object());
    }
}

TEST_F(ObjectDataTest, ComplexesThatAreNotAircraftFeelNoLoad)
{
    auto* debris = Spawn<VyrComplex>();
    for (float speed : {0.0f, 50.0f, 100.0f, 0.0f}) StepWith(*debris, {0.0f, speed, 0.0f});
    EXPECT_EQ(debris->data->acceleration(), Vector3(0.0f));
    EXPECT_EQ(debris->data->truegForce(), 0.0f);
    EXPECT_EQ(debris->data->gForce(), 0.0f);
}

TEST_F(ObjectDataTest, AFallingBodyStepByStep)
{
    engine::PhysicsWorld world(scene);
    engine::SceneObject* o = scene.CreateObject("Plane");
    o->GetTransform().SetPosition({0.0f, 500.0f, 0.0f});
    o->AddComponent<engine::SphereCollider>();
    auto* plane = o->AddComponent<TestAircraft>();
    plane->Initialize();

    ObjectData& d = *plane->data;
    const float g = engine::Physics::Gravity().y;
    const float dt = scene.GetTime().fixedDeltaTime;
    float lastAltitude = plane->GetTransform().Position().y;
    const float startEnergy = -lastAltitude * g;
    for (int step = 0; step < 40; ++step) {
        scene.FixedStep();
        SCOPED_TRACE(step);
        // Nobody read during the step: the values are computed now, after its physics.
        const Vector3 v = plane->rb->Velocity();
        EXPECT_NEAR(d.vsp.Get(), v.y, 1e-4f);
        EXPECT_NEAR(d.gsp.Get(), std::abs(v.y), 1e-3f);
        EXPECT_NEAR(d.altitude.Get(), plane->GetTransform().Position().y, 1e-4f);
        EXPECT_LE(d.altitude.Get(), lastAltitude);
        EXPECT_NEAR(d.energy.Get(), startEnergy, 1.0f); // only what the integrator loses
        EXPECT_NEAR(d.vsp.Get(), g * dt * float(step + 1), 0.05f);
        if (step >= 1) { // the first step starts the history
            EXPECT_NEAR(d.acceleration().y, g, 0.05f);
            EXPECT_NEAR(d.truegForce(), 0.0f, 0.01f); // free fall: weightless
        }
        lastAltitude = d.altitude.Get();
    }
    EXPECT_NEAR(d.gForce(), 0.0f, 0.01f);
    EXPECT_LT(d.temperature.Get(), vyr::Aerodynamics::GetTemperature(0.0f));
}

} // namespace

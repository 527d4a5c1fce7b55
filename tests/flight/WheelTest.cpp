// The undercarriage on the ground: a box-bodied aircraft on two braked main
// wheels and a steering nose wheel, on a flat height field. It sits level, taxis
// under a pushing force, steers, brakes to a stop, keeps its gear down near the
// ground, retracts its main wheels with the gear, and loses its wheels in a
// landing far too hard.

#include "core/CoreFixture.h"
#include "aircraft/AircraftComponents.h"

#include "aircraft/VyrAircraft.h"
#include "core/VyrDebris.h"
#include "flight/FlightComponents.h"
#include "flight/HydraulicSystem.h"
#include "flight/Steering.h"
#include "flight/Wheel.h"

#include "engine/math/Vector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HeightfieldCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Transform.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using vyr::VyrAircraft;
using vyr::Wheel;

constexpr float kFrame = 1.0f / 60.0f;

class Undercarriage : public vyrtest::CoreFixture {
protected:
    Undercarriage()
    {
        vyr::RegisterAircraftComponents();
        vyr::RegisterFlightComponents();
        engine::RegisterPhysicsComponents();
        engine::Physics::SetGravity({0.0f, -9.81f, 0.0f});
        world = std::make_unique<engine::PhysicsWorld>(scene);
        engine::SceneObject* ground = scene.CreateObject("Ground");
        ground->GetTransform().SetPosition({-1000.0f, 0.0f, -1000.0f});
        ground->AddComponent<engine::HeightfieldCollider>()->SetHeights(101, 101, std::vector<float>(101 * 101, 0.0f),
                                                                        {20.0f, 20.0f});
    }
    ~Undercarriage() override { world.reset(); }

    /// A wheel `name` at `at` (root frame): strut node, wheel node with its own sphere, and a
    /// contact of its own beside them.
    /// `spring` N/m: the nose wheel's is softer, so that every wheel sinks alike under its share.
    Wheel* AddWheel(const char* name, const engine::Vector3& at, bool brake, bool steer, float spring)
    {
        engine::SceneObject* strut = scene.CreateObject(std::string(name) + " Strut", &root->GetTransform());
        strut->GetTransform().SetLocalPosition(at);
        engine::SceneObject* node = scene.CreateObject(name, &strut->GetTransform());
        auto* w = node->AddComponent<Wheel>();
        w->material = std::make_shared<vyr::ModuleMaterial>();
        w->emptyMass = 40.0f;
        w->brake = brake;
        w->steering = steer;
        node->AddComponent<engine::SphereCollider>()->SetRadius(kRadius);
        engine::SceneObject* contactObject = scene.CreateObject(std::string(name) + " Contact", &root->GetTransform());
        contactObject->GetTransform().SetLocalPosition(at + engine::Vector3(0.0f, kTravel, 0.0f));
        auto* contact = contactObject->AddComponent<engine::WheelCollider>();
        contact->radius = kRadius;
        contact->suspensionDistance = kTravel;
        contact->suspensionSpring.spring = spring;
        contact->suspensionSpring.damper = 6000.0f;
        w->wheel = contact;
        return w;
    }

    /// The aircraft at `position`, moving at `velocity`, with gear lowered (an airfield
    /// start) unless `airStart`.
    VyrAircraft* Spawn(const engine::Vector3& position, bool airStart = false,
                       const engine::Vector3& velocity = engine::Vector3(0.0f), bool steeringUnit = false)
    {
        root = scene.CreateObject("Aircraft");
        root->GetTransform().SetPosition(position);
        engine::SceneObject* body = scene.CreateObject("Fuselage", &root->GetTransform());
        auto* part = body->AddComponent<vyr::VyrPart>();
        part->emptyMass = 2000.0f;
        body->AddComponent<engine::BoxCollider>()->SetSize({1.0f, 1.0f, 6.0f});
        left = AddWheel("Left Wheel", {-1.5f, -kGearLength, -0.5f}, true, false, 60000.0f);
        right = AddWheel("Right Wheel", {1.5f, -kGearLength, -0.5f}, true, false, 60000.0f);
        nose = AddWheel("Nose Wheel", {0.0f, -kGearLength, 3.0f}, false, !steeringUnit, 20000.0f);
        if (steeringUnit) {
            // A separate steering unit turns the nose wheel's contact instead.
            engine::SceneObject* node = scene.CreateObject("Steering Node", &root->GetTransform());
            node->GetTransform().SetLocalPosition({0.0f, -kGearLength, 3.0f});
            unit = scene.CreateObject("Steering", &node->GetTransform())->AddComponent<vyr::Steering>();
            unit->material = std::make_shared<vyr::ModuleMaterial>();
            unit->steering = true;
            unit->wheel = nose->wheel;
        }
        gear = scene.CreateObject("Gear", &root->GetTransform())->AddComponent<vyr::HydraulicSystem>();
        aircraft = root->AddComponent<VyrAircraft>();
        aircraft->useAutoMass = false;
        aircraft->gear = gear;
        if (!airStart) {
            auto squadron = std::make_shared<VyrAircraft::Squadron>();
            squadron->airfield = 0;
            aircraft->squadron = squadron;
        }
        Step();
        // The parts count as point masses, and the fuselage's sits on the centre: give the
        // body the inertia of its box (and the wheels out on it).
        aircraft->rb->SetInertiaTensor({7000.0f, 7000.0f, 1500.0f});
        aircraft->rb->SetVelocity(velocity);
        return aircraft;
    }

    /// Frames of 1/60 s, each before its step running `each` (forces, commands).
    template <typename F>
    void Seconds(float s, F each)
    {
        for (int i = 0, n = int(s / kFrame + 0.5f); i < n; ++i) {
            each();
            scene.Frame(kFrame);
        }
    }
    void Seconds(float s)
    {
        Seconds(s, [] {});
    }

    engine::Transform& Pose() const { return root->GetTransform(); }
    float Speed() const { return engine::Magnitude(aircraft->rb->Velocity()); }
    /// Degrees, positive nose up.
    float Pitch() const { return std::asin(Pose().Forward().y) * engine::Rad2Deg; }
    float Roll() const { return std::asin(Pose().Right().y) * engine::Rad2Deg; }
    /// Degrees, positive to the right of the world's z.
    float Heading() const { return std::atan2(Pose().Forward().x, Pose().Forward().z) * engine::Rad2Deg; }

    // The ground is 0.2 m below the wheels' lowest point at full extension, for a spawn at y 1.5.
    static constexpr float kRadius = 0.3f;
    static constexpr float kTravel = 0.3f;
    static constexpr float kGearLength = 1.0f;
    static constexpr float kGroundClearance = 1.5f;

    std::unique_ptr<engine::PhysicsWorld> world;
    engine::SceneObject* root = nullptr;
    VyrAircraft* aircraft = nullptr;
    vyr::HydraulicSystem* gear = nullptr;
    Wheel *left = nullptr, *right = nullptr, *nose = nullptr;
    vyr::Steering* unit = nullptr;
};

TEST_F(Undercarriage, SitsLevelOnItsWheelsWithTheParkingBrakeOn)
{
    Spawn({0.0f, kGroundClearance, 0.0f});
    Seconds(4.0f);
    for (const Wheel* w : {left, right, nose}) {
        EXPECT_TRUE(w->isGrounded) << w->Name();
        EXPECT_FALSE(w->ripped) << w->Name();
    }
    EXPECT_NEAR(Pitch(), 0.0f, 1.0f);
    EXPECT_NEAR(Roll(), 0.0f, 0.2f);
    EXPECT_LT(Speed(), 0.05f);
    // Resting on the springs, well clear of the box (its bottom 0.5 m below the root).
    EXPECT_GT(Pose().Position().y, 0.5f + 0.4f);
    EXPECT_LT(Pose().Position().y, kGroundClearance);
    // No engines and at rest: parked, braked wheels fully on without any brake command.
    EXPECT_FLOAT_EQ(left->brakeInput, 1.0f);
    EXPECT_FLOAT_EQ(right->brakeInput, 1.0f);
    EXPECT_FLOAT_EQ(nose->brakeInput, 0.0f) << "no brake on the nose wheel";
    // The brake's torque, and the tyre's rolling resistance at the load it carries.
    engine::WheelHit hit;
    ASSERT_TRUE(left->wheel->GetGroundHit(hit));
    EXPECT_NEAR(left->wheel->brakeTorque, left->brakeTorque + left->rollingResistance * hit.force * kRadius, 1e-2f);
}

TEST_F(Undercarriage, TaxisSteersWithNoseWheelAndDifferentialBrakesThenBrakesToAStop)
{
    Spawn({0.0f, kGroundClearance, 0.0f});
    // Brakes worked through the rudder bar (the Spitfire's).
    left->splitBraking = right->splitBraking = true;
    Seconds(2.0f);
    // A throttle of sorts: 6 kN (more than the parking brakes hold) up to 6 m/s.
    auto pushing = [&] {
        if (Speed() < 6.0f) aircraft->rb->AddForce(Pose().Forward() * 6000.0f);
    };

    Seconds(5.0f, pushing);
    EXPECT_GT(Speed(), 4.0f);
    EXPECT_NEAR(Heading(), 0.0f, 1.0f) << "rolls straight";
    EXPECT_GT(left->rpm, 60.0f) << "the wheels roll";
    EXPECT_FLOAT_EQ(left->brakeInput, 0.0f) << "moving: the parking brake is off";

    // Full left rudder: the nose wheel steers left and the left brake bites.
    const float before = Heading();
    Seconds(4.0f, [&] {
        pushing();
        aircraft->SetControls({0.0f, 1.0f, 0.0f}, false, true);
    });
    EXPECT_LT(nose->wheel->steerAngle, -1.0f) << "steers left";
    EXPECT_GT(nose->steeringInput, -nose->maxSteerAngle) << "fades with speed";
    EXPECT_FLOAT_EQ(left->brakeInput, 1.0f) << "the wheel on the turn side brakes";
    EXPECT_FLOAT_EQ(right->brakeInput, 0.0f);
    EXPECT_LT(Heading(), before - 10.0f) << "turned left";

    // Brakes on, no push, neutral rudder: it stops, nose down while braking.
    aircraft->brake = 1.0f;
    const float rollingPitch = Pitch();
    float lowestPitch = rollingPitch;
    float stopped = -1.0f;
    for (int i = 0; i < 60 * 15 && stopped < 0.0f; ++i) {
        aircraft->SetControls({0.0f, 0.0f, 0.0f}, false, true);
        scene.Frame(kFrame);
        lowestPitch = std::min(lowestPitch, Pitch());
        if (Speed() < 0.05f) stopped = float(i) * kFrame;
    }
    EXPECT_GE(stopped, 0.0f) << "stops within 15 s";
    EXPECT_LT(lowestPitch, rollingPitch - 0.1f) << "braking pitches the nose down";
    for (const Wheel* w : {left, right, nose}) EXPECT_FALSE(w->ripped);
}

TEST_F(Undercarriage, SteeringFadesWithGroundSpeedAndTurnsTheRearTheOtherWay)
{
    engine::SceneObject* o = scene.CreateObject("Contact");
    auto* contact = o->AddComponent<engine::WheelCollider>();
    struct Case {
        float groundSpeed, rootZ, expected;
    } cases[] = {
        {0.0f, 3.0f, -30.0f},
        {8.333334f, 3.0f, -15.0f}, // half as far at half the speed limit
        {20.0f, 3.0f, 0.0f},       // above the limit: straight
        {0.0f, -5.0f, 30.0f},      // a tail wheel steers the other way
    };
    for (const Case& c : cases)
        EXPECT_NEAR(vyr::Steering::Steer(*contact, nullptr, engine::kIdentityRotation, 1.0f, c.groundSpeed, 30.0f,
                                         16.666668f, c.rootZ, kFrame),
                    c.expected, 1e-3f)
            << c.groundSpeed << " m/s at z " << c.rootZ;
    // The contact follows at 2° per second.
    contact->steerAngle = 0.0f;
    for (int i = 0; i < 60; ++i)
        vyr::Steering::Steer(*contact, &o->GetTransform(), engine::kIdentityRotation, 1.0f, 0.0f, 30.0f, 16.666668f,
                             3.0f, kFrame);
    EXPECT_NEAR(contact->steerAngle, -2.0f, 1e-3f);
    EXPECT_NEAR(o->GetTransform().Forward().x, std::sin(-2.0f * engine::Deg2Rad), 1e-4f) << "the node turns with it";
}

TEST_F(Undercarriage, SteeringUnitTurnsAContactThatIsNotAWheel)
{
    Spawn({0.0f, kGroundClearance, 0.0f}, false, engine::Vector3(0.0f), true);
    Seconds(2.0f);
    Seconds(1.0f, [&] { aircraft->SetControls({0.0f, -1.0f, 0.0f}, false, true); });
    EXPECT_NEAR(unit->steeringInput, 30.0f, 0.5f) << "right rudder at rest: full right";
    EXPECT_NEAR(nose->wheel->steerAngle, 2.0f, 0.05f);
    EXPECT_GT(unit->GetTransform().Parent()->Forward().x, 0.0f) << "its node turns right with it";
    EXPECT_FLOAT_EQ(nose->steeringInput, 0.0f) << "the wheel itself does not steer";
}

// Toe brakes: each pedal its own wheel; the rudder alone brakes nothing.
TEST_F(Undercarriage, ToeBrakesBrakeTheWheelOnTheirSideAndTheRudderNone)
{
    Spawn({0.0f, kGroundClearance, 0.0f});
    Seconds(2.0f);
    auto pushing = [&] {
        if (Speed() < 6.0f) aircraft->rb->AddForce(Pose().Forward() * 6000.0f);
    };
    Seconds(3.0f, pushing);
    Seconds(1.0f, [&] {
        pushing();
        aircraft->SetControls({0.0f, 1.0f, 0.0f}, false, true);
    });
    EXPECT_FLOAT_EQ(left->brakeInput, 0.0f) << "the rudder does not brake";
    EXPECT_FLOAT_EQ(right->brakeInput, 0.0f);
    struct Case {
        float differential, left, right;
    };
    for (const Case c : {Case{-1.0f, 1.0f, 0.0f}, Case{0.5f, 0.0f, 0.5f}}) {
        aircraft->brakeDifferential = c.differential;
        Seconds(0.1f, pushing);
        EXPECT_FLOAT_EQ(left->brakeInput, c.left) << c.differential;
        EXPECT_FLOAT_EQ(right->brakeInput, c.right) << c.differential;
        EXPECT_FLOAT_EQ(nose->brakeInput, 0.0f) << "on the centre line, no side";
    }
    // Held on one side, the aircraft turns to that side.
    aircraft->brakeDifferential = 1.0f;
    aircraft->SetControls({0.0f, 0.0f, 0.0f}, false, true);
    const float before = Heading();
    Seconds(3.0f, pushing);
    EXPECT_GT(Heading(), before + 3.0f) << "turned right on the right brake";
}

// A tyre rolling free slows at its rolling-resistance coefficient × g (the fixture's box has
// no aerodynamics), the brake alone having no moment of its own beyond the tyre's grip.
TEST_F(Undercarriage, RollingResistanceSlowsAFreeRollAtItsCoefficientTimesG)
{
    for (const float crr : {0.02f, 0.08f}) {
        Spawn({0.0f, kGroundClearance, 0.0f});
        for (Wheel* w : {left, right, nose}) w->rollingResistance = crr;
        Seconds(2.0f);
        Seconds(4.0f, [&] {
            if (Speed() < 8.0f) aircraft->rb->AddForce(Pose().Forward() * 8000.0f);
        });
        ASSERT_GT(Speed(), 6.0f);
        float t5 = -1.0f, t3 = -1.0f;
        for (int i = 0; i < 60 * 60 && t3 < 0.0f; ++i) {
            scene.Frame(kFrame);
            if (t5 < 0.0f && Speed() < 5.0f) t5 = float(i) * kFrame;
            if (t5 >= 0.0f && Speed() < 3.0f) t3 = float(i) * kFrame;
        }
        ASSERT_GT(t3, 0.0f) << crr;
        const float deceleration = 2.0f / (t3 - t5);
        EXPECT_NEAR(deceleration, crr * 9.81f, 0.25f * crr * 9.81f) << crr;
        scene.DestroyImmediate(root);
    }
}

TEST_F(Undercarriage, GearStaysDownNearTheGroundAndSwitchesTheMainWheels)
{
    Spawn({0.0f, kGroundClearance, 0.0f});
    Seconds(2.0f);
    VyrAircraft::SetGear(*aircraft);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(gear->stateInput, 1.0f) << "refused below 4 m";
    EXPECT_FLOAT_EQ(gear->state, 1.0f);
    EXPECT_TRUE(left->isGrounded);

    // Lifted well clear, the gear retracts and the main wheels with it (below 0.8),
    // the nose wheel on the centre line stays out.
    aircraft->rb->SetUseGravity(false);
    aircraft->rb->MovePosition({0.0f, 50.0f, 0.0f});
    aircraft->rb->SetVelocity(engine::Vector3(0.0f));
    Seconds(0.2f);
    VyrAircraft::SetGear(*aircraft);
    EXPECT_FLOAT_EQ(gear->stateInput, 0.0f);
    Seconds(0.55f);
    EXPECT_FALSE(left->wheelDisabled) << "state " << gear->state;
    Seconds(0.15f);
    EXPECT_TRUE(left->wheelDisabled) << "state " << gear->state;
    EXPECT_TRUE(right->wheelDisabled);
    EXPECT_FLOAT_EQ(left->wheel->radius, 0.0f);
    EXPECT_FALSE(nose->wheelDisabled);
    EXPECT_FLOAT_EQ(nose->wheel->radius, kRadius);
    VyrAircraft::SetGear(*aircraft);
    Seconds(3.0f);
    EXPECT_FALSE(left->wheelDisabled);
    EXPECT_FLOAT_EQ(left->wheel->radius, kRadius);
}

TEST_F(Undercarriage, LandingFarTooHardBreaksTheWheelsAndTheBellyTakesTheGround)
{
    Spawn({0.0f, 4.0f, 0.0f}, false, {0.0f, -12.0f, 25.0f});
    Seconds(1.0f);
    ASSERT_TRUE(left->ripped);
    ASSERT_TRUE(right->ripped);
    for (Wheel* w : {left, right}) {
        EXPECT_EQ(w->wheel, nullptr) << "its contact is gone";
        EXPECT_FALSE(w->Destroyed()) << "the component stays on its piece";
        ASSERT_NE(w->complex, nullptr);
        EXPECT_NE(w->complex, static_cast<vyr::VyrComplex*>(aircraft)) << "torn off as debris";
        EXPECT_NE(w->complex->Object().GetComponent<vyr::VyrDebris>(), nullptr);
        EXPECT_FALSE(w->meshCollider->IsTrigger()) << "the piece rolls on its own shape";
    }
    EXPECT_GT(std::fabs(engine::Dot(left->rb->AngularVelocity(), left->GetTransform().Right())), 10.0f)
        << "the torn-off wheel keeps spinning";
    // The pieces go on being stepped, their lists intact.
    Seconds(3.0f);
    EXPECT_GT(Pose().Position().y, 0.3f) << "resting on its box, not through the ground";
    EXPECT_LT(Pose().Position().y, 1.2f);
    EXPECT_LT(std::fabs(aircraft->rb->Velocity().y), 0.5f);
}

TEST_F(Undercarriage, TemplateBuildsTheGearWithItsWheelAndContact)
{
    engine::ErrorReport report;
    const nlohmann::json json = nlohmann::json::parse(R"({
      "name": "Aircraft", "components": [ { "type": "VyrAircraft", "gear": "Gear" } ],
      "children": [
        { "name": "Contact", "components": [ { "type": "WheelCollider", "radius": 0.35 } ] },
        { "name": "Strut", "children": [
          { "name": "Wheel", "components": [ { "type": "Wheel", "emptyMass": 30, "material": { "hpPerSq": 5 }, "brake": true,
              "brakeTorque": 900, "steering": true, "maxSteerAngle": 45, "wheel": "Contact" } ] } ] },
        { "name": "Gear", "components": [ { "type": "HydraulicSystem", "loweringTime": 5,
            "binary": false, "essentialParts": ["Strut/Wheel"] } ] } ] })");
    const engine::Template t = engine::Template::Load(json, "test.json", report);
    ASSERT_TRUE(report.Empty()) << report.ToString();
    engine::SceneObject* o = t.Instantiate(scene, {0.0f, 100.0f, 0.0f}, engine::kIdentityRotation);
    Step();
    auto* w = o->GetTransform().Find("Strut/Wheel")->Object().GetComponent<Wheel>();
    auto* h = o->GetTransform().Find("Gear")->Object().GetComponent<vyr::HydraulicSystem>();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(w->wheel, o->GetTransform().Find("Contact")->Object().GetComponent<engine::WheelCollider>());
    EXPECT_FLOAT_EQ(w->radius, 0.35f);
    EXPECT_FLOAT_EQ(w->brakeTorque, 900.0f);
    EXPECT_TRUE(h->IsEssentialPart(w->Object()));
    EXPECT_FLOAT_EQ(h->loweringTime, 5.0f);
    EXPECT_EQ(o->GetComponent<VyrAircraft>()->gear, static_cast<vyr::AircraftSystem*>(h));
}

} // namespace

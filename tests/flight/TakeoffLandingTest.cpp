// A shipped fighter on the channel map's airfield: it sits on its three wheels at
// its ground angle, taxis, steers and stops, takes off, climbs and retracts its
// gear, flies a circuit, lands and brakes to a stop on the airfield.

#include "AirfieldFixture.h"
#include "support/Circuit.h"

#include <cstdio>
#include <cstdlib>

namespace {

using vyr::VyrAircraft;
using vyr::Wheel;
using vyr::ScriptedPilot;
using vyrtest::FlyControls;
using vyrtest::WrapAngle;

// Set VYR_TELEMETRY to follow a scripted flight second by second.
bool Telemetry() { return std::getenv("VYR_TELEMETRY") != nullptr; }

class TakeoffLanding : public vyrtest::AirfieldFixture {};

TEST_F(TakeoffLanding, TaxisSteersWithTheTailWheelAndTheBrakesAndStops)
{
    VyrAircraft* a = SpawnOnAirfield("p51d");
    ASSERT_NE(a, nullptr);
    const std::vector<Wheel*> wheels = Wheels(*a);
    Fly(2.0f);
    const float groundAngle = Pitch(*a);
    VyrAircraft::SetEngines(*a, true, true);
    VyrAircraft::SetThrottle(*a, 0.25f);
    ScriptedPilot pilot;
    pilot.headingTarget = Heading(*a);
    pilot.pitchTarget = 30.0f; // stick back, tail down
    // A throttle that holds a walking-to-running taxi speed.
    auto taxi = [&](float speed) {
        VyrAircraft::SetThrottle(*a, Speed(*a) < speed ? 0.4f : 0.0f);
        return true;
    };
    FlyWhile(8.0f, [&] {
        FlyControls(pilot, *a);
        return taxi(6.0f);
    });
    EXPECT_GT(Speed(*a), 3.0f) << "rolls under power";
    EXPECT_NEAR(Heading(*a), pilot.headingTarget, 2.0f) << "held straight with the rudder";
    EXPECT_LT(wheels[0]->brakeInput + wheels[1]->brakeInput, 0.1f) << "rolling: no parking brake";

    // Full left rudder: the tail wheel turns (the other way, behind the centre), the left
    // brake bites, the nose comes round to the left.
    const float before = Heading(*a);
    float leftBrake = 0.0f, rightBrake = 1.0f;
    FlyWhile(8.0f, [&] {
        a->SetControls({1.0f, 1.0f, 0.0f}, false, false);
        leftBrake = wheels[0]->brakeInput;
        rightBrake = wheels[1]->brakeInput;
        return taxi(6.0f);
    });
    EXPECT_GT(wheels[2]->wheel->steerAngle, 1.0f) << "the tail wheel steers right to turn the nose left";
    EXPECT_FLOAT_EQ(leftBrake, 1.0f) << "the wheel on the turn side brakes";
    EXPECT_FLOAT_EQ(rightBrake, 0.0f);
    EXPECT_LT(WrapAngle(Heading(*a) - before), -20.0f) << "turned left";

    // Throttle closed, brakes on: it stops, tail down.
    a->brake = 1.0f;
    float lowestPitch = Pitch(*a);
    const float stopping = FlyWhile(15.0f, [&] {
        VyrAircraft::SetThrottle(*a, 0.0f);
        a->SetControls({1.0f, 0.0f, 0.0f}, false, false);
        lowestPitch = std::min(lowestPitch, Pitch(*a));
        return Speed(*a) > 0.05f;
    });
    EXPECT_LT(stopping, 10.0f);
    EXPECT_GT(lowestPitch, groundAngle - 2.0f) << "no nose-over";
    for (const Wheel* w : wheels) {
        EXPECT_TRUE(w->isGrounded) << w->Name();
        EXPECT_FALSE(w->ripped) << w->Name();
    }
}

TEST_F(TakeoffLanding, LandingFarTooHardBreaksTheWheelsAndTheAircraftSettlesOnItsBelly)
{
    const vyr::MapData::AirfieldSite& site = map->airfields[0];
    const engine::Template t = FighterTemplate("p51d");
    const engine::Quaternion heading = engine::Euler(0.0f, site.runwayHeading, 0.0f);
    const float ground = tool->HeightAtPoint(site.position);
    // Level, gear down, engines off, 3 m above its resting height, sinking at 12 m/s.
    VyrAircraft* a = SpawnAt("p51d", {site.position.x, ground + t.RootPosition().y + 3.0f, site.position.z}, heading, true);
    ASSERT_NE(a, nullptr);
    a->rb->SetVelocity(heading * engine::Vector3(0.0f, -12.0f, 45.0f));
    const std::vector<Wheel*> wheels = Wheels(*a);
    float lowest = 100.0f;
    FlyWhile(1.5f, [&] {
        lowest = std::min(lowest, Height(*a));
        return true;
    });
    for (Wheel* w : {wheels[0], wheels[1]}) {
        ASSERT_TRUE(w->ripped) << w->Name() << " breaks off";
        EXPECT_EQ(w->wheel, nullptr) << "its contact is gone";
        EXPECT_FALSE(w->Destroyed()) << "the module stays on its piece, in the piece's lists";
        ASSERT_NE(w->complex, nullptr);
        EXPECT_NE(w->complex, static_cast<vyr::VyrComplex*>(a)) << "torn off as debris";
    }
    vyr::HydraulicSystem* gear = System(*a, "Landing Gear");
    ASSERT_NE(gear, nullptr);
    EXPECT_EQ(gear->GetLog("Landing Gear", "Deploying", "Retracting", "Damaged"), "Landing Gear Damaged")
        << "both main wheels gone: the gear cannot move";

    // It slides to rest on its fuselage: on the ground, not through it.
    FlyWhile(8.0f, [&] {
        lowest = std::min(lowest, Height(*a));
        return true;
    });
    EXPECT_GT(lowest, 0.3f) << "the root never goes below the belly's depth";
    EXPECT_GT(Height(*a), 0.4f);
    EXPECT_LT(Height(*a), 1.4f) << "resting on the belly, well below its height on the wheels";
    EXPECT_LT(Speed(*a), 1.0f);
    EXPECT_LT(std::fabs(a->rb->Velocity().y), 0.3f);
}

using F = vyrtest::AirfieldFixture;
using vyrtest::Circuit;
using vyrtest::RunwayFrame;

struct CircuitFlown {
    float liftOffSpeed = 0.0f, liftOffDistance = 0.0f, gearRefusedAt = -1.0f, gearUpHeight = 0.0f, topHeight = 0.0f;
    float touchdownSpeed = 0.0f, touchdownSink = 0.0f, touchdownAlong = 0.0f, touchdownAcross = 0.0f, rollDistance = 0.0f;
    float stopAlong = 0.0f, stopAcross = 0.0f, lowestRollPitch = 90.0f, time = 0.0f;
    bool mainsRetracted = false, gearKeptDown = false, liftedOff = false, gearRetracted = false, touchedDown = false, stopped = false, wheelsBroken = false;
};

/// The scripted circuit: full-throttle take-off along the place's heading (tail up from half
/// of vr, rotation to the ground angle at vr), climb, gear up (tried once below 4 m first),
/// the airfield circuit (tests/support/Circuit.h) `circuitHeight` above the airfield, gear
/// and flaps down on the downwind leg, the approach at `approachSpeed`, a flare, the
/// landing, and the brakes once the tail wheel is down.
CircuitFlown FlyCircuit(vyrtest::AirfieldFixture& f, VyrAircraft& a, const RunwayFrame& runway, float vr, float approachSpeed,
                   float groundAngle, float circuitHeight = 300.0f)
{
    CircuitFlown c;
    ScriptedPilot pilot;
    pilot.headingTarget = runway.heading;
    std::vector<Wheel*> wheels = F::Wheels(a);
    auto grounded = [&] {
        int n = 0;
        for (Wheel* w : wheels) n += w && w->isGrounded;
        return n;
    };
    auto mainsGrounded = [&] { return (wheels[0] && wheels[0]->isGrounded) || (wheels[1] && wheels[1]->isGrounded); };
    enum class Phase { Roll, Climb, Crosswind, Downwind, Base, Final, Flare, Rollout } phase = Phase::Roll;
    const char* names[] = {"roll", "climb", "cross", "downwind", "base", "final", "flare", "rollout"};
    VyrAircraft::SetEngines(a, true, true);
    VyrAircraft::SetThrottle(a, 1.0f);
    const float dt = 1.0f / 60.0f;
    const float restHeight = a.GetTransform().Position().y - runway.origin.y; // root above the ground at rest
    float airborneFor = 0.0f, stillFor = 0.0f, throttle = 0.5f;
    int rollStage = 0;
    bool gearDown = false;
    engine::Vector3 touchdownPoint{0.0f};
    const float tanGlide = Circuit::TanGlide();
    for (int i = 0; i < 60 * 900 && !c.stopped; ++i) {
        const engine::Vector3 p = a.GetTransform().Position();
        const float along = runway.Along(p), across = runway.Across(p);
        const float h = p.y - runway.origin.y - restHeight; // above the airfield, wheels on it at 0
        const float ias = a.data ? a.data->ias.Get() : F::Speed(a);
        const float vsp = a.rb->Velocity().y;
        auto steer = [&](float heading, float maxBank) { return ScriptedPilot::BankToHeading(heading, F::Heading(a), maxBank); };
        // The bank that flies a circuit leg.
        auto fly = [&](Circuit::Leg leg, float maxBank) { return Circuit::Bank(leg, runway.heading, across, F::Heading(a), maxBank); };
        auto next = [&](Circuit::Leg leg, Phase then) {
            if (Circuit::Next(leg, along, across) != leg) phase = then;
        };
        // Pitch for a height (and the climb or descent rate that follows it). unit: m, m/s
        auto holdHeight = [&](float target, float rate = 0.0f, float gain = 0.05f) {
            return engine::Clamp(3.0f + gain * (target - h) - 0.6f * (vsp - rate), -8.0f, 12.0f);
        };
        auto holdSpeed = [&](float target) {
            throttle = engine::Clamp(throttle + 0.01f * (target - ias) * dt, 0.0f, 1.0f);
            VyrAircraft::SetThrottle(a, engine::Clamp(throttle + 0.05f * (target - ias), 0.05f, 1.0f));
        };
        if (c.liftedOff && !c.touchedDown) {
            pilot.holdHeadingWithRudder = false;
            pilot.gains.pitch = 0.1f;
        }
        switch (phase) {
        case Phase::Roll: {
            // Tail down, then up from half of vr, then rotated at vr.
            const int stage = ias < 0.5f * vr ? 0 : (ias < vr ? 1 : 2);
            if (stage != rollStage) pilot.pitchSum = 0.0f;
            rollStage = stage;
            pilot.pitchTarget = stage == 0 ? groundAngle : (stage == 1 ? groundAngle - 4.0f : groundAngle + 1.0f);
            pilot.bankTarget = 0.0f;
            if (stage == 0) pilot.pitchSum = 0.0f;
            airborneFor = grounded() == 0 ? airborneFor + dt : 0.0f;
            if (!c.liftedOff && grounded() == 0) {
                c.liftedOff = true;
                c.liftOffSpeed = ias;
                c.liftOffDistance = along;
            }
            if (c.liftedOff && c.gearRefusedAt < 0.0f) {
                VyrAircraft::SetGear(a);
                c.gearRefusedAt = f.Height(a);
                c.gearKeptDown = a.gear && F::System(a, "Landing Gear")->stateInput == 1.0f;
            }
            if (airborneFor > 2.0f) phase = Phase::Climb;
            break;
        }
        case Phase::Climb:
            pilot.pitchTarget = ias < vr * 1.3f ? 6.0f : 10.0f;
            pilot.bankTarget = steer(runway.heading, 15.0f);
            if (!c.gearRetracted && h > 15.0f) {
                VyrAircraft::SetGear(a);
                c.gearRetracted = true;
                c.gearUpHeight = h;
            }
            if (h > circuitHeight - 50.0f) {
                throttle = 0.6f;
                phase = Phase::Crosswind;
            }
            break;
        case Phase::Crosswind:
            pilot.pitchTarget = holdHeight(circuitHeight);
            holdSpeed(1.6f * approachSpeed);
            pilot.bankTarget = fly(Circuit::Leg::Crosswind, 35.0f);
            next(Circuit::Leg::Crosswind, Phase::Downwind);
            break;
        case Phase::Downwind:
            pilot.pitchTarget = holdHeight(circuitHeight);
            holdSpeed(gearDown ? 1.2f * approachSpeed : 1.6f * approachSpeed);
            pilot.bankTarget = fly(Circuit::Leg::Downwind, 35.0f);
            if (!gearDown && along < Circuit::gearDownAlong) {
                VyrAircraft::SetGear(a);
                VyrAircraft::SetFlaps(a, 1.0f);
                gearDown = true;
            }
            next(Circuit::Leg::Downwind, Phase::Base);
            break;
        case Phase::Base:
            pilot.pitchTarget = holdHeight(circuitHeight);
            holdSpeed(1.2f * approachSpeed);
            pilot.bankTarget = fly(Circuit::Leg::Base, 35.0f);
            next(Circuit::Leg::Base, Phase::Final);
            break;
        case Phase::Final: {
            const float glide = Circuit::GlideHeight(along, circuitHeight);
            pilot.pitchTarget = holdHeight(glide, glide < circuitHeight ? -ias * tanGlide : 0.0f, 0.12f);
            // Above the path, less power: the speed hold alone would keep the height.
            holdSpeed(approachSpeed - 0.1f * std::max(h - glide, 0.0f));
            pilot.bankTarget = fly(Circuit::Leg::Final, 25.0f);
            if (h < 6.0f) {
                pilot.pitchTarget = F::Pitch(a);
                phase = Phase::Flare;
            }
            break;
        }
        case Phase::Flare:
            VyrAircraft::SetThrottle(a, 0.0f);
            // The sink eased off towards half a metre per second as the wheels near the ground.
            pilot.pitchTarget = engine::Clamp(pilot.pitchTarget + 2.0f * (vsp + 0.5f + 0.3f * h) * -dt, -2.0f,
                                              groundAngle - 0.5f);
            pilot.bankTarget = steer(runway.heading, 5.0f);
            if (mainsGrounded()) {
                c.touchedDown = true;
                c.touchdownSpeed = ias;
                c.touchdownSink = -vsp;
                c.touchdownAlong = along;
                c.touchdownAcross = across;
                touchdownPoint = p;
                pilot.headingTarget = F::Heading(a);
                pilot.holdHeadingWithRudder = true;
                phase = Phase::Rollout;
            }
            break;
        case Phase::Rollout:
            VyrAircraft::SetThrottle(a, 0.0f);
            pilot.pitchTarget = 30.0f; // stick back: the tail stays down
            pilot.bankTarget = 0.0f;
            a.brake = wheels[2] && wheels[2]->isGrounded ? 0.8f : 0.0f;
            c.lowestRollPitch = std::min(c.lowestRollPitch, F::Pitch(a));
            stillFor = F::Speed(a) < 0.3f ? stillFor + dt : 0.0f;
            if (stillFor > 1.0f) {
                c.stopped = true;
                c.rollDistance = engine::Magnitude(p - touchdownPoint);
                c.stopAlong = along;
                c.stopAcross = across;
            }
            break;
        }
        c.topHeight = std::max(c.topHeight, h);
        if (phase == Phase::Crosswind && wheels[0] && wheels[1] && wheels[0]->wheelDisabled && wheels[1]->wheelDisabled &&
            a.gear && a.gear->State() == 0.0f)
            c.mainsRetracted = true;
        for (Wheel* w : wheels)
            if (w && w->ripped) c.wheelsBroken = true;
        const engine::Vector3 controls = FlyControls(pilot, a);
        if (Telemetry() && i % 60 == 0)
            std::printf("%5.0f %-8s along %7.0f across %6.0f h %6.1f agl %6.1f ias %5.1f vsp %5.1f pitch %5.1f bank %5.1f hdg %6.1f "
                        "ctl %5.2f %5.2f %5.2f gear %.2f flaps %.2f thr %.2f wheels %d\n",
                        float(i) * dt, names[int(phase)], along, across, h, f.Height(a), ias, vsp, F::Pitch(a), F::Bank(a),
                        F::Heading(a), controls.x, controls.y, controls.z, a.gear ? a.gear->State() : -1.0f,
                        a.flaps ? a.flaps->State() : -1.0f, a.throttle, grounded());
        f.FlyFrame();
        c.time = float(i) * dt;
    }
    return c;
}

struct FighterCase {
    const char* id;
    float vr;            ///< rotation speed. unit: m/s IAS
    float approachSpeed; ///< unit: m/s IAS
    float liftOff[2];    ///< the type's lift-off speed range. unit: m/s IAS
};

class FighterOnTheAirfield : public TakeoffLanding, public ::testing::WithParamInterface<FighterCase> {};

TEST_P(FighterOnTheAirfield, SitsOnItsWheelsTakesOffFliesACircuitLandsAndBrakesToAStop)
{
    const FighterCase k = GetParam();
    const float groundAngle = -WrapAngle(engine::EulerAngles(FighterTemplate(k.id).RootRotation()).x);
    VyrAircraft* a = SpawnOnAirfield(k.id);
    ASSERT_NE(a, nullptr);
    const std::vector<Wheel*> wheels = Wheels(*a);
    ASSERT_TRUE(wheels[0] && wheels[1] && wheels[2]);

    // Parked where the spawner puts it: on all three wheels, nose up at the ground angle.
    Fly(3.0f);
    for (const Wheel* w : wheels) EXPECT_TRUE(w->isGrounded) << w->Name();
    EXPECT_NEAR(Pitch(*a), groundAngle, 1.0f);
    EXPECT_NEAR(Bank(*a), 0.0f, 0.3f);
    EXPECT_LT(Speed(*a), 0.05f);
    EXPECT_FLOAT_EQ(wheels[0]->brakeInput, 1.0f) << "engines off at rest: parked";
    EXPECT_FLOAT_EQ(wheels[1]->brakeInput, 1.0f);

    const vyr::MapData::AirfieldSite& site = map->airfields[0];
    const RunwayFrame runway{site.position, site.runwayHeading};
    const float start = runway.Along(a->GetTransform().Position());
    const CircuitFlown c = FlyCircuit(*this, *a, runway, k.vr, k.approachSpeed, groundAngle);
    std::printf("%s: lift-off at %.1f m/s IAS after %.0f m; gear up from %.0f m; circuit top %.0f m; touchdown at %.1f m/s, "
                "sinking %.2f m/s, %.0f m along the runway; landing roll %.0f m; %.0f s\n",
                k.id, c.liftOffSpeed, c.liftOffDistance - start, c.gearUpHeight, c.topHeight, c.touchdownSpeed,
                c.touchdownSink, c.touchdownAlong, c.rollDistance, c.time);

    ASSERT_TRUE(c.liftedOff);
    EXPECT_GT(c.liftOffSpeed, 0.9f * k.liftOff[0]) << "lift-off speed";
    EXPECT_LT(c.liftOffSpeed, 1.25f * k.liftOff[1]) << "lift-off speed";
    EXPECT_LT(c.liftOffDistance - start, 900.0f) << "take-off run";
    EXPECT_LT(c.gearRefusedAt, 4.0f);
    EXPECT_TRUE(c.gearKeptDown) << "the gear stays down below 4 m";
    EXPECT_TRUE(c.gearRetracted);
    EXPECT_TRUE(c.mainsRetracted) << "the main wheels go up with the gear";
    EXPECT_GT(c.topHeight, 250.0f);

    ASSERT_TRUE(c.touchedDown);
    EXPECT_LT(c.touchdownSink, 3.0f);
    EXPECT_FALSE(c.wheelsBroken);
    // On the airfield's flat ground, and stopped on it.
    EXPECT_LT(std::fabs(c.touchdownAlong), 1000.0f);
    EXPECT_LT(std::fabs(c.touchdownAcross), 350.0f);
    ASSERT_TRUE(c.stopped);
    EXPECT_LT(std::fabs(c.stopAlong), 1000.0f);
    EXPECT_LT(std::fabs(c.stopAcross), 350.0f);
    EXPECT_LT(c.rollDistance, 900.0f);
    EXPECT_GT(c.lowestRollPitch, 0.0f) << "the tail never rose above level under the brakes";
    EXPECT_FALSE(a->destroyed);
    EXPECT_NEAR(Pitch(*a), groundAngle, 1.5f) << "back on its three wheels";
    for (const Wheel* w : wheels) EXPECT_TRUE(w->isGrounded) << w->Name();
}

INSTANTIATE_TEST_SUITE_P(Fighters, FighterOnTheAirfield,
                         // Lift-off speeds as the types' pilots give them, roughly: P-51D 100-110 mph IAS,
                         // Spitfire I 80-90 mph IAS, Bf 109 E 150-160 km/h. The model lifts off up to a
                         // quarter faster until its aero figures are tuned.
                         ::testing::Values(FighterCase{"p51d", 45.0f, 55.0f, {45.0f, 49.0f}},
                                           FighterCase{"spitfire1", 36.0f, 45.0f, {36.0f, 40.0f}},
                                           FighterCase{"bf109e4", 40.0f, 50.0f, {42.0f, 44.5f}}),
                         [](const ::testing::TestParamInfo<FighterCase>& info) { return std::string(info.param.id); });

} // namespace

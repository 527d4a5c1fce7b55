// A new player's first flight: the flying scene built from a fresh store as the game
// window builds it (the default mission, the player in the leader's pilot seat of the
// P-51D pair parked on Northcliffe), flown only through the player's devices —
// synthetic key events and a virtual gamepad into the input service, the player's
// actions, the flight controls and the aircraft. The test flies as a player does: it
// watches the aircraft's attitude and speed and presses or releases keys.

#include "FlyingSceneFixture.h"
#include "support/Circuit.h"

#include "core/ObjectData.h"
#include "core/VyrModule.h"
#include "flight/Wheel.h"
#include "game/Game.h"
#include "game/MapData.h"

#include "engine/assets/ContentFolder.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vyrtest {
namespace {

using vyr::PlayerActions;
using vyrtest::Circuit;
using vyrtest::RunwayFrame;
using vyr::PlayerManager;
using vyr::VyrAircraft;

// Set VYR_TELEMETRY to follow a flight second by second.
bool Telemetry() { return std::getenv("VYR_TELEMETRY") != nullptr; }

/// Degrees in [−180, 180].
float Wrap(float a) { return vyr::ScriptedPilot::WrapDegrees(a); }

/// A key held on some frames and not on others, so that on average it gives `u`
/// (−1…1): a player tapping a key to ask for less than all of it.
struct Taps {
    float sum = 0.0f;
    int Next(float u)
    {
        sum += engine::Clamp(u, -1.0f, 1.0f);
        if (sum >= 0.5f) {
            sum -= 1.0f;
            return 1;
        }
        if (sum <= -0.5f) {
            sum += 1.0f;
            return -1;
        }
        return 0;
    }
};

/// What a player reads off the aircraft: degrees, m, m/s.
struct Reading : vyr::Attitude {
    float ias = 0.0f, height = 0.0f, altitude = 0.0f, vsp = 0.0f; ///< height above the terrain, altitude above the sea
    int wheelsDown = 0;                                ///< wheels on the ground
};

/// The pilot's wants, −1…1 each: nose up, nose right (pedals), roll right.
struct Wants {
    float pitch = 0.0f, yaw = 0.0f, roll = 0.0f;
};

/// The player's holds: the scripted pilot (pitch attitude with the elevator, bank with
/// the ailerons, heading with the pedals on the ground), with a player's gentler gains
/// and a stick that can be flown by hand instead of the attitude hold.
struct PlayerPilot : vyr::ScriptedPilot {
    bool stickByHand = false; ///< the pitch want is `pitchStick`, not the attitude hold's
    float pitchStick = 0.0f;  ///< −1…1

    PlayerPilot()
    {
        gains.pitch = 0.08f;
        gains.pitchDamping = 0.08f;
        gains.pitchIntegral = 0.01f;
        gains.pitchIntegralLimit = 20.0f;
        // Twice the first tuning's bank gain: the P-51D's ailerons throw about half as far as
        // they did (10 degrees, set from its published roll rates), so at circuit speeds
        // the roll answers half as fast.
        gains.bank = 0.08f;
        gains.bankDamping = 0.02f;
    }
    Wants Fly(const Reading& r, float dt)
    {
        const engine::Vector3 c = ScriptedPilot::Fly(r, dt);
        return {stickByHand ? pitchStick : c.x, c.y, c.z};
    }
    /// A bank that turns onto `heading`, at most `maxBank`.
    static float BankFor(const Reading& r, float heading, float maxBank) { return BankToHeading(heading, r.heading, maxBank); }
};

/// What the flight showed.
struct Flight {
    float parkedBrake = 0.0f, engineStartTime = -1.0f, liftOffTime = -1.0f, liftOffSpeed = 0.0f;
    float gearUpHeight = -1.0f, gearUpTime = -1.0f, topHeight = 0.0f, climbTime = -1.0f, turned = 0.0f;
    float descentStart = 0.0f, descentEnd = 0.0f; ///< altitudes. unit: m
    float steepestSink = 0.0f, lowestInDescent = 1e9f, fastest = 0.0f;
    float rollingBrake = 1.0f, rollStartTime = -1.0f;
    float touchdownSink = 0.0f, touchdownAlong = 0.0f, touchdownAcross = 0.0f, stopAlong = 0.0f, stopAcross = 0.0f;
    float lowestRollPitch = 90.0f, bounce = 0.0f; ///< degrees; m above the height at rest, after touchdown
    bool touchedDown = false, stopped = false;
    bool gearRetracted = false, wheelsBroken = false;
};

class FlyingFromTheAirfield : public FlyingSceneFixture {
protected:
    void SetUp() override
    {
        FlyingSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        BuildScene();
        if (HasFatalFailure()) return;
        aircraft = aircraft_;
        wheels = aircraft->Object().GetComponentsInChildren<vyr::Wheel>();
        ASSERT_EQ(wheels.size(), 3u);
    }

    void Hold(SDL_Scancode code, bool down)
    {
        if (held[code] == down) return;
        held[code] = down;
        Key(code, down);
    }
    /// Holds `negative` for −1, `positive` for +1, neither for 0.
    void Axis(SDL_Scancode negative, SDL_Scancode positive, int direction)
    {
        Hold(negative, direction < 0);
        Hold(positive, direction > 0);
    }
    /// The pilot's wants on the keys: S pulls (the pitch action's negative key raises the
    /// nose), A/D roll, Q/E the pedals (E turns the nose right).
    void Keys(const Wants& w)
    {
        Axis(SDL_SCANCODE_W, SDL_SCANCODE_S, pitchTaps.Next(w.pitch));
        Axis(SDL_SCANCODE_A, SDL_SCANCODE_D, rollTaps.Next(w.roll));
        Axis(SDL_SCANCODE_Q, SDL_SCANCODE_E, yawTaps.Next(w.yaw));
    }
    void ReleaseAll()
    {
        for (size_t i = 0; i < held.size(); ++i)
            if (held[i]) Hold(SDL_Scancode(i), false);
    }

    Reading Read() const
    {
        Reading r;
        static_cast<vyr::Attitude&>(r) = vyr::Attitude::Of(aircraft->GetTransform(), aircraft->rb->AngularVelocity());
        r.ias = aircraft->data->ias.Get();
        r.height = aircraft->data->relativeAltitude.Get();
        r.altitude = aircraft->data->altitude.Get();
        r.vsp = aircraft->rb->Velocity().y;
        for (const vyr::Wheel* wh : wheels) r.wheelsDown += wh->isGrounded ? 1 : 0;
        return r;
    }
    float GearState() const { return aircraft->gear ? aircraft->gear->State() : -1.0f; }

    void Print(const char* phase, float time, const Reading& r) const
    {
        if (!Telemetry()) return;
        std::printf("%6.1f %-8s ias %5.1f h %6.1f vsp %6.1f pitch %5.1f bank %6.1f hdg %6.1f thr %.2f gear %.2f wheels %d "
                    "ctl %5.2f %5.2f %5.2f aoa %5.1f sent %5.2f\n",
                    double(time), phase, double(r.ias), double(r.height), double(r.vsp), double(r.pitch), double(r.bank),
                    double(r.heading), double(aircraft->throttle), double(GearState()), r.wheelsDown,
                    double(aircraft->controlInput.x), double(aircraft->controlInput.y), double(aircraft->controlInput.z),
                    double(aircraft->data->angleOfAttack.Get()), double(aircraft->controlTarget.x));
        if (Telemetry() && gm->mapData) {
            const vyr::MapData::AirfieldSite& field = gm->mapData->airfields.at(0);
            const float h = field.runwayHeading * engine::Deg2Rad;
            const engine::Vector3 d = aircraft->GetTransform().Position() - (field.position + vyr::Game::refPos);
            std::printf("       along %6.0f across %6.0f\n", double(d.x * std::sin(h) + d.z * std::cos(h)),
                        double(d.x * std::cos(h) - d.z * std::sin(h)));
        }
    }

    /// The pilot's wants on the virtual gamepad: the right stick pitches (pulled back
    /// raises the nose) and rolls, the left stick's x is the rudder; SDL's axes run down
    /// and right.
    void Sticks(const Wants& w)
    {
        auto raw = [](float u) { return Sint16(engine::Clamp(u, -1.0f, 1.0f) * 32767.0f); };
        pad->Axis(SDL_CONTROLLER_AXIS_RIGHTY, raw(w.pitch));
        pad->Axis(SDL_CONTROLLER_AXIS_RIGHTX, raw(w.roll));
        pad->Axis(SDL_CONTROLLER_AXIS_LEFTX, raw(w.yaw));
    }
    /// This frame's throttle input towards `target`: the keys step the lever, the trigger
    /// is put where the lever should be.
    void ThrottleInput(float target)
    {
        if (pad) {
            pad->Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, Sint16(-32768.0f + engine::Clamp01(target) * 65535.0f));
            return;
        }
        const float error = target - aircraft->throttle;
        Axis(SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_PAGEUP, std::fabs(error) < 0.02f ? 0 : (error > 0.0f ? 1 : -1));
    }

    /// The whole flight as a player flies it, on the keyboard or (with `pad`) the gamepad:
    /// engines on (I), a taxi onto the runway's centreline, full throttle, the take-off run
    /// holding the heading with the pedals and the stick back (tail wheel down, steering)
    /// until `vr`, then eased so that it flies off, gear up (G) once clear of the ground,
    /// a climb to `climbTo` above the ground, a level right turn of 90°, then the throttle
    /// back to 0.3 and a descent at about 6 m/s.
    /// With `land`, from 150 m up (climbing on to `climbTo` above the airfield): a left-hand circuit
    /// 2.5 km abeam, gear (G) and flaps (V held) down on the downwind leg, a 4° approach to
    /// the runway at `approachSpeed`, the flare, the landing and the brakes (Left Shift)
    /// once the tail wheel is down, to a stop.
    Flight FlyTheCircuit(float vr = 45.0f, float climbTo = 400.0f, bool land = false, float approachSpeed = 55.0f)
    {
        Flight f;
        const float dt = 1.0f / 60.0f;
        for (int i = 0; i < 60; ++i) Frame();
        Reading r = Read();
        const float groundAngle = r.pitch;
        const float runway = r.heading;
        const engine::Vector3 start = aircraft->GetTransform().Position();
        f.parkedBrake = wheels[0]->brakeInput;
        PlayerPilot pilot;
        pilot.headingTarget = runway;
        pilot.holdHeadingWithRudder = true;
        // The parking places are a column beside the runway, the wingman parked just ahead:
        // the player taxis out onto the centreline before opening up.
        const vyr::MapData::AirfieldSite& field = gm->mapData->airfields.at(0);
        auto frame = [&] { // the camera's floating origin moves the map
            return RunwayFrame{field.position + vyr::Game::refPos, field.runwayHeading};
        };
        auto across = [&] { return frame().Across(aircraft->GetTransform().Position()); };
        auto along = [&] { return frame().Along(aircraft->GetTransform().Position()); };
        const float restAltitude = r.altitude, restHeight = r.height; // on the wheels, at the parking place
        enum class Phase { Start, Taxi, Roll, Climb, Turn, Descend, Crosswind, Downwind, Base, Final, Flare, Rollout, Done };
        Phase phase = Phase::Start;
        const char* names[] = {"start", "taxi", "roll", "climb", "turn", "descend", "cross", "downwind", "base", "final",
                               "flare", "rollout", "done"};
        const float tanGlide = Circuit::TanGlide();
        float stillFor = 0.0f, flapsHeld = 0.0f;
        bool gearDown = false;
        float throttle = 0.0f, trim = 0.6f; // the lever wanted; the speed hold's integral
        // A throttle that holds an indicated speed. unit: m/s
        auto holdSpeed = [&](float target, const Reading& now, float dt) {
            trim = engine::Clamp(trim + 0.01f * (target - now.ias) * dt, 0.0f, 1.0f);
            throttle = engine::Clamp(trim + 0.05f * (target - now.ias), 0.05f, 1.0f);
        };
        // Pitch for a height above the airfield and a climb rate. unit: m, m/s
        auto holdHeight = [&](float target, const Reading& now, float rate = 0.0f, float gain = 0.05f) {
            // At the circuit's height, never lower than 120 m over the hills it crosses (the
            // glide to the runway is flown on the airfield's height): the crosswind leg
            // once passed a crest 3 m below the fuselage in a 28° bank (the low wing only
            // missed it while wings had no hull).
            const float above = target - (now.altitude - restAltitude);
            const float error = target < climbTo ? above : std::max(above, 120.0f - now.height);
            return engine::Clamp(3.0f + gain * error - 0.3f * (now.vsp - rate), -6.0f, 10.0f);
        };
        // The bank that flies a circuit leg (the left-hand circuit over the low ground).
        auto fly = [&](Circuit::Leg leg, const Reading& now, float maxBank) {
            return Circuit::Bank(leg, runway, across(), now.heading, maxBank);
        };
        auto next = [&](Circuit::Leg leg, Phase then) {
            if (Circuit::Next(leg, along(), across()) != leg) phase = then;
        };
        float phaseTime = 0.0f, airborneFor = 0.0f, levelAt = 0.0f;
        // With the stick asking for angle of attack (the default) a held key is an angle of
        // attack, not a pitch rate: the flare and the roll are flown on the stick's share of it.
        const bool asksAlpha = !vyr::Game::fullElevator && aircraft->optiAlpha > 0.0f;
        const float threePoint = asksAlpha ? groundAngle / aircraft->optiAlpha : 0.0f; // the share of the tail-down attitude
        float flareShare = 0.0f, approachAlpha = 5.0f; // the angle of attack on the approach, smoothed. unit: degrees
        int gearTap = 0;
        bool rotated = false;
        Hold(SDL_SCANCODE_I, true);
        for (int i = 0; i < 60 * 900 && phase != Phase::Done; ++i) {
            const float time = float(i) * dt;
            r = Read();
            if (i == 1) Hold(SDL_SCANCODE_I, false);
            const Phase before = phase;
            switch (phase) {
            case Phase::Start:
                pilot.pitchTarget = groundAngle;
                if (aircraft->enginesState == VyrAircraft::EnginesState::On) {
                    f.engineStartTime = time;
                    phase = Phase::Taxi;
                }
                break;
            case Phase::Taxi: {
                pilot.pitchTarget = groundAngle + 20.0f; // stick back: the tail stays down
                const float x = across();
                pilot.headingTarget = runway - engine::Clamp(0.4f * x, -45.0f, 45.0f);
                throttle = r.ias < 6.0f ? 0.4f : 0.1f;
                if (aircraft->throttle > 0.2f && r.ias > 3.0f) f.rollingBrake = std::min(f.rollingBrake, wheels[0]->brakeInput);
                if (std::fabs(x) < 8.0f && std::fabs(Wrap(r.heading - runway)) < 2.0f) {
                    pilot.headingTarget = runway;
                    throttle = 1.0f;
                    f.rollStartTime = time;
                    phase = Phase::Roll;
                }
                break;
            }
            case Phase::Roll: {
                // Stick back until vr keeps the tail wheel down and steering, then eased to
                // just above the ground angle: it flies off.
                const bool rotating = r.ias >= vr;
                if (rotating && !rotated) pilot.pitchSum = 0.0f;
                rotated = rotating;
                pilot.pitchTarget = rotating ? groundAngle + 1.0f : groundAngle + 20.0f;
                pilot.headingTarget = runway;
                airborneFor = r.wheelsDown == 0 ? airborneFor + dt : 0.0f;
                if (f.liftOffTime < 0.0f && r.wheelsDown == 0) {
                    f.liftOffTime = time;
                    f.liftOffSpeed = r.ias;
                }
                if (airborneFor > 2.0f) {
                    pilot.holdHeadingWithRudder = false;
                    pilot.pitchSum = 0.0f;
                    phase = Phase::Climb;
                }
                break;
            }
            case Phase::Climb:
                pilot.pitchTarget = r.ias < vr * 1.3f ? 6.0f : 10.0f;
                pilot.bankTarget = PlayerPilot::BankFor(r, runway, 15.0f);
                if (f.gearUpHeight < 0.0f && r.height > 10.0f && r.vsp > 0.0f) {
                    gearTap = 2;
                    f.gearUpHeight = r.height;
                }
                if (r.height > climbTo || (land && r.height > 150.0f)) {
                    f.climbTime = time - f.liftOffTime;
                    levelAt = r.height;
                    throttle = 0.8f;
                    phase = land ? Phase::Crosswind : Phase::Turn;
                }
                break;
            case Phase::Turn: {
                const float target = runway + 90.0f;
                pilot.pitchTarget = engine::Clamp(3.0f + 0.05f * (levelAt - r.height) - 0.6f * r.vsp, -8.0f, 12.0f);
                pilot.bankTarget = PlayerPilot::BankFor(r, target, 30.0f);
                f.turned = Wrap(r.heading - runway);
                if (std::fabs(Wrap(target - r.heading)) < 3.0f && phaseTime > 5.0f) {
                    throttle = 0.3f;
                    f.descentStart = r.altitude;
                    phase = Phase::Descend;
                }
                break;
            }
            case Phase::Descend:
                pilot.pitchTarget = engine::Clamp(pilot.pitchTarget - 0.3f * (r.vsp + 6.0f) * dt, -10.0f, 8.0f);
                pilot.bankTarget = PlayerPilot::BankFor(r, runway + 90.0f, 20.0f);
                if (phaseTime > 3.0f) {
                    f.steepestSink = std::max(f.steepestSink, -r.vsp);
                    f.lowestInDescent = std::min(f.lowestInDescent, r.height);
                }
                if (phaseTime > 40.0f || r.height < 150.0f) {
                    f.descentEnd = r.altitude;
                    phase = Phase::Done;
                }
                break;
            case Phase::Crosswind:
                pilot.pitchTarget = holdHeight(climbTo, r);
                holdSpeed(1.6f * approachSpeed, r, dt);
                pilot.bankTarget = fly(Circuit::Leg::Crosswind, r, 30.0f);
                next(Circuit::Leg::Crosswind, Phase::Downwind);
                break;
            case Phase::Downwind:
                pilot.pitchTarget = holdHeight(climbTo, r);
                holdSpeed(gearDown ? 1.15f * approachSpeed : 1.4f * approachSpeed, r, dt);
                pilot.bankTarget = fly(Circuit::Leg::Downwind, r, 30.0f);
                if (!gearDown && along() < Circuit::gearDownAlong) {
                    gearTap = 2;
                    gearDown = true;
                }
                next(Circuit::Leg::Downwind, Phase::Base);
                break;
            case Phase::Base:
                pilot.pitchTarget = holdHeight(climbTo, r);
                holdSpeed(1.2f * approachSpeed, r, dt);
                pilot.bankTarget = fly(Circuit::Leg::Base, r, 30.0f);
                next(Circuit::Leg::Base, Phase::Final);
                break;
            case Phase::Final: {
                const float above = r.altitude - restAltitude;
                approachAlpha += (aircraft->data->angleOfAttack.Get() - approachAlpha) * dt / 3.0f;
                const float glide = Circuit::GlideHeight(along(), climbTo);
                pilot.pitchTarget = holdHeight(glide, r, glide < climbTo ? -r.ias * tanGlide : 0.0f, 0.12f);
                // Above the path, less power, but never below the approach speed.
                holdSpeed(std::max(approachSpeed - 0.1f * std::max(above - glide, 0.0f), 0.95f * approachSpeed), r, dt);
                pilot.bankTarget = fly(Circuit::Leg::Final, r, 20.0f);
                // The angle-of-attack flare starts higher: it eases the sink off more gently.
                if (above < (asksAlpha ? 20.0f : 12.0f)) {
                    pilot.pitchTarget = r.pitch;
                    if (asksAlpha) {
                        // The stick that asks for the approach's angle: it adds to the trim's angle
                        // up to optiAlpha, or takes from it.
                        const float want = approachAlpha / aircraft->optiAlpha;
                        const float trim = aircraft->TrimAlpha() / aircraft->optiAlpha;
                        flareShare = want >= trim ? (want - trim) / (1.0f - trim) : (want - trim) / (1.0f + trim);
                        pilot.stickByHand = true;
                    }
                    phase = Phase::Flare;
                }
                break;
            }
            case Phase::Flare: {
                const float above = r.altitude - restAltitude;
                throttle = 0.0f;
                // The sink eased off towards half a metre per second as the wheels near the ground.
                if (asksAlpha) {
                    // From the approach's share, more while it sinks faster than wanted (at
                    // most 3 m/s up high), less while the nose swings up: the regulator's
                    // own swings are not followed.
                    const float sinkExcess = -r.vsp - std::min(0.5f + 0.15f * above, 3.0f);
                    flareShare = engine::Clamp(flareShare + 0.05f * sinkExcess * dt, 0.0f, 0.8f);
                    pilot.pitchStick = engine::Clamp(flareShare + 0.2f * sinkExcess - 0.04f * r.pitchRate, 0.0f, 0.8f);
                } else {
                    const float sinkExcess = -r.vsp - (0.5f + 0.3f * above);
                    pilot.pitchTarget = engine::Clamp(pilot.pitchTarget + 8.0f * sinkExcess * dt, -2.0f, groundAngle - 0.5f);
                }
                pilot.bankTarget = PlayerPilot::BankFor(r, runway, 5.0f);
                if (wheels[0]->isGrounded || wheels[1]->isGrounded) {
                    f.touchedDown = true;
                    f.touchdownSink = -r.vsp;
                    f.touchdownAlong = along();
                    f.touchdownAcross = across();
                    pilot.pitchSum = 0.0f; // the flare's pull is not carried onto the runway
                    pilot.headingTarget = r.heading;
                    pilot.holdHeadingWithRudder = true;
                    phase = Phase::Rollout;
                }
                break;
            }
            case Phase::Rollout: {
                throttle = 0.0f;
                const vyr::Wheel* tail = wheels[2];
                // On the main wheels, tail up, until the speed is gone: the wing must not lift
                // it off again. Then the tail down and the stick back: it stays down under
                // the brakes.
                const bool tailDown = tail->isGrounded || r.ias < 0.7f * vr;
                pilot.pitchTarget = tailDown ? groundAngle + 20.0f : groundAngle - 4.0f;
                // Asking for angle of attack, the tail is let settle: the stick asks for the
                // tail-down attitude's share (pushing for tail up would ask for less than the
                // ground allows, and the regulator would put the nose down).
                if (asksAlpha) pilot.pitchStick = tailDown ? 1.0f : threePoint;
                pilot.bankTarget = 0.0f;
                Hold(SDL_SCANCODE_LSHIFT, tail->isGrounded);
                f.lowestRollPitch = std::min(f.lowestRollPitch, r.pitch);
                f.bounce = std::max(f.bounce, r.height - restHeight);
                stillFor = engine::Magnitude(aircraft->rb->Velocity()) < 0.3f ? stillFor + dt : 0.0f;
                if (stillFor > 1.0f) {
                    f.stopped = true;
                    f.stopAlong = along();
                    f.stopAcross = across();
                    phase = Phase::Done;
                }
                break;
            }
            case Phase::Done: break;
            }
            // Flaps down with the gear on the downwind leg: V held until they are out.
            if (gearDown && phase != Phase::Rollout && phase != Phase::Done && aircraft->flaps &&
                aircraft->flaps->State() < 0.99f && flapsHeld < 30.0f) {
                Hold(SDL_SCANCODE_V, true);
                flapsHeld += dt;
            } else {
                Hold(SDL_SCANCODE_V, false);
            }
            phaseTime = phase == before ? phaseTime + dt : 0.0f;
            if (gearTap > 0) Hold(SDL_SCANCODE_G, gearTap-- == 2);
            if (f.gearUpHeight >= 0.0f && !f.gearRetracted && GearState() == 0.0f) {
                f.gearRetracted = true;
                f.gearUpTime = time;
            }
            f.topHeight = std::max(f.topHeight, r.height);
            f.fastest = std::max(f.fastest, r.ias);
            for (const vyr::Wheel* w : wheels) f.wheelsBroken = f.wheelsBroken || w->ripped;
            const Wants w = pilot.Fly(r, dt);
            if (pad) Sticks(w);
            else Keys(w);
            ThrottleInput(throttle);
            if (i % 60 == 0) Print(names[int(phase)], time, r);
            Frame();
        }
        ReleaseAll();
        if (pad) Sticks({});
        const engine::Vector3 end = aircraft->GetTransform().Position();
        if (Telemetry()) std::printf("travelled %.0f m\n", double(engine::Distance(start, end)));
        return f;
    }

    /// The flight's outcome, for either device.
    void ExpectFlown(const Flight& f, float vr = 45.0f)
    {
        EXPECT_FLOAT_EQ(f.parkedBrake, 1.0f) << "parked with the engines off";
        EXPECT_GE(f.engineStartTime, 0.0f) << "the engines ran after I";
        EXPECT_LT(f.engineStartTime, 10.0f);
        EXPECT_LT(f.rollingBrake, 0.05f) << "the brakes let go under power";
        ASSERT_GT(f.liftOffTime, 0.0f) << "lifted off";
        EXPECT_GT(f.liftOffSpeed, 0.8f * vr);
        EXPECT_LT(f.liftOffSpeed, 1.5f * vr);
        ASSERT_GT(f.rollStartTime, f.engineStartTime) << "taxied out onto the runway";
        EXPECT_LT(f.liftOffTime - f.rollStartTime, 40.0f) << "a take-off run, not a taxi";
        EXPECT_GT(f.gearUpHeight, 4.0f);
        EXPECT_TRUE(f.gearRetracted) << "the gear went up after G";
        EXPECT_GT(f.topHeight, 350.0f) << "climbed";
        EXPECT_GT(f.climbTime, 0.0f);
        EXPECT_GT(f.turned, 75.0f) << "turned right";
        EXPECT_LT(f.turned, 110.0f);
        EXPECT_LT(f.descentEnd, f.descentStart - 100.0f) << "came down";
        EXPECT_LT(f.steepestSink, 20.0f) << "under control, not a dive";
        EXPECT_GT(f.lowestInDescent, 100.0f);
        EXPECT_LT(f.fastest, aircraft->maxSpeed);
        EXPECT_FALSE(f.wheelsBroken);
        ExpectUndamaged();
    }

    engine::test::VirtualPad* pad = nullptr; ///< flying with the gamepad when set
    VyrAircraft* aircraft = nullptr;
    std::vector<vyr::Wheel*> wheels;
    std::array<bool, SDL_NUM_SCANCODES> held{};
    Taps pitchTaps, rollTaps, yawTaps;
};

TEST_F(FlyingFromTheAirfield, TheWindowsSceneStartsThePlayerParkedOnTheAirfield)
{
    ASSERT_FALSE(vyr::Game::squadrons.empty());
    EXPECT_EQ(aircraft, vyr::Game::squadrons[0]->aircrafts[0].Get()) << "the leader of the player's squadron";
    EXPECT_EQ(aircraft->card.fileName, "p51d");
    EXPECT_EQ(PlayerManager::seatInterface, vyr::SeatInterface::Pilot);
    EXPECT_EQ(aircraft->enginesState, VyrAircraft::EnginesState::Off);
    EXPECT_FLOAT_EQ(GearState(), 1.0f);
    for (int i = 0; i < 120; ++i) Frame();
    const Reading r = Read();
    EXPECT_EQ(r.wheelsDown, 3);
    EXPECT_LT(engine::Magnitude(aircraft->rb->Velocity()), 0.05f);
    for (const vyr::Wheel* w : wheels) {
        if (w->brake) {
            EXPECT_FLOAT_EQ(w->brakeInput, 1.0f) << w->Name() << ": parked, engines off";
        }
    }
}

TEST_F(FlyingFromTheAirfield, OnTheKeyboardTakesOffClimbsTurnsAndComesDownUnderControl)
{
    const Flight f = FlyTheCircuit();
    std::printf("keyboard: engines after %.1f s, on the runway at %.0f s, lift-off at %.1f m/s IAS at %.1f s, gear up from %.0f m "
                "(up at %.1f s), %.0f m after %.0f s of climb, turned %.0f deg, descent %.0f -> %.0f m, sinking at most %.1f m/s, "
                "fastest %.0f m/s\n",
                double(f.engineStartTime), double(f.rollStartTime), double(f.liftOffSpeed), double(f.liftOffTime), double(f.gearUpHeight),
                double(f.gearUpTime), double(f.topHeight), double(f.climbTime), double(f.turned), double(f.descentStart),
                double(f.descentEnd), double(f.steepestSink), double(f.fastest));
    ExpectFlown(f);
}

TEST_F(FlyingFromTheAirfield, OnTheGamepadTheTriggerAndSticksFlyTheSameCircuit)
{
    engine::test::VirtualPad gamepad;
    for (int i = 0; i < 5; ++i) Frame();
    pad = &gamepad;
    // The keyboard only for what the gamepad has no binding for: engines (I) and gear (G).
    const Flight f = FlyTheCircuit();
    pad = nullptr;
    std::printf("gamepad: engines after %.1f s, on the runway at %.0f s, lift-off at %.1f m/s IAS at %.1f s, gear up from %.0f m "
                "(up at %.1f s), %.0f m after %.0f s of climb, turned %.0f deg, descent %.0f -> %.0f m, sinking at most %.1f m/s, "
                "fastest %.0f m/s\n",
                double(f.engineStartTime), double(f.rollStartTime), double(f.liftOffSpeed), double(f.liftOffTime), double(f.gearUpHeight),
                double(f.gearUpTime), double(f.topHeight), double(f.climbTime), double(f.turned), double(f.descentStart),
                double(f.descentEnd), double(f.steepestSink), double(f.fastest));
    ExpectFlown(f);
}

/// The landing in either stick mode: the default, where the stick asks for an angle of
/// attack, and the player's setting "FullElevatorControl" = 1, where it moves the elevator.
class FlyingFromTheAirfieldInEitherStickMode : public FlyingFromTheAirfield, public ::testing::WithParamInterface<bool> {};

TEST_P(FlyingFromTheAirfieldInEitherStickMode, OnTheKeyboardFliesACircuitAndLandsBackOnTheAirfield)
{
    vyr::Game::fullElevator = GetParam();
    const Flight f = FlyTheCircuit(45.0f, 300.0f, true, 55.0f);
    std::printf("keyboard circuit (%s): lift-off at %.1f m/s IAS, %.0f m top, touchdown sinking %.2f m/s %.0f m along and %.0f m "
                "across the runway, bounce %.1f m, stopped %.0f m along, %.0f m across, lowest pitch rolling %.1f deg\n",
                GetParam() ? "full elevator" : "angle of attack", double(f.liftOffSpeed), double(f.topHeight),
                double(f.touchdownSink), double(f.touchdownAlong), double(f.touchdownAcross), double(f.bounce),
                double(f.stopAlong), double(f.stopAcross), double(f.lowestRollPitch));
    ASSERT_GT(f.liftOffTime, 0.0f);
    EXPECT_TRUE(f.gearRetracted);
    ASSERT_TRUE(f.touchedDown);
    EXPECT_FLOAT_EQ(GearState(), 1.0f) << "landed on its wheels";
    EXPECT_LT(f.touchdownSink, 2.5f);
    EXPECT_LT(f.bounce, 3.0f);
    EXPECT_LT(std::fabs(f.touchdownAlong), 1000.0f) << "on the airfield";
    EXPECT_LT(std::fabs(f.touchdownAcross), 350.0f);
    ASSERT_TRUE(f.stopped);
    EXPECT_LT(std::fabs(f.stopAlong), 1000.0f);
    EXPECT_LT(std::fabs(f.stopAcross), 350.0f);
    EXPECT_GT(f.lowestRollPitch, 0.0f) << "no nose-over under the brakes";
    EXPECT_FALSE(f.wheelsBroken);
    ExpectUndamaged();
}

INSTANTIATE_TEST_SUITE_P(Sticks, FlyingFromTheAirfieldInEitherStickMode, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "FullElevator" : "AngleOfAttack"; });

} // namespace
} // namespace vyrtest

#pragma once
// ScriptedPilot: a pilot that flies by holding attitudes. The flight-test bench's
// autopilot and the flight scenarios (take-off, circuit, landing, flown on the
// controls or on the player's keys) fly with it; so can an artificial pilot's
// manoeuvres. Each step the caller reads the aircraft's attitude (Attitude::Of)
// and the pilot turns a pitch attitude, a bank and a heading into commands:
//   elevator = pitch × e − pitchDamping × pitch rate + pitchIntegral × ∫e dt,
//              e = pitchTarget − pitch, ∫ held within ±pitchIntegralLimit
//   aileron  = BankCommand: bank × (bankTarget − bank) − bankDamping × bank rate
//   pedals   = heading × (headingTarget − heading) − headingDamping × yaw rate,
//              while holdHeadingWithRudder (on the ground); else centred
// Angles in degrees, rates in degrees per second, commands −1…1. It knows no
// type's figures: the gains are the caller's, and the integrator finds the trim.

#include "engine/math/Types.h"

namespace engine {
class Transform;
}

namespace vyr {

/// The attitude of an aircraft's root as a pilot reads it.
struct Attitude {
    float pitch = 0.0f;     ///< degrees, nose up positive
    float bank = 0.0f;      ///< degrees, right wing down positive
    float heading = 0.0f;   ///< degrees, 0 along +z, 90 along +x
    float pitchRate = 0.0f; ///< degrees/s, nose up positive
    float bankRate = 0.0f;  ///< degrees/s, right wing down positive
    float yawRate = 0.0f;   ///< degrees/s, nose right positive

    /// From the root's world pose and its body's angular velocity (world space, rad/s).
    static Attitude Of(const engine::Transform& root, const engine::Vector3& angularVelocity);
};

class ScriptedPilot {
public:
    /// Commands per degree (and per degree per second, per degree × second).
    struct Gains {
        float pitch = 0.1f, pitchDamping = 0.05f, pitchIntegral = 0.02f;
        float pitchIntegralLimit = 50.0f; ///< unit: degrees × s
        float bank = 0.03f, bankDamping = 0.01f;
        float heading = 0.15f, headingDamping = 0.1f;
    };

    Gains gains;
    float pitchTarget = 0.0f;   ///< degrees
    float bankTarget = 0.0f;    ///< degrees, right wing down positive
    float headingTarget = 0.0f; ///< degrees
    bool holdHeadingWithRudder = true;
    /// Integral of the pitch error. unit: degrees × s
    float pitchSum = 0.0f;

    /// This step's commands: x elevator (nose up), y pedals (nose right), z aileron
    /// (roll right), each −1…1. dt: step length, s.
    engine::Vector3 Fly(const Attitude& a, float dt);

    /// The aileron (−1…1, roll right) that holds `target` bank from `bank` while rolling at
    /// `bankRate` (degrees/s, right wing going down positive).
    static float BankCommand(float target, float bank, float bankRate, float gain, float damping);
    /// The bank that turns onto `heading` from the current one, at most ±maxBank. degrees
    static float BankToHeading(float heading, float currentHeading, float maxBank);
    /// An angle in degrees brought into [−180, 180].
    static float WrapDegrees(float a);
};

} // namespace vyr

#pragma once
// Autopilot: the test pilot of the flight-test bench. A cascade of regulators
// turns a goal (hold an altitude, hold an indicated airspeed, hold an angle of
// attack) into stick and rudder commands for VyrAircraft::SetControls, each
// fixed step:
//   speed or altitude -> flight-path angle -> angle of attack -> elevator,
//   bank -> aileron (the scripted pilot's bank hold), sideslip -> rudder.
// Angles in degrees, speeds in m/s. It reads only the aircraft's air data, so it
// flies any type without knowing its figures; the integrators find the trim.

#include "engine/math/Types.h"

namespace vyr {
class VyrAircraft;
}

namespace vyr::app {

class Autopilot {
public:
    enum class Mode {
        Altitude, ///< hold `altitude` (level flight, level turns)
        Speed,    ///< hold `ias` with the flight path (a climb at full power)
        Alpha,    ///< hold `alpha` directly (pull-ups, rolls)
    };

    Mode mode = Mode::Altitude;
    float altitude = 0.0f; ///< m above sea level
    float ias = 0.0f;      ///< m/s indicated
    float alpha = 0.0f;    ///< degrees, with Mode::Alpha
    float bank = 0.0f;     ///< degrees, positive right wing down
    float maxAlpha = 30.0f; ///< degrees: the angle-of-attack goal never passes it
    /// Roll command given instead of the bank regulator when set (−1…1, positive right).
    bool fixedRoll = false;
    float roll = 0.0f;
    /// Elevator command given instead of the angle-of-attack regulator when set (−1…1, positive up).
    bool fixedPitch = false;
    float pitch = 0.0f;
    /// Rudder command given instead of the sideslip regulator when set (−1…1, positive nose left).
    bool fixedYaw = false;
    float yaw = 0.0f;

    /// Starts the regulators from this trim (the angle of attack of the current flight).
    void Reset(float trimAlpha);
    /// The commands for this step (x pitch, y yaw, z roll); dt: step length, s.
    engine::Vector3 Step(VyrAircraft& aircraft, float dt);

    /// The angle of attack the regulators ask for now. unit: degrees
    float AlphaGoal() const { return alphaGoal_; }

private:
    float alphaTrim_ = 0.0f;    // integrator of the flight-path loop, degrees
    float pathTrim_ = 0.0f;     // integrator of the speed loop, degrees
    float elevatorTrim_ = 0.0f; // integrator of the angle-of-attack loop, command
    float alphaGoal_ = 0.0f;
    float lastAlpha_ = 0.0f;
    float lastBank_ = 0.0f;
    float lastIas_ = 0.0f;
    bool first_ = true;
};

} // namespace vyr::app

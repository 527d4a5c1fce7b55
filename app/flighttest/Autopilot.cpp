#include "app/flighttest/Autopilot.h"

#include "aircraft/VyrAircraft.h"
#include "core/ObjectData.h"
#include "flight/ScriptedPilot.h"
#include "engine/math/Scalar.h"

#include <algorithm>
#include <cmath>

namespace vyr::app {

namespace {

// Gains, in command units per degree (and per degree per second) at the inner loops,
// degrees per degree, per m/s or per metre at the outer ones. The control surfaces
// stiffen above their effective speed (speed² × sin(deflection) held), so one set of
// gains holds across the test speeds of a fighter. The angle of attack's damping is 0.03:
// with 0.02 the loop hunted, in growing swings, a Spitfire climbing away at 250 km/h IAS.
constexpr float kElevatorP = 0.06f, kElevatorI = 0.25f, kElevatorD = 0.03f;
constexpr float kPathP = 1.0f, kPathI = 0.15f;      // flight path -> angle of attack
constexpr float kHeightP = 0.05f, kMaxPath = 6.0f; // altitude -> flight path
constexpr float kSpeedP = 0.8f, kSpeedI = 0.08f, kSpeedD = 1.5f, kMaxClimbPath = 30.0f;
constexpr float kBankP = 0.04f, kBankD = 0.012f;
constexpr float kSlipP = 0.08f;

} // namespace

void Autopilot::Reset(float trimAlpha)
{
    alphaTrim_ = trimAlpha;
    pathTrim_ = 0.0f;
    elevatorTrim_ = 0.0f;
    alphaGoal_ = trimAlpha;
    first_ = true;
}

engine::Vector3 Autopilot::Step(VyrAircraft& aircraft, float dt)
{
    ObjectData& d = *aircraft.data;
    const float aoa = d.angleOfAttack.Get();
    const float bankRight = -d.bankAngle.Get();
    const float iasNow = d.ias.Get();
    const float tas = std::max(d.tas.Get(), 1.0f);
    const float path = std::asin(std::clamp(d.vsp.Get() / tas, -1.0f, 1.0f)) * 57.29578f;
    if (first_) {
        lastAlpha_ = aoa;
        lastBank_ = bankRight;
        lastIas_ = iasNow;
        first_ = false;
    }

    // Outer loops: the flight path that holds the altitude or the speed.
    float alphaGoal = alpha;
    if (mode != Mode::Alpha) {
        float pathGoal = 0.0f;
        if (mode == Mode::Altitude) {
            pathGoal = std::clamp(kHeightP * (altitude - d.altitude.Get()), -kMaxPath, kMaxPath);
        } else {
            // Too fast: climb steeper. The acceleration term damps the phugoid.
            const float error = iasNow - ias;
            const float accel = (iasNow - lastIas_) / dt;
            pathTrim_ = std::clamp(pathTrim_ + kSpeedI * error * dt, -kMaxClimbPath, kMaxClimbPath);
            pathGoal = std::clamp(pathTrim_ + kSpeedP * error + kSpeedD * accel, -kMaxClimbPath, kMaxClimbPath);
        }
        // A banked turn needs more lift for the same path: the integrator finds it.
        const float pathError = pathGoal - path;
        alphaTrim_ = std::clamp(alphaTrim_ + kPathI * pathError * dt, -10.0f, maxAlpha);
        alphaGoal = alphaTrim_ + kPathP * pathError;
    }
    alphaGoal_ = std::clamp(alphaGoal, -10.0f, maxAlpha);

    // Inner loop: the elevator holds the angle of attack.
    const float alphaError = alphaGoal_ - aoa;
    const float alphaRate = (aoa - lastAlpha_) / dt;
    elevatorTrim_ = std::clamp(elevatorTrim_ + kElevatorI * alphaError * dt, -1.0f, 1.0f);
    const float regulated = std::clamp(elevatorTrim_ + kElevatorP * alphaError - kElevatorD * alphaRate, -1.0f, 1.0f);
    const float pitchCommand = fixedPitch ? std::clamp(pitch, -1.0f, 1.0f) : regulated;

    const float bankRate = ScriptedPilot::WrapDegrees(bankRight - lastBank_) / dt;
    const float rollCommand =
        fixedRoll ? roll : ScriptedPilot::BankCommand(bank, bankRight, bankRate, kBankP, kBankD);
    const float yawCommand = fixedYaw ? yaw : -kSlipP * d.angleOfSlip.Get();

    lastAlpha_ = aoa;
    lastBank_ = bankRight;
    lastIas_ = iasNow;
    return {pitchCommand, std::clamp(yawCommand, -1.0f, 1.0f), std::clamp(rollCommand, -1.0f, 1.0f)};
}

} // namespace vyr::app

#include "flight/ScriptedPilot.h"

#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace vyr {

Attitude Attitude::Of(const engine::Transform& root, const engine::Vector3& angularVelocity)
{
    Attitude a;
    const engine::Vector3 forward = root.Forward(), right = root.Right(), up = root.Up();
    const engine::Vector3 w = angularVelocity * engine::Rad2Deg;
    // In this left-handed frame nose up is a negative turn about right, right wing down a
    // negative turn about forward, nose right a positive turn about up.
    a.pitchRate = -engine::Dot(w, right);
    a.bankRate = -engine::Dot(w, forward);
    a.yawRate = engine::Dot(w, up);
    a.pitch = std::asin(engine::Clamp(forward.y, -1.0f, 1.0f)) * engine::Rad2Deg;
    a.bank = -std::asin(engine::Clamp(right.y, -1.0f, 1.0f)) * engine::Rad2Deg;
    a.heading = std::atan2(forward.x, forward.z) * engine::Rad2Deg;
    return a;
}

engine::Vector3 ScriptedPilot::Fly(const Attitude& a, float dt)
{
    const float error = pitchTarget - a.pitch;
    pitchSum = engine::Clamp(pitchSum + error * dt, -gains.pitchIntegralLimit, gains.pitchIntegralLimit);
    const float elevator = engine::Clamp(
        gains.pitch * error - gains.pitchDamping * a.pitchRate + gains.pitchIntegral * pitchSum, -1.0f, 1.0f);
    const float aileron = BankCommand(bankTarget, a.bank, a.bankRate, gains.bank, gains.bankDamping);
    const float pedals =
        holdHeadingWithRudder
            ? engine::Clamp(gains.heading * WrapDegrees(headingTarget - a.heading) - gains.headingDamping * a.yawRate,
                            -1.0f, 1.0f)
            : 0.0f;
    return {elevator, pedals, aileron};
}

float ScriptedPilot::BankCommand(float target, float bank, float bankRate, float gain, float damping)
{
    return std::clamp(gain * WrapDegrees(target - bank) - damping * bankRate, -1.0f, 1.0f);
}

float ScriptedPilot::BankToHeading(float heading, float currentHeading, float maxBank)
{
    return engine::Clamp(1.5f * WrapDegrees(heading - currentHeading), -maxBank, maxBank);
}

float ScriptedPilot::WrapDegrees(float a)
{
    // Steps of a whole turn: exact for the few turns a reading is ever off; a NaN or
    // infinity is passed on, far-off angles are brought near first.
    if (!std::isfinite(a)) return a;
    if (std::fabs(a) > 3600.0f) a = std::fmod(a, 360.0f);
    while (a > 180.0f) a -= 360.0f;
    while (a < -180.0f) a += 360.0f;
    return a;
}

} // namespace vyr

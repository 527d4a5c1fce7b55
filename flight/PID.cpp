#include "flight/PID.h"

#include "engine/math/Scalar.h"

#include <cmath>

namespace vyr {

float PID::UpdateUnclamped(float error, float timeFrame)
{
    const float kp = pidValues.x, ki = pidValues.y, kd = pidValues.z;
    float out = kp * error;
    const bool timePassed = timeFrame > 0.0f && std::isfinite(timeFrame);
    const bool storable = timePassed && std::isfinite(error);

    if (ki > 0.0f) {
        if (storable) {
            const float accumulated = integral + error * timeFrame;
            out += ki * accumulated;
            const float limit = 1.0f / ki;
            integral = engine::Clamp(accumulated, -limit, limit);
        } else {
            out += ki * integral;
        }
    }
    if (timePassed) {
        out += (error - lastError) / timeFrame * kd;
        if (storable) lastError = error;
    }
    return out;
}

float PID::Update(float error, float timeFrame)
{
    const float out = UpdateUnclamped(error, timeFrame);
    if (std::isnan(out)) return 0.0f;
    return engine::Clamp(out, -1.0f, 1.0f);
}

float PID::UpdateInStep(float error, float timeFrame, double step)
{
    if (step == step_) {
        integral = stepIntegral_;
        lastError = stepLastError_;
    } else {
        step_ = step;
        stepIntegral_ = integral;
        stepLastError_ = lastError;
    }
    return Update(error, timeFrame);
}

float PID::UpdateOnMeasurement(float setpoint, float measurement, float timeFrame)
{
    const float error = setpoint - measurement;
    // Shifting lastError by the setpoint's jump leaves Update's difference equal to minus the
    // measurement's change; a step that stores nothing (no time, non-finite input) shifts nothing.
    if (timeFrame > 0.0f && std::isfinite(timeFrame) && std::isfinite(error)) {
        const float previous = std::isfinite(lastMeasurement) ? lastMeasurement : measurement;
        lastError = error + (measurement - previous);
        lastMeasurement = measurement;
    }
    return Update(error, timeFrame);
}

} // namespace vyr

#pragma once
// PID: a proportional-integral-derivative controller for one quantity (flight
// assists, elevator trim, the artificial pilots' manoeuvres). Its owner keeps one
// instance per controlled quantity and calls it once per fixed step with the step
// length; it is never reset here: a fresh controller is a new instance.

#include "engine/math/Types.h"

#include <limits>

namespace vyr {

class PID {
public:
    PID() = default;
    /// vals = (Kp, Ki, Kd).
    explicit PID(const engine::Vector3& vals) : pidValues(vals) {}

    /// Kp × error + Ki × integral + Kd × d(error)/dt, unclamped. error: in the owner's units;
    /// timeFrame: seconds since the previous call (the fixed step). With Ki > 0 the error is
    /// integrated and the stored integral is held within ±1/Ki (the output uses the value
    /// before that clamp); with Ki ≤ 0 the integral is never touched. The first call
    /// differentiates against an error of 0.
    /// A timeFrame that is not positive (a paused game) lets no time pass: nothing is
    /// integrated, the derivative term is left out and lastError is kept. A non-finite error
    /// is never stored (NaN or infinity would otherwise stay in the state for good).
    float UpdateUnclamped(float error, float timeFrame);

    /// UpdateUnclamped limited to [−1, 1]; a NaN result gives 0.
    float Update(float error, float timeFrame);

    /// Update for error = setpoint − measurement with the derivative taken on the measurement
    /// alone: a setpoint that jumps from one call to the next (a key tapped on and off) moves
    /// the output through the proportional and integral terms only, instead of kicking it by
    /// Kd × jump / timeFrame into the clamp. The first call differentiates against the
    /// measurement itself. lastError still holds the last error.
    float UpdateOnMeasurement(float setpoint, float measurement, float timeFrame);

    /// Update for a caller that may ask more than once in one step (each time for another
    /// point to steer at): a call in the same `step` as the previous one starts again from the
    /// state before that step, so the last call of a step is the one that advances the
    /// controller, and no call differentiates against another call's error of the same step.
    float UpdateInStep(float error, float timeFrame, double step);

    /// x = proportional gain, y = integral gain (per second), z = derivative gain (seconds).
    engine::Vector3 pidValues{0.0f};
    /// Accumulated error × time. unit: error × s
    float integral = 0.0f;
    /// Error of the previous call.
    float lastError = 0.0f;
    /// Measurement of the previous UpdateOnMeasurement call; NaN before the first.
    float lastMeasurement = std::numeric_limits<float>::quiet_NaN();

private:
    // UpdateInStep: the step last asked in and the state from before it.
    double step_ = -std::numeric_limits<double>::infinity();
    float stepIntegral_ = 0.0f, stepLastError_ = 0.0f;
};

} // namespace vyr

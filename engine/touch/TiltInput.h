#pragma once
// TiltInput: the device's tilt as roll and pitch (a 2-vector: x roll, y pitch, −1…1),
// from the accelerometer (InputDevices::Acceleration, in g). Full deflection at
// 30° / sensitivity; near neutral pitch the mean of the last six readings steadies the
// value, near full deflection the raw reading answers at once. Recalibrate() makes the
// way the device is held now level flight.
//
// Sensitivities come from the stored "PitchSensitivity" and "RollSensitivity" (default
// 1), kept within [minSensitivity, maxSensitivity]: a stored 0, a negative number or a
// NaN would give an infinite or inverted range; it is reported and the default used.

#include "engine/touch/OnScreenControl.h"

#include <array>
#include <string>

namespace engine {

class SettingsStore;

class TiltInput : public OnScreenControl {
public:
    static constexpr float pitchTiltAngle = 30.0f; ///< degrees at sensitivity 1
    static constexpr float rollTiltAngle = 30.0f;
    static constexpr int averageAmount = 6;
    static constexpr float minSensitivity = 0.1f;
    static constexpr float maxSensitivity = 3.0f;

    float pitchSens = 1.0f, rollSens = 1.0f;
    float fullPitchAngle = 30.0f, fullRollAngle = 30.0f; ///< degrees
    float pitchZeroing = 0.0f;                           ///< degrees: the pitch held as level
    std::array<Vector3, averageAmount> rawInputs{};      ///< newest first
    float lastPitch = 0.0f;

    /// Reads the two sensitivities; a bad stored value is named in `problems` (appended).
    void ReadSettings(const SettingsStore& store, std::string& problems);
    /// Sets the sensitivities (bad ones replaced by 1) and the full-deflection angles.
    void SetSensitivity(float pitch, float roll);

    /// One frame with the current reading (g, device frame).
    void Update(const Vector3& acceleration);
    /// (roll, pitch) in degrees of `acceleration` blended toward the stored mean by t.
    Vector2 GetTilt(const Vector3& acceleration, float t) const;
    void Recalibrate(const Vector3& acceleration);
    /// The last (roll, pitch) written.
    Vector2 Value() const { return value_; }

    void Draw(const Painter&) const override {}

private:
    Vector2 value_{0.0f};
};

} // namespace engine

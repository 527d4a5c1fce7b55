#include "engine/touch/TiltInput.h"

#include "engine/store/SettingsStore.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kRad2Deg = 57.29577951308232f;

float Checked(float s, const char* key, std::string& problems)
{
    if (std::isfinite(s) && s >= TiltInput::minSensitivity && s <= TiltInput::maxSensitivity) return s;
    problems += std::string(problems.empty() ? "" : "; ") + "setting \"" + key + "\": " + std::to_string(s) +
                " is outside " + std::to_string(TiltInput::minSensitivity) + "…" + std::to_string(TiltInput::maxSensitivity) +
                ", using 1";
    return 1.0f;
}
} // namespace

void TiltInput::ReadSettings(const SettingsStore& store, std::string& problems)
{
    const float p = Checked(store.GetFloat("PitchSensitivity", 1.0f), "PitchSensitivity", problems);
    const float r = Checked(store.GetFloat("RollSensitivity", 1.0f), "RollSensitivity", problems);
    SetSensitivity(p, r);
}

void TiltInput::SetSensitivity(float pitch, float roll)
{
    std::string ignored;
    pitchSens = Checked(pitch, "PitchSensitivity", ignored);
    rollSens = Checked(roll, "RollSensitivity", ignored);
    fullPitchAngle = pitchTiltAngle / pitchSens;
    fullRollAngle = rollTiltAngle / rollSens;
}

Vector2 TiltInput::GetTilt(const Vector3& acceleration, float t) const
{
    Vector3 mean(0.0f);
    for (const Vector3& r : rawInputs) mean += r;
    mean /= float(averageAmount);
    const Vector3 v = acceleration + (mean - acceleration) * std::clamp(t, 0.0f, 1.0f);
    if (v == Vector3(0.0f) || !std::isfinite(v.x + v.y + v.z)) return Vector2(0.0f);
    const float roll = std::atan2(v.x, std::sqrt(v.z * v.z + v.y * v.y)) * kRad2Deg;
    float pitch = std::atan2(v.z, v.y) * kRad2Deg;
    // Unwrapped against the zero, so a device held past upright does not jump a turn.
    if (pitch > 0.0f && pitchZeroing < -90.0f) pitch -= 360.0f;
    if (pitch < 0.0f && pitchZeroing > 90.0f) pitch += 360.0f;
    return Vector2(roll, pitch);
}

void TiltInput::Update(const Vector3& acceleration)
{
    for (size_t i = rawInputs.size() - 1; i > 0; --i) rawInputs[i] = rawInputs[i - 1];
    rawInputs[0] = acceleration;
    const Vector2 tilt = GetTilt(acceleration, 1.0f - std::fabs(lastPitch));
    const float pitch = std::clamp(tilt.y - pitchZeroing, -fullPitchAngle, fullPitchAngle) / fullPitchAngle;
    const float roll = std::clamp(tilt.x, -fullRollAngle, fullRollAngle) / fullRollAngle;
    value_ = Vector2(roll, pitch);
    Write(value_);
    lastPitch = pitch;
}

void TiltInput::Recalibrate(const Vector3& acceleration) { pitchZeroing = GetTilt(acceleration, 0.0f).y; }

} // namespace engine

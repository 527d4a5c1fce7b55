#include "flight/AircraftControl.h"

#include "core/Mathv.h"
#include "core/ObjectData.h"
#include "core/VyrComplex.h"
#include "flight/PID.h"
#include "flight/TrackingHost.h"

#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace vyr {

namespace {

using engine::Vector3;

constexpr float kRad2Deg = 57.29578f;
constexpr float kTargetMaxAngleDeg = AircraftControl::targetMaxAngle * kRad2Deg;

/// `from` (unit) turned towards `to` by at most maxDegrees; `from` when `to` is zero.
Vector3 RotateTowards(const Vector3& from, const Vector3& to, float maxDegrees)
{
    const float angle = engine::Angle(from, to);
    if (angle <= maxDegrees) return engine::Normalized(to) == engine::kZero ? from : engine::Normalized(to);
    return Mathv::LerpDirection(from, to, maxDegrees / angle);
}

float Asin(float x) { return std::asin(engine::Clamp(x, -1.0f, 1.0f)); }

} // namespace

Vector3 AircraftControl::TrackingInputs(const Vector3& target, TrackingHost& ctr, float targetRoll,
                                        float levelingFactor, bool assist)
{
    ObjectData* data = ctr.TrackedComplex().data;
    if (!data) return Vector3(0.0f);
    const float ias = data->ias.Get();
    if (!(ias >= minTrackingSpeed)) return Vector3(0.0f);
    const Vector3 position = data->position.Get();
    if (!engine::IsFinite(target)) return Vector3(0.0f);

    const Vector3 forward = data->forward.Get();
    Vector3 point = SteeringPoint(target, position, forward);
    if (assist) point = AssistTarget(point, ctr);

    const Vector3 toPoint = point - position;
    const Vector3 n = engine::Normalized(ctr.TrackedComplex().GetTransform().InverseTransformDirection(toPoint));
    const float theta = engine::Angle(forward, toPoint);
    const float pitchError = Asin(n.y) * kRad2Deg;
    const float yawAngle = Asin(n.x);

    // A full wrap: bank and wanted bank may each be near ±180, and a difference left
    // beyond −180 would roll the long way round.
    const float bankAngle = data->bankAngle.Get();
    const float bankError = engine::DeltaAngle(0.0f, bankAngle - targetRoll);
    const float leveling = ctr.BankTurnAngle() > 0.0f ? engine::Clamp01(1.0f - theta / ctr.BankTurnAngle()) : 0.0f;
    const float turn = engine::Clamp(yawAngle * kRad2Deg * engine::Lerp(3.0f, 1.0f, theta / 90.0f), -90.0f, 90.0f);
    float rollError = (bankError * leveling * engine::Clamp01(levelingFactor) + turn) / 180.0f;
    if (assist) rollError = ProtectBank(rollError, bankAngle, data->relativeAltitude.Get(), ctr.MinInvertAltitude());

    // A pilot may ask for the inputs towards several points in one step (a guard's, then a
    // manoeuvre's): each asks from the regulators' state before the step, or the derivative
    // would take the jump between two points for a rate and kick the stick into its stop.
    const engine::Time& time = ctr.TrackedComplex().GetScene().GetTime();
    const float dt = time.fixedDeltaTime;
    const float roll = ctr.PidRoll().UpdateInStep(rollError, dt, double(time.fixedStepCount));
    const float pitch = ctr.PidPitch().UpdateInStep(pitchError, dt, double(time.fixedStepCount));
    const float fade = std::min(1.0f, ctr.CruiseSpeed() / ias);
    return Vector3((1.0f - 0.5f * std::abs(roll)) * pitch * fade * fade, 0.0f, roll);
}

Vector3 AircraftControl::SteeringPoint(const Vector3& target, const Vector3& position, const Vector3& forward)
{
    // Never more than 60° off the nose nor beyond 501 m, so a far or rearward target gives
    // the same firm but bounded demand as a near one.
    const Vector3 toTarget = target - position;
    const Vector3 direction = RotateTowards(forward, toTarget, kTargetMaxAngleDeg);
    const float length = engine::MoveTowards(1.0f, engine::Magnitude(toTarget), frontDistance);
    return position + direction * length;
}

void AircraftControl::Tracking(const Vector3& target, TrackingHost& ctr, float targetRoll, float levelingFactor,
                               bool assist)
{
    ctr.SetControls(TrackingInputs(target, ctr, targetRoll, levelingFactor, assist), true, false);
}

float AircraftControl::ProtectBank(float rollError, float bankAngle, float relativeAltitude, float minInvertAltitude)
{
    const float above = relativeAltitude - minAltitude;
    const float maxBank = minInvertAltitude > 0.0f ? engine::Lerp(45.0f, 180.0f, above / minInvertAltitude)
                                                   : (above > 0.0f ? 180.0f : 45.0f);
    const float bank = std::abs(bankAngle);
    // +1 up to half of maxBank, 0 at maxBank, −1 from 1.5 × maxBank on.
    const float m = 2.0f * (engine::Clamp01((bank - 1.5f * maxBank) / (0.5f * maxBank - 1.5f * maxBank)) - 0.5f);
    const float bankSign = Mathv::SignNoZero(bankAngle);
    if (Mathv::SignNoZero(rollError) != bankSign) rollError *= engine::Clamp01(m);
    if (m < 0.0f) rollError = -m * bankSign;
    return rollError;
}

Vector3 AircraftControl::AssistTarget(const Vector3& target, TrackingHost& ctr)
{
    ObjectData* data = ctr.TrackedComplex().data;
    if (!data) return target;
    const Vector3 position = data->position.Get();
    Vector3 v = target - position;
    if (!(v.y < 0.0f)) return target;
    if (data->ias.Get() > 0.8f * ctr.MaxSpeed()) v = engine::kUp;

    const Vector3 forward = data->forward.Get();
    const Vector3 probe = position + engine::ProjectOnPlane(forward * frontDistance, engine::kUp);
    float clearance = std::min(data->relativeAltitude.Get(), data->altitude.Get() - data->TerrainHeight(probe));
    // Inverted, a pull-out takes longer: up to three times the time upright.
    const float allowed = ctr.MinCrashDelay() * engine::Lerp(1.0f, 3.0f, std::abs(data->bankAngle.Get()) / 180.0f);

    v = engine::Normalized(v);
    const float sink = std::min(forward.y, v.y);
    const float gsp = data->gsp.Get();
    const float descent = gsp * sink; // m/s, negative when descending
    if (descent < 0.0f && allowed > 0.0f) {
        clearance -= minAltitude;
        const float timeToFloor = clearance / -descent;
        if (timeToFloor < allowed) {
            const float b = engine::Clamp01((timeToFloor / allowed * 1.5f - 0.5f - 0.5f) / 0.5f);
            v.x = forward.x + (v.x - forward.x) * b;
            v.z = forward.z + (v.z - forward.z) * b;
            v.y = -clearance / (gsp * allowed);
            v = engine::Normalized(v);
        }
    }
    return position + v * frontDistance;
}

} // namespace vyr

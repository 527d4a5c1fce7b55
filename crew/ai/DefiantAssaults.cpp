// The turret fighter's two attacks on bombers (DefiantBellyAssault, DefiantSideAssault,
// declared with the other maneuvers): station-keeping beside or below the target, where
// the turret bears and the bomber's guns mostly do not.

#include "crew/ai/Maneuvers.h"

#include "aircraft/VyrAircraft.h"
#include "crew/ai/AircraftState.h"
#include "core/ObjectData.h"
#include "flight/AircraftControl.h"

#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/scene/Random.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace vyr {

namespace {

constexpr float kG = 9.81f;
/// m: the nose points this far ahead of the station along the target's heading.
constexpr float kLookAhead = 600.0f;

float Uniform(float a, float b) { return engine::Random::Shared().Range(a, b); }
float InvLerp(float a, float b, float v) { return engine::Clamp01(engine::InverseLerp(a, b, v)); }

/// 1 for a bomber target of an aircraft that does not pair up, else 0.
float BomberTarget(const GeometricData& d)
{
    if (!d.aircraft || !d.target || d.aircraft->CanPairUp()) return 0.0f;
    return d.target->card.bomber ? 1.0f : 0.0f;
}

float TargetHeight(const GeometricData& d) { return d.target && d.target->data ? d.target->data->relativeAltitude.Get() : 0.0f; }

} // namespace

// Strike from below --------------------------------------------------------------------

void DefiantBellyAssault::Initialize(const GeometricData& d)
{
    ActiveManeuver::Initialize(d);
    // Never a station under the ground: at least level with the target's own height less
    // the margin, and never above the target.
    distance = std::max(0.0f, std::min(TargetHeight(d) - groundMargin, Uniform(minDistance, maxDistance)));
    sideOffset = distance * Uniform(-maxOffsetCoeff, maxOffsetCoeff);
}

float DefiantBellyAssault::PickFactor(const GeometricData& d) const
{
    return BomberTarget(d) * InvLerp(400.0f, 700.0f, TargetHeight(d));
}

void DefiantBellyAssault::KeepStation(const engine::Vector3& station)
{
    const engine::Transform& t = target->GetTransform();
    const engine::Vector3 inputs = AircraftControl::TrackingInputs(station + t.Forward() * kLookAhead, *aircraft, 0.0f, 1.0f, true);
    aircraft->SetControls(inputs, true, false);
    const engine::Transform& own = aircraft->GetTransform();
    const float ahead = engine::Dot(station - own.Position(), own.Forward());
    const float u = 1.0f + thrPID.UpdateUnclamped(ahead, ai::FixedStep(*aircraft));
    VyrAircraft::SetThrottle(*aircraft, engine::Clamp01(u));
    aircraft->boost = u > 1.05f;
}

void DefiantBellyAssault::Execute(const GeometricData& d)
{
    if (!Begin(d)) return;
    const engine::Transform& t = target->GetTransform();
    KeepStation(t.Position() - engine::kUp * distance + t.Right() * sideOffset);
}

// Strike from the side -----------------------------------------------------------------

void DefiantSideAssault::Initialize(const GeometricData& d)
{
    ActiveManeuver::Initialize(d);
    distance = Uniform(minDistance, maxDistance);
    altitudeOffset = distance * Uniform(-maxOffsetCoeff, maxOffsetCoeff);
}

float DefiantSideAssault::PickFactor(const GeometricData& d) const
{
    return BomberTarget(d) * InvLerp(100.0f * kG, 400.0f * kG, d.energyDelta);
}

void DefiantSideAssault::Execute(const GeometricData& d)
{
    if (!Begin(d)) return;
    const engine::Transform& t = target->GetTransform();
    KeepStation(t.Position() + t.Right() * distance + engine::kUp * altitudeOffset);
}

} // namespace vyr

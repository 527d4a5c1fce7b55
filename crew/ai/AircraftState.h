#pragma once
// Small reads of an aircraft that every part of the artificial pilot shares.

#include "aircraft/VyrAircraft.h"
#include "core/ObjectData.h"

#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"

namespace vyr::ai {

/// World velocity of the aircraft's body; zero without one. unit: m/s
inline engine::Vector3 VelocityOf(const VyrAircraft& a) { return a.rb ? a.rb->Velocity() : engine::Vector3(0.0f); }
/// The unit forward direction projected on the horizontal plane (world forward when vertical).
inline engine::Vector3 FlatForward(const engine::Vector3& forward)
{
    const engine::Vector3 flat = engine::ProjectOnPlane(forward, engine::kUp);
    return engine::SqrMagnitude(flat) > 1e-6f ? engine::Normalized(flat) : engine::kForward;
}
/// Weight on each square metre of wing: the body's mass over the area of the wing sections
/// still on it; 0 without either. unit: kg/m²
float WingLoading(const VyrAircraft& a);
/// Length of the scene's fixed step. unit: s
inline float FixedStep(const VyrAircraft& a) { return a.GetScene().GetTime().fixedDeltaTime; }

} // namespace vyr::ai

#pragma once
// The air data the airframe reads each step: true and indicated airspeed, air
// density, ground-effect factor and sideslip of the complex, and the load factor
// of the aircraft. Every read of the airframe goes through here.
//
// The complex's ObjectData answers (each value computed once per step and
// cached); a component without one (no complex yet) gets the same formulas from
// its body: no wind, so the flow is the body's velocity, and the height above sea
// level stands in for the height above the terrain. The load factor is the
// aircraft's (AirframeHost::LoadFactor), 0 off an aircraft.

#include "core/Aerodynamics.h"
#include "flight/AirframeHost.h"

#include "core/ObjectData.h"
#include "core/VyrComponent.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace vyr::internal {

/// What a force element needs of the complex's air data in one step.
struct AirData {
    float tas = 0.0f;      ///< true airspeed. unit: m/s
    float density = 0.0f;  ///< air density. unit: kg/m³
};

/// World height of the complex's body (sea level 0). unit: m
inline float Altitude(const VyrComponent& c)
{
    if (c.data) return c.data->altitude.Get();
    return c.rb ? c.rb->Position().y : c.GetTransform().Position().y;
}

/// The complex's true airspeed. unit: m/s
inline float Tas(const VyrComponent& c)
{
    if (c.data) return c.data->tas.Get();
    return c.rb ? engine::Magnitude(c.rb->Velocity()) : 0.0f;
}

/// Air density at the complex's altitude. unit: kg/m³
inline float Density(const VyrComponent& c)
{
    if (c.data) return c.data->density.Get();
    const float alt = Altitude(c);
    return Aerodynamics::GetAirDensity(Aerodynamics::GetTemperature(alt), Aerodynamics::GetPressure(alt));
}

inline AirData Read(const VyrComponent& c) { return {Tas(c), Density(c)}; }

/// Mach number of the complex's true airspeed in the air around it.
inline float Mach(const VyrComponent& c)
{
    const float temperature = c.data ? c.data->temperature.Get() : Aerodynamics::GetTemperature(Altitude(c));
    return Tas(c) / Aerodynamics::SpeedOfSound(temperature);
}

/// Indicated airspeed: tas × √(density / sea-level density). unit: m/s
inline float Ias(const VyrComponent& c)
{
    if (c.data) return c.data->ias.Get();
    return Tas(c) * std::sqrt(Density(c) * Aerodynamics::invertSeaLvlDensity);
}

/// Ground-effect factor: the air data's; without air data 1 off an aircraft, else from the
/// height (never below 0.5 m) over the aircraft's span.
inline float GroundEffect(const VyrComponent& c, const AirframeHost* host)
{
    if (c.data) return c.data->groundEffect.Get();
    if (!host || !(host->WingSpan() > 0.0f)) return 1.0f;
    return Aerodynamics::GetGroundEffect(std::max(Altitude(c), 0.5f), host->WingSpan());
}

/// Sideslip of the complex: signed angle from its forward to its velocity projected on the plane
/// normal to its up, about its up; positive when the velocity points right of the nose. unit: degrees
inline float AngleOfSlip(const VyrComponent& c)
{
    if (c.data) return c.data->angleOfSlip.Get();
    if (!c.rb) return 0.0f;
    const engine::Transform& body = c.rb->GetTransform();
    const engine::Vector3 up = body.Up();
    return engine::SignedAngle(body.Forward(), engine::ProjectOnPlane(c.rb->Velocity(), up), up);
}

/// The aircraft's load factor; 0 off an aircraft. unit: g
inline float GForce(const AirframeHost* host) { return host ? host->LoadFactor() : 0.0f; }

} // namespace vyr::internal

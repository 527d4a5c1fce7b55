#include "core/ObjectData.h"

#include "core/Aerodynamics.h"
#include "core/HeightLookup.h"
#include "core/VyrComplex.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/DebugDraw.h"
#include "engine/scene/Profiler.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vyr {

void ObjectData::InitializeFirstTime(VyrObject* vyrObj)
{
    VyrComponent::InitializeFirstTime(vyrObj);
    OnValuesReset.Clear();
    InitializeValues();

    isAircraft_ = complex && complex->IsAircraft();
    // Only aircraft feel the ground effect; debris and parachutes fly without it.
    spanSource_ = isAircraft_ ? complex : nullptr;
    if (!heightLookup_) {
        const auto lookups = GetScene().FindObjectsOfType<HeightLookup>();
        if (!lookups.empty()) heightLookup_ = lookups.front();
    }

    prevVel_ = Velocity();
    acceleration_ = engine::Vector3(0.0f);
    truegForce_ = 0.0f;
    gForce_ = 0.0f;
    totalG_ = 0.0f;
    gForceCounter_ = 0.0f;
    // The spawner gives an air start its speed after initialization: the first step
    // takes the history from the velocity it finds instead of measuring against this one.
    historyPending_ = true;
}

void ObjectData::InitializeValues() { ++step_; }

void ObjectData::ResetVelocityHistory()
{
    prevVel_ = Velocity();
    acceleration_ = engine::Vector3(0.0f);
    totalG_ = 0.0f;
    gForceCounter_ = 0.0f;
    historyPending_ = true;
}

void ObjectData::SetHeightLookup(const HeightLookup* lookup) { heightLookup_ = lookup; }

float ObjectData::TerrainHeight(const engine::Vector3& point) const
{
    const HeightLookup* lookup = heightLookup_.Get();
    return lookup ? lookup->HeightAtPoint(point) : 0.0f;
}

void ObjectData::FixedUpdate()
{
    VYR_PROFILE_SCOPE("air data");
    ++step_;
    OnValuesReset.Invoke();
    if (isAircraft_) ComputeAcceleration();
    // Read-only: the values it asks for are the step's own, whoever reads them first.
    engine::DebugDraw& draw = engine::DebugDraw::Shared();
    if (isAircraft_ && draw.On()) {
        char text[engine::DebugDraw::Label::kLength + 1];
        std::snprintf(text, sizeof text, "%.0f km/h IAS  aoa %.1f  %.1f g", double(ias.Get() * 3.6f),
                      double(angleOfAttack.Get()), double(gForce_));
        draw.AddLabel(position.Get() + up.Get() * 2.5f, text, {1.0f, 1.0f, 0.6f, 1.0f});
    }
}

void ObjectData::ComputeAcceleration()
{
    const engine::Vector3 v = Velocity();
    if (historyPending_) {
        // No measured step yet: as if in steady flight along the current velocity.
        historyPending_ = false;
        prevVel_ = v;
        acceleration_ = engine::Vector3(0.0f);
        truegForce_ = up.Get().y;
        return;
    }
    // The actual step length, not a cached inverse that may not be set yet.
    const float dt = GetScene().GetTime().fixedDeltaTime;
    if (!(dt > 0.0f)) return;
    const engine::Vector3 a = (v - prevVel_) * (1.0f / dt);
    acceleration_ = GetTransform().InverseTransformDirection(a);
    truegForce_ = acceleration_.y * invertGravity + up.Get().y;
    prevVel_ = v;

    totalG_ += dt * truegForce_;
    gForceCounter_ += dt;
    if (gForceCounter_ > gInterval) {
        gForce_ = totalG_ / gForceCounter_;
        totalG_ = 0.0f;
        gForceCounter_ = 0.0f;
    }
}

engine::Vector3 ObjectData::Velocity() const { return rb ? rb->Velocity() : engine::Vector3(0.0f); }

float ObjectData::ComputeGsp() { return engine::Magnitude(Velocity()); }

float ObjectData::ComputeVsp() { return Velocity().y; }

float ObjectData::ComputeTas() { return gsp.Get(); }

float ObjectData::ComputeInvertTas() { return 1.0f / tas.Get(); }

float ObjectData::ComputeIas() { return tas.Get() * std::sqrt(relativeDensity.Get()); }

float ObjectData::ComputeEnergy()
{
    const float speed = gsp.Get();
    return 0.5f * speed * speed - altitude.Get() * engine::Physics::Gravity().y;
}

float ObjectData::ComputeAltitude() { return position.Get().y; }

float ObjectData::ComputeRelativeAltitude()
{
    return std::max(altitude.Get() - TerrainHeight(position.Get()), minRelativeAltitude);
}

float ObjectData::ComputeHeading() { return engine::EulerAngles(GetTransform().Rotation()).y; }

float ObjectData::ComputeDensity() { return Aerodynamics::GetAirDensity(temperature.Get(), pressure.Get()); }

float ObjectData::ComputeRelativeDensity() { return density.Get() * Aerodynamics::invertSeaLvlDensity; }

float ObjectData::ComputeTemperature() { return Aerodynamics::GetTemperature(altitude.Get()); }

float ObjectData::ComputePressure() { return Aerodynamics::GetPressure(altitude.Get()); }

float ObjectData::ComputePitchAngle()
{
    const engine::Vector3 f = forward.Get();
    const float angle = engine::Angle(f, engine::ProjectOnPlane(f, engine::kUp));
    return f.y < 0.0f ? -angle : angle;
}

float ObjectData::ComputeBankAngle()
{
    const float roll = engine::EulerAngles(GetTransform().Rotation()).z;
    return roll > 180.0f ? roll - 360.0f : roll;
}

float ObjectData::ComputeAngleOfSlip()
{
    const engine::Vector3 n = up.Get();
    return engine::SignedAngle(forward.Get(), engine::ProjectOnPlane(Velocity(), n), n);
}

float ObjectData::ComputeAngleOfAttack()
{
    const engine::Vector3 n = right.Get();
    return engine::SignedAngle(forward.Get(), engine::ProjectOnPlane(Velocity(), n), n);
}

float ObjectData::ComputeGroundEffect()
{
    if (!spanSource_) return 1.0f;
    const float span = spanSource_->WingSpan();
    // The factor needs a positive span; an aircraft whose span is not known yet has none.
    if (!(span > 0.0f)) return 1.0f;
    return Aerodynamics::GetGroundEffect(relativeAltitude.Get(), span);
}

engine::Vector3 ObjectData::ComputeForward() { return GetTransform().Forward(); }

engine::Vector3 ObjectData::ComputeUp() { return GetTransform().Up(); }

engine::Vector3 ObjectData::ComputeRight() { return GetTransform().Right(); }

engine::Vector3 ObjectData::ComputePosition() { return GetTransform().Position(); }

} // namespace vyr

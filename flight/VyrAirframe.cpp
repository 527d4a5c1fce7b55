#include "flight/VyrAirframe.h"

#include "flight/Aero.h"
#include "flight/AirfoilLibrary.h"
#include "flight/AirframeHost.h"
#include "flight/Stabilizer.h"
#include "flight/Wing.h"
#include "flight/internal/AirData.h"

#include "core/VyrComplex.h"
#include "engine/math/Scalar.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace vyr {

namespace {

/// (value − limit) / limit, the relative overload; with no strength left (a limit of 0) any
/// load is beyond it, as far as the stress can go in one step.
float RelativeOverload(float value, float limit)
{
    if (limit > 0.0f) return (value - limit) / limit;
    return value > 0.0f ? engine::kInfinity : 0.0f;
}

} // namespace

float VyrAirframe::AircraftMaxG() const { return host ? host->MaxG() : defaultMaxG; }

float VyrAirframe::AircraftMaxSpeed() const { return host ? host->MaxSpeed() : defaultMaxSpeed; }

float VyrAirframe::MaxSpd() const { return AircraftMaxSpeed(); }

float VyrAirframe::MaxG() const { return AircraftMaxG() * 1.5f; }

float VyrAirframe::ApproximateMass() const { return std::pow(std::max(area, 0.0f), 1.5f); }

std::optional<Quad> VyrAirframe::CreateQuad() { return std::nullopt; }

std::unique_ptr<Aero> VyrAirframe::CreateAero()
{
    const std::optional<Quad> quad = CreateQuad();
    if (!quad) return nullptr;
    return std::make_unique<Aero>(this, *quad, foil);
}

void VyrAirframe::CalculateAerofoilStructure()
{
    if (const std::optional<Quad> outline = CreateQuad()) massCentre_ = outline->CenterMass(false);
    aero = CreateAero();
    if (aero) area = aero->Area();
    structureBuilt = true;
}

void VyrAirframe::SetReferences(VyrObject* vyrObj)
{
    VyrModule::SetReferences(vyrObj);
    host = dynamic_cast<AirframeHost*>(complex);
    // Once: a part re-attached to debris keeps the quads of its own frame. Built from the
    // aircraft's frame, they stay right; rebuilt from the debris's, a left wing could turn
    // into a right one.
    if (!structureBuilt) CalculateAerofoilStructure();
}

void VyrAirframe::AttachNewVyrObject(VyrObject* vyrObj)
{
    VyrModule::AttachNewVyrObject(vyrObj);
    if (complex) {
        complex->airframes.push_back(this);
        complex->floaters.push_back(this);
    }
}

void VyrAirframe::InitializeFirstTime(VyrObject* vyrObj)
{
    VyrModule::InitializeFirstTime(vyrObj);
    vital = Object().GetComponentInChildren<Wing>() != nullptr || Object().GetComponentInChildren<Stabilizer>() != nullptr;
    randToughness = engine::Random::Shared().Range(0.8f, 1.3f);
    floatLevel = startFloatLevel;
    maxHp = area * Material().hpPerSq;
    if (!(maxHp > 0.0f)) maxHp = Material().hp; // a part without area must not divide damage by 0

    ripOnRipRefs_.clear();
    for (VyrModule* m : ripOnRip)
        if (m && m != this) ripOnRipRefs_.emplace_back(m);
}

void VyrAirframe::Rip()
{
    if (ripped) return;
    VyrModule::Rip();
    if (vital && host && complex) complex->MarkDestroyed("structural failure");
    // Those already gone (destroyed, or torn off with another part) are left alone: ripping a
    // piece of debris would tear it off the debris.
    for (const engine::Ref<VyrModule>& r : ripOnRipRefs_) {
        VyrModule* m = r.Get();
        if (m && !m->ripped && m->complex == complex) m->Rip();
    }
    if (Detachable()) Detach();
}

void VyrAirframe::ForcesStress()
{
    if (!host || !Detachable()) return;
    const float lost = 1.0f - engine::Clamp01(StructureIntegrity());
    const float q = 1.0f - lost * lost; // Mathv::SmoothStop(integrity, 2), inline: this runs for every section
    const float gLim = q * MaxG();
    const float vLim = q * MaxSpd();
    const float g = std::fabs(internal::GForce(host));
    const float ias = internal::Ias(*this);
    if (stress <= minStress && g < gLim && ias < vLim) return;

    const float rate = std::max(RelativeOverload(g, gLim) * gStressRate, RelativeOverload(ias, vLim) * speedStressRate);
    const float dt = FixedDelta();
    // A NaN rate (a NaN load factor) leaves the stress as it was instead of poisoning it.
    if (!std::isnan(rate)) stress = engine::Clamp(stress + rate * dt, minStress, maxStress);
    if (stress > 0.0f) DamageIntegrity(stress * stressDamage * randToughness * dt);
}

void VyrAirframe::Floating()
{
    if (!rb) return;
    const engine::Vector3 position = GetTransform().Position();
    if (position.y >= 0.0f) return;
    const float depth = engine::Clamp(-position.y, 0.0f, maxFloatDepth);
    float force = floatLevel * depth * Mass() * floatForce;
    if (!host) force /= debrisFloatDivider;
    rb->AddForceAtPosition(engine::kUp * force, position);
    floatLevel = std::max(floatLevel - FixedDelta() / floatDecayTime, minFloatLevel);
}

void VyrAirframe::Awake()
{
    aero.reset();
    structureBuilt = false;
}

void VyrAirframe::FixedUpdate()
{
    if (!host && aero) aero->ApplyForces();
}

const engine::Transform& VyrAirframe::RootTransform() const
{
    if (complex) return complex->GetTransform();
    if (const VyrComplex* owner = Object().GetComponentInParent<VyrComplex>()) return owner->GetTransform();
    const engine::Transform* t = &GetTransform();
    while (t->Parent()) t = t->Parent();
    return *t;
}

float VyrAirframe::FixedDelta() const { return GetScene().GetTime().fixedDeltaTime; }

void VyrAirframe::DeclareFields(engine::FieldList& f)
{
    VyrModule::DeclareFields(f);
    f.Add("area", &VyrAirframe::area, engine::FieldRange::NonNegative(1000));
    f.Add("foil", &VyrAirframe::foil);
    f.Add("ripOnRip", &VyrAirframe::ripOnRip);
}

} // namespace vyr

#include "flight/BoundedAirframe.h"

#include "core/Aerodynamics.h"
#include "core/ContentLimits.h"
#include "flight/HydraulicSystem.h"
#include "flight/internal/AirData.h"

#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"

#include <algorithm>
#include <cmath>

namespace vyr {

using engine::Vector3;

float BoundedAirframe::MaxSpd() const
{
    if (!customRipSpeed) return AircraftMaxSpeed();
    float state = 0.0f;
    if (HydraulicState(state)) return engine::Lerp(AircraftMaxSpeed(), maxSpeed, state);
    return maxSpeed;
}

std::optional<Quad> BoundedAirframe::CreateQuad() { return CreateQuadBounds(bounds.size.x > bounds.size.y); }

Quad BoundedAirframe::CreateQuadBounds(bool flat) const
{
    const Vector3 c = bounds.center;
    const Vector3 halfChord = engine::kForward * (0.5f * bounds.size.z);
    const Vector3 halfSpan = flat ? engine::kRight * (0.5f * bounds.size.x) : engine::kUp * (0.5f * bounds.size.y);
    return Quad(&GetTransform(), c + halfChord + halfSpan, c + halfChord - halfSpan, c - halfChord + halfSpan,
                c - halfChord - halfSpan);
}

bool BoundedAirframe::RecalculateBounds()
{
    if (const auto* mesh = Object().GetComponent<engine::MeshCollider>(); mesh && !mesh->Vertices().empty()) {
        Vector3 lo(engine::kInfinity), hi(-engine::kInfinity);
        for (const Vector3& v : mesh->Vertices()) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        bounds = {(lo + hi) * 0.5f, hi - lo};
        return true;
    }
    if (const auto* box = Object().GetComponent<engine::BoxCollider>()) {
        bounds = {box->Center(), glm::abs(box->Size())};
        return true;
    }
    return false;
}

void BoundedAirframe::CalculateAerofoilStructure()
{
    // Before the first quad, so that the quad and the area come from the colliders' box.
    if (!structureBuilt) RecalculateBounds();
    VyrAirframe::CalculateAerofoilStructure();
}

engine::Vector2 BoundedAirframe::SimplifiedCoefficients(float alpha) const
{
    const Vector3& s = bounds.size;
    // A box with no length along the flow is all front: plate drag whatever the angle.
    const float minCd = s.z > 0.0f ? maxCd * std::min(s.x, s.y) / s.z : maxCd;
    return Aerodynamics::SimpleCoefficients(alpha, 1.0f, minCd, maxCd);
}

void BoundedAirframe::ExcessDrag()
{
    if (!drag || !rb) return;
    float d = maxDrag;
    float state = 0.0f;
    if (HydraulicState(state)) d *= state;
    if (!(d > 0.0f)) return;
    const internal::AirData air = internal::Read(*this);
    rb->AddForceAtPosition(rb->Velocity() * (d * air.tas * -0.5f * air.density), GetTransform().Position());
}

void BoundedAirframe::FixedUpdate()
{
    if (host) ExcessDrag();
    VyrAirframe::FixedUpdate();
}

void BoundedAirframe::InitializeFirstTime(VyrObject* vyrObj)
{
    VyrAirframe::InitializeFirstTime(vyrObj);
    hydraulics_ = hydraulics;
}

bool BoundedAirframe::HydraulicState(float& state) const
{
    const HydraulicSystem* h = hydraulics_.Get();
    if (!h) return false;
    state = engine::Clamp01(h->state);
    return true;
}

void BoundedAirframe::DeclareFields(engine::FieldList& f)
{
    VyrAirframe::DeclareFields(f);
    f.Add("bounds", &BoundedAirframe::bounds);
    f.Add("hydraulics", &BoundedAirframe::hydraulics);
    f.Add("customRipSpeed", &BoundedAirframe::customRipSpeed);
    f.Add("drag", &BoundedAirframe::drag);
    f.Add("maxSpeed", &BoundedAirframe::maxSpeed, engine::FieldRange::Positive(kMaxAirspeed));
    f.Add("maxDrag", &BoundedAirframe::maxDrag, engine::FieldRange::NonNegative(100));
}

} // namespace vyr

#include "flight/FuselageCore.h"

#include "core/Aerodynamics.h"
#include "flight/internal/AirData.h"

#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Profiler.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace vyr {

void FuselageCore::CalculateAerofoilStructure()
{
    Fuselage::CalculateAerofoilStructure();
    linkedFuselages.clear();
    const engine::Transform& own = GetTransform();
    for (Fuselage* f : RootTransform().Object().GetComponentsInChildren<Fuselage>())
        if (std::fabs(own.InverseTransformPoint(f->GetTransform().Position()).x) < attachedMaxOffset)
            linkedFuselages.emplace_back(f);
}

float FuselageCore::CombinedArea() const
{
    float sum = 0.0f;
    for (const engine::Ref<Fuselage>& r : linkedFuselages)
        if (const Fuselage* f = r.Get(); f && f->complex == complex) sum += f->area;
    return sum;
}

void FuselageCore::FixedUpdate()
{
    VYR_PROFILE_SCOPE("aerodynamics");
    if (host) ExcessDrag();
    // Like every surface, no air force under water: the floating model carries it.
    if (!rb || !(rb->WorldCenterOfMass().y > 0.0f)) return;
    const engine::Vector3 v = rb->Velocity();
    const internal::AirData air = internal::Read(*this);
    if (!(air.tas >= Aero::minFlowSpeed)) return;

    const float s = CombinedArea();
    const engine::Vector2 c = Aerodynamics::SimpleCoefficients(internal::AngleOfSlip(*this), maxCl, cd, maxCd);
    const float integrity = StructureIntegrity();
    const engine::Vector3 force =
        Aerodynamics::ComputeLift(v, air.tas, GetTransform().Up(), air.density, s, c.y, integrity) +
        Aerodynamics::ComputeDrag(v, air.tas, air.density, s, c.x, integrity);
    rb->AddForce(force);
}

void FuselageCore::DeclareFields(engine::FieldList& f)
{
    Fuselage::DeclareFields(f);
    f.Add("cd", &FuselageCore::cd, engine::FieldRange::NonNegative(10));
    f.Add("detachable", &FuselageCore::detachable);
}

} // namespace vyr

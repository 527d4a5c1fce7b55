#include "flight/ComplexAero.h"

#include "flight/Airfoil.h"
#include "flight/AirframeHost.h"
#include "flight/ControlSurface.h"
#include "flight/Flap.h"
#include "flight/Slat.h"
#include "flight/Wing.h"
#include "flight/WingSkin.h"
#include "flight/internal/AirData.h"

#include "engine/math/Scalar.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <cmath>
#include <vector>

namespace vyr {

namespace {

/// Every T in node's hierarchy that overlaps the element, handed the element's airfoil; the last wins.
template <typename T>
T* FindOverlapping(const ComplexAero& element, const engine::SceneObject& node)
{
    T* found = nullptr;
    for (T* t : node.GetComponentsInChildren<T>())
        if (element.Overlaps(*t)) {
            found = t;
            t->foil = element.airfoil;
        }
    return found;
}

} // namespace

ComplexAero::ComplexAero(VyrAirframe* airframe, const Quad& quad, std::shared_ptr<Airfoil> airfoil)
    : Aero(airframe, quad, std::move(airfoil))
{
    wing = dynamic_cast<Wing*>(airframe);
    // The part's area is set from this element once it is built: the quad's is the same.
    totalArea = wing ? wing->totalArea : quad.Area();
    skin = wing ? wing->skin : nullptr;

    const engine::SceneObject* search = nullptr;
    if (wing && wing->root) search = &wing->root->Object();
    else if (quad.tr) search = &quad.tr->Object();
    if (!search) return;

    slat = FindOverlapping<Slat>(*this, *search);
    flap = FindOverlapping<Flap>(*this, *search);
    ControlSurface* cs = FindOverlapping<ControlSurface>(*this, *search);
    control = cs;
    if (cs) {
        cs->CalculateAerofoilStructure();
        const float own = this->quad.MidChord();
        const float theirs = cs->aero ? cs->aero->quad.MidChord() : 0.0f;
        controlSqrt = own > 0.0f ? std::sqrt(theirs / own) : 0.0f;
    }
}

bool ComplexAero::Overlaps(VyrAirframe& other) const
{
    if (&other == airframe) return false;
    other.CalculateAerofoilStructure();
    return other.aero && Quad::Overlap(quad, other.aero->quad) > minOverlap;
}

engine::Vector2 ComplexAero::Coefficients(float aoa)
{
    // A surface whose debris is gone reads as null, the same as one that was ripped.
    const Slat* s = slat.Get();
    if (s && !s->ripped && s->aoaEffect > 0.0f)
        aoa -= s->extend * s->aoaEffect * engine::Clamp01((aoa - slatOnsetAngle) / (2.0f * s->aoaEffect));
    if (!airfoil) return Aero::Coefficients(aoa);

    const AirframeHost* host = airframe ? airframe->Host() : nullptr;
    const Flap* f = flap.Get();
    engine::Vector2 c = (!host || !f || f->ripped) ? airfoil->Coefficients(aoa)
                                                   : airfoil->Coefficients(aoa, host->FlapsState());

    // Compressibility: the section's wave drag past its critical Mach number, and the hinged
    // surface's loss of effect past divergence (the shock sits ahead of it).
    const float mach = airframe ? internal::Mach(*airframe) : 0.0f;
    const ControlSurface* cs = control.Get();
    if (cs && !cs->ripped)
        c.y += controlSqrt * airfoil->Gradient() * cs->sinControlAngle * airfoil->ControlEffectiveness(mach, c.y) *
               airfoil->ControlLiftShare(aoa);
    c.x += airfoil->WaveDrag(mach, c.y);
    // Past divergence the shock on the wing moves back and its lift with it: the nose tucks.
    pressureShift = wing ? airfoil->PressureShift(mach, c.y) : 0.0f;

    if (wing) {
        const float span = host ? host->WingSpan() : defaultWingSpan;
        const float denominator = span * span * engine::kPi * wing->oswald;
        // A span or efficiency of 0 is no wing to speak of: no induced drag rather than infinite.
        if (denominator > 0.0f) {
            // k = a0 / (π A e), the share of the section's lift slope the downwash takes
            // away (a0 = 2π per radian, A = span² / the wing's area, both halves). Near the
            // ground the downwash, and with it the induced drag and that loss, shrink by φ:
            // the lift slope rises by (1 + k) / (1 + k φ).
            const float phi = 1.0f / internal::GroundEffect(*airframe, host);
            const float k = 2.0f * engine::kPi * totalArea * 2.0f / denominator;
            c.y *= (1.0f + k) / (1.0f + k * phi);
            c.x += c.y * c.y * totalArea * 2.0f / denominator * phi;
        }
    }
    return c;
}

float ComplexAero::Integrity() const
{
    if (skin) return skin->Integrity();
    return Aero::Integrity();
}

float ComplexAero::ApplyForces()
{
    const AirframeHost* host = airframe ? airframe->Host() : nullptr;
    flapsInput = host ? host->FlapsState() : 0.0f;
    return ApplyForcesSpecificQuad(quad);
}

} // namespace vyr

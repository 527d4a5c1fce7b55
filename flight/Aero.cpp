#include "flight/Aero.h"

#include "core/Aerodynamics.h"
#include "flight/Airfoil.h"
#include "flight/BoundedAirframe.h"
#include "flight/VyrAirframe.h"
#include "flight/internal/AirData.h"

#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Debug.h"
#include "engine/scene/DebugDraw.h"
#include "engine/scene/Profiler.h"

#include <cmath>

namespace vyr {

using engine::Vector2;
using engine::Vector3;

namespace {

// Debug drawing: each quad's lift (blue) and drag (red) from its pressure point, at
// 1 m per kN, and the point itself.
constexpr float kMetresPerNewton = 1e-3f;

void DrawForces(engine::DebugDraw& draw, const Vector3& at, const Vector3& lift, const Vector3& drag)
{
    draw.AddPoint(at, {1.0f, 1.0f, 1.0f, 1.0f}, 0.1f);
    draw.AddLine(at, at + lift * kMetresPerNewton, {0.3f, 0.6f, 1.0f, 1.0f});
    draw.AddLine(at, at + drag * kMetresPerNewton, {1.0f, 0.25f, 0.2f, 1.0f});
}

/// Angle of attack (degrees, from the nearer edge's side) up to which the surface's force
/// acts on its quarter chord; past it the flow separates and the pressure centre moves back.
constexpr float kAttachedAngle = 12.0f;

} // namespace

Vector3 Aero::PressureCentre(const Quad& q, float aoa)
{
    // Flow from the trailing edge (|α| past 90°) has its quarter chord near that edge.
    const float a = std::fabs(aoa);
    const bool reversed = a > 90.0f;
    const float fromEdge = reversed ? 180.0f - a : a;
    const Vector3 centre = q.CenterMass(true);
    const Vector3 quarter = reversed ? centre * 2.0f - q.CenterAero(true) : q.CenterAero(true);
    // Separated, a flat plate's pressure centre runs to mid-chord at 90°.
    const float t = engine::Clamp01((fromEdge - kAttachedAngle) / (90.0f - kAttachedAngle));
    return quarter + (centre - quarter) * t;
}

Aero::Aero(VyrAirframe* airframe, const Quad& quad, std::shared_ptr<Airfoil> airfoil)
    : tr(quad.tr), airframe(airframe), airfoil(std::move(airfoil)), quad(quad)
{
    bounded = dynamic_cast<BoundedAirframe*>(airframe);
    if (this->airfoil) this->airfoil->SendToCurve(-90.0f, 90.0f, 0.2f);
}

float Aero::Area() const { return quad.Area(); }

Vector2 Aero::Coefficients(float aoa)
{
    if (airfoil) return airfoil->Coefficients(aoa);
    if (bounded) return bounded->SimplifiedCoefficients(aoa);
    // Once per element: the same message every step of every surface would drown the log.
    if (!loggedNoAirfoil_) {
        engine::Debug::LogError("No Airfoil Profile Assigned", airframe ? airframe->Name() : std::string());
        loggedNoAirfoil_ = true;
    }
    return {0.0f, 0.0f};
}

float Aero::Integrity() const { return airframe ? airframe->Integrity() : 1.0f; }

float Aero::ApplyForces() { return ApplyForcesSpecificQuad(quad); }

float Aero::ApplyForcesSpecificQuad(const Quad& q)
{
    VYR_PROFILE_SCOPE("aerodynamics");
    engine::Rigidbody* rb = airframe ? airframe->rb : nullptr;
    if (!rb) return 0.0f;

    const Vector3 p = q.CenterAero(true);
    const Vector3 v = rb->GetPointVelocity(p);
    // At rest the flow has no direction: no angle to speak of and nothing to push with.
    if (!(engine::SqrMagnitude(v) >= minFlowSpeed * minFlowSpeed)) return 0.0f;

    // The signed angle about a (a unit vector) from the chord to the flow, both projected on the
    // plane normal to a, in one atan2: with c the chord, the projected pair's sine is a · (c × v)
    // and its cosine c · v − (c · a)(v · a); no projection or normalisation needed.
    const Vector3 a = q.AeroDir(true);
    const Vector3 c = q.ChordDir(true);
    const float sine = engine::Dot(a, engine::Cross(c, v));
    const float cosine = engine::Dot(c, v) - engine::Dot(c, a) * engine::Dot(v, a);
    const float aoa = std::atan2(sine, cosine) * engine::Rad2Deg;

    // Under water the floating model carries the part.
    if (p.y <= 0.0f) return aoa;

    const Vector2 coefficients = Coefficients(aoa);
    const internal::AirData air = internal::Read(*airframe);
    const float integrity = Integrity();
    const Vector3 lift = Aerodynamics::ComputeLift(v, air.tas, a, air.density, q.Area(), coefficients.y, integrity);
    const Vector3 drag = Aerodynamics::ComputeDrag(v, air.tas, air.density, q.Area(), coefficients.x, integrity);
    const Vector3 at = PressureCentre(q, aoa) - q.ChordDir(true) * (pressureShift * q.MidChord());
    rb->AddForceAtPosition(lift + drag, at);
    engine::DebugDraw& draw = engine::DebugDraw::Shared();
    if (draw.On()) DrawForces(draw, at, lift, drag);
    return aoa;
}

} // namespace vyr

#include "flight/ControlSurface.h"

#include "core/Aerodynamics.h"
#include "core/ContentLimits.h"
#include "flight/AirframeHost.h"
#include "flight/Wing.h"
#include "flight/internal/AirData.h"

#include "core/Mathv.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Debug.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vyr {

namespace {

/// The first T on the ancestors of t (t itself excluded).
template <typename T>
T* AboveOf(const engine::Transform& t)
{
    return t.Parent() ? t.Parent()->Object().GetComponentInParent<T>() : nullptr;
}

} // namespace

void ControlSurface::CalculateAerofoilStructure()
{
    ShapedAirframe::CalculateAerofoilStructure();
    if (AboveOf<Wing>(GetTransform())) {
        type = Type::Aileron;
        return;
    }
    const float e = shapeTr ? shapeTr->LocalEulerAngles().z : 0.0f;
    if (std::fabs(e) < typeTolerance)
        type = Type::Elevator;
    else if (std::fabs(std::fabs(e) - 90.0f) < typeTolerance)
        type = Type::Rudder;
    else
        type = Type::Ruddervator;
}

void ControlSurface::InitializeFirstTime(VyrObject* vyrObj)
{
    ShapedAirframe::InitializeFirstTime(vyrObj);
    if (const ShapedAirframe* above = AboveOf<ShapedAirframe>(GetTransform())) foil = above->foil;

    const engine::Transform& own = GetTransform();
    if (shapeTr) {
        right = Mathv::SignNoZero(RootTransform().InverseTransformPoint(shapeTr->Position()).x);
        localRotateAxis = own.Parent() ? own.Parent()->InverseTransformDirection(shapeTr->Right()) : shapeTr->Right();
    }
    restRotation_ = own.LocalRotation();

    if (!(effectiveSpeed > 0.0f)) {
        engine::Debug::LogError("effectiveSpeed " + std::to_string(effectiveSpeed) + " is not above 0; using 80", Name());
        effectiveSpeed = 80.0f;
    }
    for (float* limit : {&maxDeflection, &minDeflection})
        if (!(std::fabs(*limit) <= 90.0f)) {
            engine::Debug::LogError(std::string(limit == &maxDeflection ? "maxDeflection " : "minDeflection ") +
                                        std::to_string(*limit) + " is beyond 90 degrees; using 20",
                                    Name());
            *limit = 20.0f;
        }
    // The deflections are degrees; sin wants radians.
    const float v2 = effectiveSpeed * effectiveSpeed;
    constantPos = v2 * std::sin(std::fabs(maxDeflection) * engine::Deg2Rad);
    constantNeg = v2 * std::sin(std::fabs(minDeflection) * engine::Deg2Rad);
}

float ControlSurface::ControlState() const
{
    if (!host) return 0.0f;
    const engine::Vector3 input = host->ControlInput();
    float state = 0.0f;
    switch (type) {
    case Type::Aileron: state = input.z * right; break;
    case Type::Elevator: state = input.x; break;
    case Type::Rudder: state = input.y; break;
    case Type::Ruddervator: state = (input.x + input.y * right) * ruddervatorMix; break;
    }
    // A command that is not a number must not reach the coefficients of every step after.
    if (!std::isfinite(state)) return 0.0f;
    return engine::Clamp(state, -1.0f, 1.0f);
}

void ControlSurface::FixedUpdate()
{
    ShapedAirframe::FixedUpdate();
    if (!host) return;

    controlState = ControlState();
    const bool positive = controlState > 0.0f;
    const float limit = std::fabs(positive ? maxDeflection : minDeflection);
    float limited = limit;
    const float ias = internal::Ias(*this);
    if (ias > effectiveSpeed) limited = Aerodynamics::MaxDeflection(ias, positive ? constantPos : constantNeg);
    controlAngle = controlState * std::min(limited, limit);
    sinControlAngle = Mathv::QuickSin(-controlAngle * engine::Deg2Rad);

    if (std::fabs(controlAngle - controlAngleVisual) > controlAngleStep) {
        GetTransform().SetLocalRotation(engine::AngleAxis(controlAngle, localRotateAxis) * restRotation_);
        controlAngleVisual = controlAngle;
    }
}

void ControlSurface::DeclareFields(engine::FieldList& f)
{
    ShapedAirframe::DeclareFields(f);
    f.Add("maxDeflection", &ControlSurface::maxDeflection, engine::FieldRange::Between(0, 90));
    f.Add("minDeflection", &ControlSurface::minDeflection, engine::FieldRange::Between(0, 90));
    f.Add("effectiveSpeed", &ControlSurface::effectiveSpeed, engine::FieldRange::Positive(kMaxAirspeed));
}

} // namespace vyr

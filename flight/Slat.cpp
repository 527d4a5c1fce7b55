#include "flight/Slat.h"

#include "core/ContentLimits.h"
#include "flight/Aero.h"
#include "flight/Wing.h"
#include "flight/internal/AirData.h"

#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Debug.h"
#include "engine/scene/Transform.h"

#include <string>

namespace vyr {

void Slat::InitializeFirstTime(VyrObject* vyrObj)
{
    ShapedAirframe::InitializeFirstTime(vyrObj);
    const engine::Transform* parent = GetTransform().Parent();
    parentWing = parent ? parent->Object().GetComponent<Wing>() : nullptr;
    extend = 0.0f;
    defaultPos = GetTransform().LocalPosition();

    // Each of these would divide by zero in Target.
    if (!(straightLockedSpeed > 0.0f)) {
        engine::Debug::LogError("straightLockedSpeed " + std::to_string(straightLockedSpeed) +
                                    " is not above 0; using 10",
                                Name());
        straightLockedSpeed = 10.0f;
    }
    if (!(extendedSpeed < lockedSpeed)) {
        engine::Debug::LogError("extendedSpeed " + std::to_string(extendedSpeed) + " is not below lockedSpeed " +
                                    std::to_string(lockedSpeed) + "; using 70 and 80",
                                Name());
        extendedSpeed = 70.0f;
        lockedSpeed = 80.0f;
    }
}

std::unique_ptr<Aero> Slat::CreateAero()
{
    // Built at the first SetReferences, before InitializeFirstTime finds the parent wing.
    const engine::Transform* parent = GetTransform().Parent();
    if (const Wing* wing = parent ? parent->Object().GetComponent<Wing>() : nullptr; wing && !foil) foil = wing->foil;
    return ShapedAirframe::CreateAero();
}

float Slat::Target(float ias, float theta) const
{
    const float ratio = lockedSpeed / straightLockedSpeed;
    float d = 1.0f;
    if (theta < 0.0f)
        d = ratio * engine::Clamp01((theta + 90.0f) / 90.0f);
    else if (theta < lockAngle)
        d = 1.0f + (ratio - 1.0f) * (lockAngle - theta) / lockAngle;
    return engine::Clamp01((ias * d - lockedSpeed) / (extendedSpeed - lockedSpeed));
}

void Slat::FixedUpdate()
{
    ShapedAirframe::FixedUpdate();
    if (!host || !parentWing || !parentWing->shapeTr || !rb) return;

    const float ias = internal::Ias(*this);
    float theta = 0.0f;
    if (ias >= minFlowSpeed) {
        const engine::Transform& shape = *parentWing->shapeTr;
        theta = engine::SignedAngle(shape.Forward(), rb->GetPointVelocity(GetTransform().Position()), shape.Right());
    }
    const float moved = engine::MoveTowards(extend, Target(ias, theta), extendRate * FixedDelta());
    // Moving the node dirties its subtree's world poses: only when it really moves.
    if (moved == extend) return;
    extend = moved;
    GetTransform().SetLocalPosition(defaultPos + engine::kForward * (distance * extend));
}

void Slat::DeclareFields(engine::FieldList& f)
{
    ShapedAirframe::DeclareFields(f);
    f.Add("distance", &Slat::distance, engine::FieldRange::NonNegative(2));
    f.Add("extendedSpeed", &Slat::extendedSpeed, engine::FieldRange::NonNegative(kMaxAirspeed));
    f.Add("lockedSpeed", &Slat::lockedSpeed, engine::FieldRange::Positive(kMaxAirspeed));
    f.Add("straightLockedSpeed", &Slat::straightLockedSpeed, engine::FieldRange::Positive(kMaxAirspeed));
    f.Add("aoaEffect", &Slat::aoaEffect, engine::FieldRange::NonNegative(45));
}

} // namespace vyr

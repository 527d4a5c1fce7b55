#include "weapons/TurretMounts.h"

#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace vyr {

namespace {

/// Wraps any angle into [0, 360).
float Wrap360(float a)
{
    const float t = std::fmod(a, 360.0f);
    return t < 0.0f ? t + 360.0f : t;
}

float StepTowards(float angle, float maxStep)
{
    return std::copysign(std::min(maxStep, std::fabs(angle)), angle);
}

float Blend(const engine::ResponseCurve& c, const engine::ResponseCurve& animated, bool blend, float factor, float t)
{
    const float m = c.Evaluate(t);
    return blend ? engine::Lerp(m, animated.Evaluate(t), factor) : m;
}

/// Yaw of a node's local rotation, in (−180, 180]. unit: degrees
float LocalYaw(const engine::SceneObject* node)
{
    if (!node) return 0.0f;
    const engine::Vector3 f = node->GetTransform().LocalRotation() * engine::kForward;
    return std::atan2(f.x, f.z) * 57.29578f;
}

/// Pitch of a node's local rotation, positive nose down (about right). unit: degrees
float LocalPitch(const engine::SceneObject* node)
{
    if (!node) return 0.0f;
    const engine::Vector3 f = node->GetTransform().LocalRotation() * engine::kForward;
    return -std::asin(std::clamp(f.y, -1.0f, 1.0f)) * 57.29578f;
}

} // namespace

// ---- DoubleAxisTurret ----------------------------------------------------------

float DoubleAxisTurret::MinDepression(float a) const
{
    // Wrapped for any angle: an unlimited ring turned past −360° must still read the curve
    // inside its 0…360 domain.
    return Blend(depressionConstrain, depressionConstrainAnimated, animatedConstrains, animationFactor, Wrap360(a));
}

float DoubleAxisTurret::TargetAvailability(const engine::Vector3& position) const
{
    const engine::Vector3 local = GetTransform().InverseTransformPoint(position);
    if (engine::SqrMagnitude(local) < 1e-12f) return 1.0f;
    const engine::Vector3 u = engine::Normalized(local);
    return engine::Clamp01((u.y + 0.5f) / 0.5f);
}

float DoubleAxisTurret::ClampTraverse(float angle) const
{
    if (!limitedTraverse || std::fabs(traverseConstrains.y - traverseConstrains.x) >= 359.5f) return angle;
    return std::clamp(angle, std::min(traverseConstrains.x, traverseConstrains.y),
                      std::max(traverseConstrains.x, traverseConstrains.y));
}

float DoubleAxisTurret::DepressionPriority(float required, float& step, float dt) const
{
    if (required <= elevationAngle) return -1.0f;
    const float climb = elevationRate * 0.5f * dt;
    step *= std::min(climb / (required - elevationAngle), 1.0f);
    return climb;
}

float DoubleAxisTurret::ElevationTowardsTarget(float dt) const
{
    if (!elevator) return 0.0f;
    const engine::Transform& e = elevator->GetTransform();
    return StepTowards(TurretPlaneAngle(e.Forward(), targetDirection, -e.Right()), elevationRate * dt);
}

void DoubleAxisTurret::StepElevation(float step, float climb, float a, bool wrap)
{
    float e = elevationAngle + (climb >= 0.0f ? climb : step);
    if (wrap) e = TurretModulo360(e);
    elevationAngle = std::clamp(e, std::min(MinDepression(a), elevationConstrain), elevationConstrain);
}

void DoubleAxisTurret::ApplyTraversor(engine::SceneObject* node, float angle) const
{
    if (node) node->GetTransform().SetLocalRotation(engine::AngleAxis(angle, engine::kUp));
}

void DoubleAxisTurret::ApplyElevator() const
{
    if (elevator) elevator->GetTransform().SetLocalRotation(engine::AngleAxis(-elevationAngle, engine::kRight));
}

void DoubleAxisTurret::BasicAxisTarget(float dt)
{
    float step = 0.0f;
    if (traversor) {
        const engine::Transform& t = traversor->GetTransform();
        step = StepTowards(TurretPlaneAngle(t.Forward(), targetDirection, t.Up()), traverseRate * dt);
    }
    const float climb = DepressionPriority(MinDepression(traverseAngle + step), step, dt);
    // Kept in (−360, 360): a ring that keeps turning one way never runs off.
    traverseAngle = ClampTraverse(TurretModulo360(traverseAngle + step));
    StepElevation(ElevationTowardsTarget(dt), climb, traverseAngle, true);
    ApplyTraversor(traversor, traverseAngle);
    ApplyElevator();
}

void DoubleAxisTurret::BasicAxisInput(float dt)
{
    float step = traverseRate * dt * basicAxis.x;
    const float climb = DepressionPriority(MinDepression(traverseAngle + step), step, dt);
    traverseAngle = ClampTraverse(TurretModulo360(traverseAngle + step));
    StepElevation(elevationRate * dt * basicAxis.y, climb, traverseAngle, false);
    ApplyTraversor(traversor, traverseAngle);
    ApplyElevator();
}

void DoubleAxisTurret::InitializeFirstTime(VyrObject* vyrObj)
{
    Turret::InitializeFirstTime(vyrObj);
    traverseAngle = LocalYaw(traversor);
    elevationAngle = -LocalPitch(elevator);
}

void DoubleAxisTurret::DeclareFields(engine::FieldList& f)
{
    Turret::DeclareFields(f);
    f.Add("traversor", &DoubleAxisTurret::traversor);
    f.Add("limitedTraverse", &DoubleAxisTurret::limitedTraverse);
    f.Add("traverseConstrains", &DoubleAxisTurret::traverseConstrains, engine::FieldRange::Signed(360));
    f.Add("traverseRate", &DoubleAxisTurret::traverseRate, engine::FieldRange::NonNegative(3600));
    f.Add("elevator", &DoubleAxisTurret::elevator);
    f.Add("elevationRate", &DoubleAxisTurret::elevationRate, engine::FieldRange::NonNegative(3600));
    f.Add("elevationConstrain", &DoubleAxisTurret::elevationConstrain, engine::FieldRange::Signed(180));
    f.Add("depressionConstrain", &DoubleAxisTurret::depressionConstrain, engine::FieldRange::Signed(180));
    f.Add("depressionConstrainAnimated", &DoubleAxisTurret::depressionConstrainAnimated, engine::FieldRange::Signed(180));
}

// ---- He111Turret ----------------------------------------------------------------

float He111Turret::MinDepression(float a) const { return DoubleAxisTurret::MinDepression(secondTraverseAngle + a); }

void He111Turret::StepSwivel(float step, float dt)
{
    const float climb = DepressionPriority(MinDepression(traverseAngle + step), step, dt);
    secondTraverseAngle = std::clamp(TurretModulo360(secondTraverseAngle + step),
                                     std::min(secondTraverseConstrains.x, secondTraverseConstrains.y),
                                     std::max(secondTraverseConstrains.x, secondTraverseConstrains.y));
    const float e = controlMode == Manual ? elevationRate * dt * basicAxis.y : ElevationTowardsTarget(dt);
    StepElevation(e, climb, traverseAngle, controlMode != Manual);
    ApplyTraversor(secondTraversor, secondTraverseAngle);
    ApplyElevator();
}

void He111Turret::BasicAxisTarget(float dt)
{
    float step = 0.0f;
    if (secondTraversor) {
        const engine::Transform& t = secondTraversor->GetTransform();
        step = StepTowards(TurretPlaneAngle(t.Forward(), targetDirection, t.Up()), secondTraverseRate * dt);
    }
    StepSwivel(step, dt);
}

void He111Turret::BasicAxisInput(float dt) { StepSwivel(secondTraverseRate * dt * basicAxis.x, dt); }

void He111Turret::SpecialAxisTarget(float dt)
{
    if (!traversor) return;
    const engine::Transform& t = traversor->GetTransform();
    const float step = StepTowards(TurretPlaneAngle(t.Forward(), targetDirection, t.Up()), traverseRate * dt);
    traverseAngle = ClampTraverse(TurretModulo360(traverseAngle + step));
    ApplyTraversor(traversor, traverseAngle);
}

void He111Turret::SpecialAxisInput(float dt)
{
    traverseAngle = ClampTraverse(TurretModulo360(traverseAngle + traverseRate * dt * specialAxis));
    ApplyTraversor(traversor, traverseAngle);
}

void He111Turret::InitializeFirstTime(VyrObject* vyrObj)
{
    DoubleAxisTurret::InitializeFirstTime(vyrObj);
    secondTraverseAngle = LocalYaw(secondTraversor);
}

void He111Turret::DeclareFields(engine::FieldList& f)
{
    DoubleAxisTurret::DeclareFields(f);
    f.Add("secondTraversor", &He111Turret::secondTraversor);
    f.Add("secondTraverseConstrains", &He111Turret::secondTraverseConstrains, engine::FieldRange::Signed(360));
    f.Add("secondTraverseRate", &He111Turret::secondTraverseRate, engine::FieldRange::NonNegative(3600));
}

// ---- GimbalTurret ---------------------------------------------------------------

float GimbalTurret::MaxAlpha(float theta) const
{
    return Blend(alphaConstrains, animatedAlphaConstrains, animatedConstrains, animationFactor, Wrap360(theta));
}

float GimbalTurret::MeanAlpha() const
{
    float sum = 0.0f;
    for (int i = 0; i < 12; ++i) sum += alphaConstrains.Evaluate(float(i) * 30.0f);
    return sum / 12.0f;
}

float GimbalTurret::TargetAvailability(const engine::Vector3& position) const
{
    // Asked before the set-up (target choice can run first) the cone is read now.
    const float average = averageAngle > 0.0f ? averageAngle : MeanAlpha();
    const engine::Transform& t = GetTransform();
    const float gamma = engine::Angle(t.Forward(), position - t.Position());
    if (average <= 0.0f) return gamma <= 0.0f ? 1.0f : 0.0f; // a mount that cannot move
    return engine::Clamp01((gamma - 2.0f * average) / (0.7f * average - 2.0f * average));
}

void GimbalTurret::BasicAxisTarget(float dt)
{
    if (!rotator) return;
    engine::Transform& r = rotator->GetTransform();
    const engine::Transform* socket = r.Parent() ? r.Parent() : &GetTransform();
    const engine::Vector3 fwd = socket->Forward(), up = socket->Up(), right = socket->Right();

    const engine::Vector3 p = engine::ProjectOnPlane(targetDirection, fwd);
    const float theta = (engine::SqrMagnitude(p) > 1e-12f ? engine::SignedAngle(p, up, -fwd) : 0.0f) + 180.0f;
    const float alpha = std::min(engine::Angle(targetDirection, fwd), MaxAlpha(theta));
    const engine::Vector3 f = engine::AngleAxis(theta, fwd) * (engine::AngleAxis(alpha, right) * fwd);
    const engine::Vector3 wantedUp = localUp ? up : GetTransform().Root()->Up();
    const engine::Quaternion wanted = engine::LookRotation(f, wantedUp);
    r.SetRotation(engine::RotateTowards(r.Rotation(), wanted, rotationSpeed * dt));
}

void GimbalTurret::InitializeFirstTime(VyrObject* vyrObj)
{
    Turret::InitializeFirstTime(vyrObj);
    averageAngle = MeanAlpha();
}

void GimbalTurret::DeclareFields(engine::FieldList& f)
{
    Turret::DeclareFields(f);
    f.Add("rotator", &GimbalTurret::rotator);
    f.Add("rotationSpeed", &GimbalTurret::rotationSpeed, engine::FieldRange::NonNegative(3600));
    f.Add("alphaConstrains", &GimbalTurret::alphaConstrains, engine::FieldRange::Between(0, 180));
    f.Add("animatedAlphaConstrains", &GimbalTurret::animatedAlphaConstrains, engine::FieldRange::Between(0, 180));
    f.Add("localUp", &GimbalTurret::localUp);
}

// ---- LensGimbal -----------------------------------------------------------------

void LensGimbal::SpecialAxisTarget(float dt)
{
    if (!lens) return;
    engine::Transform& l = lens->GetTransform();
    const engine::Vector3 p = engine::ProjectOnPlane(targetDirection, l.Forward());
    if (engine::SqrMagnitude(p) < 0.01f) return; // on the axis: any roll serves
    const engine::Vector3 local = l.Parent() ? l.Parent()->InverseTransformDirection(p) : p;
    const engine::Quaternion wanted = engine::LookRotation(defaultForward, -local);
    l.SetLocalRotation(engine::RotateTowards(l.LocalRotation(), wanted, lensRotationSpeed * dt));
}

void LensGimbal::SpecialAxisInput(float dt)
{
    if (!lens) return;
    lensAngle = TurretModulo360(lensAngle + dt * lensRotationSpeed * specialAxis);
    engine::Transform& l = lens->GetTransform();
    engine::Vector3 e = l.LocalEulerAngles();
    e.z = lensAngle;
    l.SetLocalEulerAngles(e);
}

void LensGimbal::InitializeFirstTime(VyrObject* vyrObj)
{
    GimbalTurret::InitializeFirstTime(vyrObj);
    if (lens) defaultForward = lens->GetTransform().LocalRotation() * engine::kForward;
}

void LensGimbal::DeclareFields(engine::FieldList& f)
{
    GimbalTurret::DeclareFields(f);
    f.Add("lens", &LensGimbal::lens);
    f.Add("lensRotationSpeed", &LensGimbal::lensRotationSpeed, engine::FieldRange::NonNegative(3600));
}

} // namespace vyr

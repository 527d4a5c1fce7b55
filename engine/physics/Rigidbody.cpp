#include "engine/physics/Rigidbody.h"

#include "engine/math/Rotation.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/RigidbodyImpl.h"
#include "engine/physics/internal/WorldImpl.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Debug.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

using physics::Finite;
using physics::ToBt;
using physics::ToQuat;
using physics::ToVec;

namespace {

constexpr float kMinMass = 1e-7f;

// Energy per unit mass ½v² below the threshold: speeds below sqrt(2E). The largest
// float gives an infinite speed, so the body always counts as slow.
float SleepSpeed(float energy)
{
    const double s = std::sqrt(2.0 * double(energy));
    return s < 3.0e38 ? float(s) : kInfinity;
}

} // namespace

Rigidbody::Rigidbody() : impl_(std::make_unique<Impl>(*this)) {}

Rigidbody::~Rigidbody() = default;

void Rigidbody::DeclareFields(FieldList& f)
{
    f.Add("mass", &Rigidbody::mass_, FieldRange::Positive(1e7));
    f.Add("drag", &Rigidbody::drag_, FieldRange::NonNegative(1000));
    f.Add("angularDrag", &Rigidbody::angularDrag_, FieldRange::NonNegative(1000));
    f.Add("useGravity", &Rigidbody::useGravity_);
    f.Add("isKinematic", &Rigidbody::isKinematic_);
    f.Add("sleepThreshold", &Rigidbody::sleepThreshold_, FieldRange::NonNegative(1000));
    f.Add("collisionDetection", &Rigidbody::collisionDetection_, FieldRange::Between(0, 1));
    f.Add("interpolation", &Rigidbody::interpolation_, FieldRange::Between(0, 2));
}

bool Rigidbody::Refuse(bool ok, const char* what) const
{
    if (!ok) impl_->Report(std::string("a non-finite ") + what);
    return ok;
}

void Rigidbody::ApplySettings()
{
    // Template values arrive checked for type only: bring them into range, and say so.
    auto fix = [this](bool bad, const char* field, const char* fallback) {
        if (bad) Debug::LogError(std::string("Rigidbody field ") + field + " is out of range; using " + fallback, Name());
        return bad;
    };
    if (fix(!(mass_ >= kMinMass) || !std::isfinite(mass_), "mass", "1 kg")) mass_ = 1.0f;
    if (fix(!(drag_ >= 0.0f) || !std::isfinite(drag_), "drag", "0")) drag_ = 0.0f;
    if (fix(!(angularDrag_ >= 0.0f) || !std::isfinite(angularDrag_), "angularDrag", "0")) angularDrag_ = 0.0f;
    if (fix(!(sleepThreshold_ >= 0.0f), "sleepThreshold", "0.005")) sleepThreshold_ = 0.005f;
    if (fix(int(collisionDetection_) < 0 || int(collisionDetection_) > 1, "collisionDetection", "0 (discrete)"))
        collisionDetection_ = CollisionDetection::Discrete;
    if (fix(int(interpolation_) < 0 || int(interpolation_) > 2, "interpolation", "0 (none)"))
        interpolation_ = Interpolation::None;

    btRigidBody& b = *impl_->body;
    // Bullet keeps (1 - d)^dt of the velocity per step: d = 1 - e^-drag gives e^(-drag·dt).
    b.setDamping(1.0f - std::exp(-drag_), 1.0f - std::exp(-angularDrag_));
    b.setSleepingThresholds(SleepSpeed(sleepThreshold_), SleepSpeed(sleepThreshold_));
    if (useGravity_) {
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(ToBt(Physics::Gravity()));
    } else {
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
    impl_->PushMassProperties();
    impl_->UpdateContinuousDetection();
}

// --- lifecycle ------------------------------------------------------------

void Rigidbody::Awake() { ApplySettings(); }

void Rigidbody::OnEnable()
{
    if (PhysicsWorld* w = PhysicsWorld::Of(GetScene())) w->Internal().AddBody(*this);
}

void Rigidbody::OnDisable()
{
    if (impl_->world) impl_->world->Internal().RemoveBody(*this);
}

void Rigidbody::OnDestroy()
{
    if (PhysicsWorld* w = PhysicsWorld::Of(GetScene())) w->Internal().contacts.Forget(*this);
}

void Rigidbody::OnTransformParentChanged() { impl_->versionValid = false; }

void Rigidbody::OnLayerChanged()
{
    impl_->groupDirty = true;
    if (impl_->world) impl_->world->Internal().RefreshBodyFilter(*this);
}

// --- mass properties ------------------------------------------------------

float Rigidbody::Mass() const { return mass_; }

void Rigidbody::SetMass(float kg)
{
    if (!Refuse(std::isfinite(kg), "mass")) return;
    mass_ = std::max(kg, kMinMass);
    if (!impl_->inertiaSet) impl_->massDirty = true; // automatic inertia scales with the mass
    impl_->PushMassProperties();
}

Vector3 Rigidbody::CenterOfMass() const
{
    if (!impl_->comSet && impl_->massDirty) impl_->UpdateMassProperties();
    return impl_->com;
}

void Rigidbody::SetCenterOfMass(const Vector3& local)
{
    if (!Refuse(Finite(local), "centre of mass")) return;
    impl_->comSet = true;
    impl_->MoveCenterOfMass(local);
    if (!impl_->inertiaSet) impl_->massDirty = true;
}

void Rigidbody::ResetCenterOfMass()
{
    impl_->comSet = false;
    impl_->UpdateMassProperties();
}

Vector3 Rigidbody::InertiaTensor() const
{
    if (!impl_->inertiaSet && impl_->massDirty) impl_->UpdateMassProperties();
    return impl_->inertia;
}

void Rigidbody::SetInertiaTensor(const Vector3& principal)
{
    if (!Refuse(Finite(principal), "inertia tensor")) return;
    impl_->inertiaSet = true;
    impl_->inertia = glm::abs(principal);
    impl_->PushMassProperties();
}

void Rigidbody::ResetInertiaTensor()
{
    impl_->inertiaSet = false;
    impl_->UpdateMassProperties();
}

Vector3 Rigidbody::WorldCenterOfMass() const
{
    if (!impl_->world) {
        const Transform& t = GetTransform();
        return t.Position() + t.Rotation() * CenterOfMass();
    }
    return ToVec(impl_->body->getCenterOfMassPosition());
}

// --- motion ---------------------------------------------------------------

Vector3 Rigidbody::Velocity() const { return ToVec(impl_->body->getLinearVelocity()); }

void Rigidbody::SetVelocity(const Vector3& v)
{
    if (!Refuse(Finite(v), "velocity")) return;
    impl_->body->setLinearVelocity(ToBt(v));
    if (v != Vector3(0.0f)) impl_->body->activate();
}

Vector3 Rigidbody::AngularVelocity() const { return ToVec(impl_->body->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(const Vector3& w)
{
    if (!Refuse(Finite(w), "angular velocity")) return;
    impl_->body->setAngularVelocity(ToBt(w));
    if (w != Vector3(0.0f)) impl_->body->activate();
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const
{
    if (!Finite(worldPoint)) return Velocity();
    const btRigidBody& b = *impl_->body;
    const btVector3 r = ToBt(worldPoint) - ToBt(WorldCenterOfMass());
    return ToVec(b.getLinearVelocity() + b.getAngularVelocity().cross(r));
}

Vector3 Rigidbody::Position() const
{
    if (!impl_->world) return GetTransform().Position();
    return ToVec(impl_->ObjectTransform().getOrigin());
}

Quaternion Rigidbody::Rotation() const
{
    if (!impl_->world) return GetTransform().Rotation();
    return ToQuat(impl_->body->getCenterOfMassTransform().getRotation());
}

void Rigidbody::MovePosition(const Vector3& p)
{
    if (!Refuse(Finite(p), "position")) return;
    Impl& in = *impl_;
    if (in.world && isKinematic_) {
        if (!in.hasTarget) in.targetRotation = Rotation();
        in.hasTarget = true;
        in.targetPosition = p;
        return;
    }
    GetTransform().SetPosition(p);
    if (in.world) {
        in.PullFromTransform();
        in.world->Internal().world->updateSingleAabb(in.body.get());
    }
}

void Rigidbody::MoveRotation(const Quaternion& q)
{
    if (!Refuse(Finite(q) && glm::length(q) > 1e-6f, "rotation")) return;
    Impl& in = *impl_;
    const Quaternion r = glm::normalize(q);
    if (in.world && isKinematic_) {
        if (!in.hasTarget) in.targetPosition = Position();
        in.hasTarget = true;
        in.targetRotation = r;
        return;
    }
    GetTransform().SetRotation(r);
    if (in.world) {
        in.PullFromTransform();
        in.world->Internal().world->updateSingleAabb(in.body.get());
    }
}

// --- forces ---------------------------------------------------------------

void Rigidbody::AddForce(const Vector3& force, ForceMode mode)
{
    if (!Refuse(Finite(force), "force")) return;
    if (isKinematic_ || force == Vector3(0.0f)) return;
    btRigidBody& b = *impl_->body;
    switch (mode) {
    case ForceMode::Force: b.applyCentralForce(ToBt(force)); break;
    case ForceMode::Acceleration: b.applyCentralForce(ToBt(force * mass_)); break;
    case ForceMode::Impulse: b.applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange: b.setLinearVelocity(b.getLinearVelocity() + ToBt(force)); break;
    }
    b.activate();
}

void Rigidbody::AddRelativeForce(const Vector3& localForce, ForceMode mode)
{
    if (!Refuse(Finite(localForce), "force")) return;
    AddForce(Rotation() * localForce, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode)
{
    if (!Refuse(Finite(force) && Finite(worldPoint), "force or force position")) return;
    if (isKinematic_ || force == Vector3(0.0f)) return;
    btRigidBody& b = *impl_->body;
    const btVector3 r = ToBt(worldPoint) - b.getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force: b.applyForce(ToBt(force), r); break;
    case ForceMode::Acceleration: b.applyForce(ToBt(force * mass_), r); break;
    case ForceMode::Impulse: b.applyImpulse(ToBt(force), r); break;
    case ForceMode::VelocityChange: b.applyImpulse(ToBt(force * mass_), r); break;
    }
    b.activate();
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode)
{
    if (!Refuse(Finite(torque), "torque")) return;
    if (isKinematic_ || torque == Vector3(0.0f)) return;
    btRigidBody& b = *impl_->body;
    // Modes that ignore mass act through the inertia: torque = I·alpha in body axes.
    auto throughInertia = [&](const Vector3& alpha) {
        const btMatrix3x3& r = b.getCenterOfMassTransform().getBasis();
        const btVector3 local = r.transpose() * ToBt(alpha);
        const Vector3& i = impl_->inertia;
        return r * btVector3(local.x() * i.x, local.y() * i.y, local.z() * i.z);
    };
    switch (mode) {
    case ForceMode::Force: b.applyTorque(ToBt(torque)); break;
    case ForceMode::Acceleration: b.applyTorque(throughInertia(torque)); break;
    case ForceMode::Impulse: b.applyTorqueImpulse(ToBt(torque)); break;
    case ForceMode::VelocityChange: b.setAngularVelocity(b.getAngularVelocity() + ToBt(torque)); break;
    }
    b.activate();
}

void Rigidbody::AddRelativeTorque(const Vector3& localTorque, ForceMode mode)
{
    if (!Refuse(Finite(localTorque), "torque")) return;
    AddTorque(Rotation() * localTorque, mode);
}

// --- settings -------------------------------------------------------------

float Rigidbody::Drag() const { return drag_; }

void Rigidbody::SetDrag(float linearDrag)
{
    if (!Refuse(std::isfinite(linearDrag), "drag")) return;
    drag_ = std::max(linearDrag, 0.0f);
    impl_->body->setDamping(1.0f - std::exp(-drag_), 1.0f - std::exp(-angularDrag_));
}

float Rigidbody::AngularDrag() const { return angularDrag_; }

void Rigidbody::SetAngularDrag(float angularDrag)
{
    if (!Refuse(std::isfinite(angularDrag), "angular drag")) return;
    angularDrag_ = std::max(angularDrag, 0.0f);
    impl_->body->setDamping(1.0f - std::exp(-drag_), 1.0f - std::exp(-angularDrag_));
}

bool Rigidbody::IsKinematic() const { return isKinematic_; }

void Rigidbody::SetKinematic(bool kinematic)
{
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    Impl& in = *impl_;
    in.hasTarget = false;
    if (!in.world) {
        ApplySettings();
        return;
    }
    // Bullet keeps static, kinematic and dynamic bodies in different lists and
    // filters their pairs by kind: take the body out and put it back.
    btDiscreteDynamicsWorld& w = *in.world->Internal().world;
    w.removeRigidBody(in.body.get());
    ApplySettings();
    w.addRigidBody(in.body.get(), in.group, in.mask);
    if (!kinematic) in.body->activate(true);
}

bool Rigidbody::UseGravity() const { return useGravity_; }

void Rigidbody::SetUseGravity(bool useGravity)
{
    if (useGravity == useGravity_) return;
    useGravity_ = useGravity;
    ApplySettings();
    impl_->body->activate();
}

float Rigidbody::SleepThreshold() const { return sleepThreshold_; }

void Rigidbody::SetSleepThreshold(float threshold)
{
    if (!Refuse(!std::isnan(threshold), "sleep threshold")) return;
    sleepThreshold_ = std::max(threshold, 0.0f);
    impl_->body->setSleepingThresholds(SleepSpeed(sleepThreshold_), SleepSpeed(sleepThreshold_));
}

bool Rigidbody::IsSleeping() const { return impl_->body->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::WakeUp()
{
    if (!isKinematic_) impl_->body->activate(true);
}

CollisionDetection Rigidbody::GetCollisionDetection() const { return collisionDetection_; }

void Rigidbody::SetCollisionDetection(CollisionDetection mode)
{
    collisionDetection_ = mode;
    impl_->UpdateContinuousDetection();
}

Interpolation Rigidbody::GetInterpolation() const { return interpolation_; }

void Rigidbody::SetInterpolation(Interpolation mode) { interpolation_ = mode; }

Rigidbody::Pose Rigidbody::DrawPose(float secondsSinceStep) const
{
    const Impl& in = *impl_;
    if (!in.world) return {GetTransform().Position(), GetTransform().Rotation()};
    const float t = std::isfinite(secondsSinceStep) ? std::max(secondsSinceStep, 0.0f) : 0.0f;
    switch (interpolation_) {
    case Interpolation::None: break;
    case Interpolation::Interpolate: {
        const float a = std::clamp(t / std::max(in.lastDt, 1e-6f), 0.0f, 1.0f);
        return {glm::mix(in.previous.position, in.current.position, a), Slerp(in.previous.rotation, in.current.rotation, a)};
    }
    case Interpolation::Extrapolate: {
        if (in.body->getActivationState() == ISLAND_SLEEPING) break;
        const Vector3 v = GetPointVelocity(in.current.position);
        const Vector3 w = AngularVelocity();
        const float speed = glm::length(w);
        const Quaternion turn = speed > 1e-9f ? glm::angleAxis(speed * t, w / speed) : Quaternion(1, 0, 0, 0);
        return {in.current.position + v * t, glm::normalize(turn * in.current.rotation)};
    }
    }
    return in.current;
}

} // namespace engine

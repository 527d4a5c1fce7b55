#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/ColliderState.h"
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
using physics::ToVec;

namespace {
// Ids in creation order: a mission that builds its scene in the same order gets the
// same ids, and with them the same order of contact reports.
uint64_t nextColliderId = 0;
} // namespace

// --- state ----------------------------------------------------------------

btTransform Collider::State::WorldShapePose() const
{
    const Transform& t = owner.GetTransform();
    const Quaternion q = t.Rotation();
    const Vector3 p = t.Position() + q * (owner.center_ * t.LossyScale() + offset);
    return physics::ToBt(p, q);
}

btTransform Collider::State::PoseInBodyObject(const Rigidbody& rb) const
{
    const Transform& bt = rb.GetTransform();
    const btTransform bodyObject = physics::ToBt(bt.Position(), bt.Rotation());
    return bodyObject.inverseTimes(WorldShapePose());
}

unsigned Collider::State::PathVersion(const Rigidbody& rb) const
{
    const Transform* stop = &rb.GetTransform();
    unsigned sum = 0;
    for (const Transform* t = &owner.GetTransform(); t && t != stop; t = t->Parent()) sum += t->LocalVersion();
    return sum;
}

bool Collider::State::EnsureShape()
{
    if (built) return true;
    if (refused) return false;
    const Vector3 scale = glm::abs(owner.GetTransform().LossyScale());
    Shape s = owner.BuildShape(scale);
    if (!s.shape) {
        refused = true;
        return false;
    }
    shape = std::move(s.shape);
    shape->setUserPointer(&owner);
    volume = std::isfinite(s.volume) ? std::max(s.volume, 0.0f) : 0.0f;
    centroid = Finite(s.centroid) ? s.centroid : Vector3(0.0f);
    offset = Finite(s.offset) ? s.offset : Vector3(0.0f);
    built = true;
    return true;
}

void Collider::State::DropShape()
{
    if (object) object->setCollisionShape(nullptr);
    shape.reset();
    built = false;
    refused = false;
    refusal.clear();
    reported = false;
    offset = Vector3(0.0f);
}

// --- collider -------------------------------------------------------------

Collider::Collider() : state_(std::make_unique<State>(*this)), id_(++nextColliderId) {}

Collider::~Collider() = default;

void Collider::DeclareFields(FieldList& f)
{
    f.Add("isTrigger", &Collider::isTrigger_);
    f.Add("material", &Collider::material_);
    f.Add("center", &Collider::center_, FieldRange::Signed(1000));
}

void Collider::SetTrigger(bool trigger)
{
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    SettingsChanged(); // a trigger lives as a follower, a solid as part of its body
}

void Collider::SetMaterial(const PhysicsMaterial& material)
{
    material_ = material;
    if (!std::isfinite(material_.friction) || material_.friction < 0.0f) material_.friction = 0.0f;
    if (!std::isfinite(material_.bounciness)) material_.bounciness = 0.0f;
    material_.bounciness = std::clamp(material_.bounciness, 0.0f, 1.0f);
}

void Collider::SetCenter(const Vector3& center)
{
    if (!Finite(center)) {
        ReportBadSettings("collider refused a non-finite center");
        return;
    }
    center_ = center;
    SettingsChanged();
}

Rigidbody* Collider::AttachedRigidbody() const
{
    if (state_->mode != State::Mode::Off) return state_->body;
    Rigidbody* rb = Object().GetComponentInParent<Rigidbody>();
    return rb && rb->IsActiveAndEnabled() ? rb : nullptr;
}

bool Collider::InWorld() const
{
    return state_->mode == State::Mode::Child || state_->mode == State::Mode::Follower;
}

bool Collider::GetBounds(Vector3& min, Vector3& max) const
{
    btVector3 lo, hi;
    switch (state_->mode) {
    case State::Mode::Child: {
        const Rigidbody::Impl& in = state_->body->Internal();
        const btTransform x =
            in.body->getCenterOfMassTransform() * in.compound->getChildTransform(state_->listIndex);
        state_->shape->getAabb(x, lo, hi);
        break;
    }
    case State::Mode::Follower: state_->shape->getAabb(state_->object->getWorldTransform(), lo, hi); break;
    default: return false;
    }
    min = ToVec(lo);
    max = ToVec(hi);
    return true;
}

void Collider::OnEnable()
{
    if (PhysicsWorld* w = PhysicsWorld::Of(GetScene())) w->Internal().AddCollider(*this);
}

void Collider::OnDisable()
{
    if (state_->world) state_->world->Internal().RemoveCollider(*this);
}

void Collider::OnDestroy()
{
    if (PhysicsWorld* w = PhysicsWorld::Of(GetScene())) w->Internal().Forget(*this);
}

void Collider::OnTransformParentChanged()
{
    // The nearest body may have changed (a part torn off onto a new debris body).
    if (state_->world) state_->world->Internal().Readd(*this);
}

void Collider::OnLayerChanged()
{
    switch (state_->mode) {
    case State::Mode::Child: state_->world->Internal().RefreshBodyFilter(*state_->body); break;
    case State::Mode::Follower: state_->world->Internal().Readd(*this); break;
    default: break;
    }
}

void Collider::TakeOut()
{
    if (state_->world) state_->world->Internal().RemoveCollider(*this);
    state_->DropShape();
}

void Collider::SettingsChanged()
{
    TakeOut();
    if (!IsActiveAndEnabled()) return;
    if (PhysicsWorld* w = PhysicsWorld::Of(GetScene())) w->Internal().AddCollider(*this);
}

Collider::Shape Collider::Refuse(const std::string& text)
{
    if (state_->refusal.empty()) state_->refusal = text;
    return {};
}

void Collider::ReportBadSettings(const std::string& text) const
{
    if (state_->reported) return;
    state_->reported = true;
    Debug::LogError(text, Name());
}

} // namespace engine

#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/internal/ColliderState.h"
#include "engine/physics/internal/RigidbodyImpl.h"
#include "engine/physics/internal/WorldImpl.h"
#include "engine/scene/Debug.h"
#include "engine/scene/Profiler.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace engine {

using physics::Finite;
using physics::ToBt;
using physics::ToQuat;
using physics::ToVec;

namespace {

// The worlds by scene; a handful at most, looked up when components register.
std::vector<std::pair<const Scene*, PhysicsWorld*>>& Worlds()
{
    static std::vector<std::pair<const Scene*, PhysicsWorld*>> worlds;
    return worlds;
}

template <typename T>
void SwapRemove(std::vector<T*>& list, T* item)
{
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}

// Colliders in a body's hierarchy that are in this world, in hierarchy order.
std::vector<Collider*> RegisteredBelow(SceneObject& object, const PhysicsWorld& world)
{
    std::vector<Collider*> out;
    for (Collider* c : object.GetComponentsInChildren<Collider>())
        if (c->Internal().world == &world) out.push_back(c);
    return out;
}

} // namespace

// --- the world ------------------------------------------------------------

PhysicsWorld::Impl::Impl(PhysicsWorld& self, Scene& scene) : self(self), scene(scene)
{
    physics::InstallBulletHooks();
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    // Convex shapes against convex shapes and terrain triangles find several contact
    // points per pair (a few perturbed queries while the manifold holds fewer than
    // three), so a box landing flat on terrain stays flat instead of tipping on one point.
    configuration->setConvexConvexMultipointIterations(3, 3);
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      configuration.get());
    // Static colliders move only when we move them (and then update their bounds).
    world->setForceUpdateAllAabbs(false);
    world->getPairCache()->setOverlapFilterCallback(&filter);
    gravity = Physics::Gravity();
    world->setGravity(ToBt(gravity));
    layerVersion = Physics::LayerTableVersion();

    querySphere = std::make_unique<btSphereShape>(1.0f);
    queryBox = std::make_unique<btBoxShape>(btVector3(1, 1, 1));
    queryBox->setMargin(0.0f); // exact box; its size comes from the local scaling
    queryObject = std::make_unique<btCollisionObject>();
}

PhysicsWorld::Impl::~Impl() = default;

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>(*this, scene))
{
    for (const auto& [s, w] : Worlds())
        if (s == &scene) {
            Debug::LogError("scene \"" + scene.Name() + "\" already has a PhysicsWorld: this one stays unused");
            return;
        }
    Worlds().emplace_back(&scene, this);
    scene.AddSystem(this);
    // Take in what the scene already holds: bodies first, so colliders find them.
    for (Rigidbody* rb : scene.FindObjectsOfType<Rigidbody>())
        if (rb->IsActiveAndEnabled()) impl_->AddBody(*rb);
    for (Collider* c : scene.FindObjectsOfType<Collider>())
        if (c->IsActiveAndEnabled()) impl_->AddCollider(*c);
}

PhysicsWorld::~PhysicsWorld()
{
    auto& worlds = Worlds();
    auto it = std::find_if(worlds.begin(), worlds.end(), [this](const auto& e) { return e.second == this; });
    if (it == worlds.end()) return; // never registered
    worlds.erase(it);
    impl_->scene.RemoveSystem(this);
    // Let go of every component: they keep their settings for a later world.
    Impl& w = *impl_;
    while (!w.wheels.empty()) w.RemoveCollider(*w.wheels.back());
    while (!w.followers.empty()) w.RemoveCollider(*w.followers.back());
    for (Rigidbody* rb : w.bodies) {
        Rigidbody::Impl& in = rb->Internal();
        while (!in.children.empty()) w.RemoveChild(*rb, *in.children.back());
        w.world->removeRigidBody(in.body.get());
        in.world = nullptr;
        in.worldIndex = -1;
    }
    w.bodies.clear();
    w.contacts.Clear();
}

PhysicsWorld* PhysicsWorld::Of(const Scene& scene)
{
    for (const auto& [s, w] : Worlds())
        if (s == &scene) return w;
    return nullptr;
}

Scene& PhysicsWorld::GetScene() const { return impl_->scene; }

int PhysicsWorld::BodyCount() const { return int(impl_->bodies.size()); }
int PhysicsWorld::ColliderCount() const { return impl_->childCount + int(impl_->followers.size()); }
double PhysicsWorld::LastBulletStepSeconds() const { return impl_->lastBulletSeconds; }

void PhysicsWorld::SyncTransforms() { impl_->Sync(); }

void PhysicsWorld::ShiftOrigin(const Vector3& offset)
{
    Impl& w = *impl_;
    for (Rigidbody* rb : w.bodies) {
        Rigidbody::Impl& in = rb->Internal();
        const Transform& t = rb->GetTransform();
        if (in.versionValid && t.Version() == in.transformVersion) continue;
        // The teleport resets the history and drops a pending move: both move with the scene.
        const Rigidbody::Pose previous{in.previous.position - offset, in.previous.rotation};
        const bool hadTarget = in.hasTarget;
        const Vector3 target = in.targetPosition - offset;
        w.SyncBody(*rb);
        in.previous = previous;
        if (hadTarget) {
            in.hasTarget = true;
            in.targetPosition = target;
        }
    }
    w.Sync();
}

void PhysicsWorld::Simulate(float dt)
{
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    Impl& w = *impl_;
    {
        VYR_PROFILE_SCOPE("physics: transforms in");
        w.Sync();
    }
    for (Rigidbody* rb : w.bodies) {
        Rigidbody::Impl& in = rb->Internal();
        in.preLinear = in.body->getLinearVelocity();
        in.preAngular = in.body->getAngularVelocity();
        in.preTransform = in.body->getCenterOfMassTransform();
        in.lastDt = dt;
        if (in.hasTarget) {
            // Only the world transform: Bullet derives the kinematic velocity from the move.
            in.body->setWorldTransform(in.BodyTransformFor(in.targetPosition, in.targetRotation));
        }
    }
    {
        VYR_PROFILE_SCOPE("physics: wheel contacts");
        w.StepWheels(dt);
    }
    {
        VYR_PROFILE_SCOPE("physics: Bullet step");
        const auto t0 = std::chrono::steady_clock::now();
        w.world->stepSimulation(dt, 0, dt);
        w.lastBulletSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    {
        VYR_PROFILE_SCOPE("physics: poses out and contacts");
        w.WriteBack(dt);
        w.contacts.Collect(*w.dispatcher);
    }
}

void PhysicsWorld::DispatchContacts() { impl_->contacts.Dispatch(); }

void PhysicsWorld::OnObjectDestroyed(SceneObject&)
{
    // Components leave in their own OnDisable / OnDestroy; nothing is keyed by object.
}

// --- registration ---------------------------------------------------------

Rigidbody* PhysicsWorld::Impl::BodyFor(const Collider& c) const
{
    Rigidbody* rb = c.Object().GetComponentInParent<Rigidbody>();
    return (rb && rb->Internal().world == &self) ? rb : nullptr;
}

void PhysicsWorld::Impl::AddBody(Rigidbody& rb)
{
    Rigidbody::Impl& in = rb.Internal();
    if (in.world) return;
    in.ApplyOwnerSettings();
    in.PullFromTransform();
    in.world = &self;
    in.worldIndex = int(bodies.size());
    bodies.push_back(&rb);
    RefreshBodyFilter(rb);
    world->addRigidBody(in.body.get(), in.group, in.mask);
    // Colliders below that were static or belonged to an outer body move to this one.
    for (Collider* c : RegisteredBelow(rb.Object(), self))
        if (c->Internal().body != &rb && BodyFor(*c) == &rb) Readd(*c);
}

void PhysicsWorld::Impl::RemoveBody(Rigidbody& rb)
{
    Rigidbody::Impl& in = rb.Internal();
    if (in.world != &self) return;
    std::vector<Collider*> attached(in.children.begin(), in.children.end());
    attached.insert(attached.end(), in.followers.begin(), in.followers.end());
    attached.insert(attached.end(), in.wheels.begin(), in.wheels.end());
    for (Collider* c : attached) RemoveCollider(*c);
    WakeTouching(*in.body);
    world->removeRigidBody(in.body.get());
    const int i = in.worldIndex;
    bodies[size_t(i)] = bodies.back();
    bodies[size_t(i)]->Internal().worldIndex = i;
    bodies.pop_back();
    in.world = nullptr;
    in.worldIndex = -1;
    in.versionValid = false;
    // They fall to the next body up, or become static (unless the whole object is
    // going inactive, when they are about to leave too).
    for (Collider* c : attached)
        if (c->IsActiveAndEnabled() && c->Object().ActiveInHierarchy()) AddCollider(*c);
}

void PhysicsWorld::Impl::AddCollider(Collider& c)
{
    Collider::State& s = c.Internal();
    if (s.mode != Collider::State::Mode::Off) return;
    Rigidbody* rb = BodyFor(c);
    if (!c.HasShape()) {
        s.mode = Collider::State::Mode::Wheel;
        s.world = &self;
        s.body = rb;
        s.listIndex = int(wheels.size());
        wheels.push_back(static_cast<WheelCollider*>(&c));
        if (rb) rb->Internal().wheels.push_back(static_cast<WheelCollider*>(&c));
        return;
    }
    if (!s.EnsureShape()) {
        // Reported at the next step unless the settings are fixed by then.
        if (std::find(refused.begin(), refused.end(), &c) == refused.end()) refused.push_back(&c);
        return;
    }
    if (rb && !c.IsTrigger() && !c.IsConcave()) {
        AddChild(*rb, c);
        return;
    }
    if (rb && !c.IsTrigger() && c.IsConcave() && rb->Internal().Dynamic() && !s.reported) {
        s.reported = true;
        Debug::LogWarning("concave collider below a moving Rigidbody follows its transform but does not push the "
                          "body; make it convex",
                          c.Name());
    }
    AddFollower(c, rb);
}

void PhysicsWorld::Impl::RemoveCollider(Collider& c)
{
    Collider::State& s = c.Internal();
    switch (s.mode) {
    case Collider::State::Mode::Off: return;
    case Collider::State::Mode::Child: RemoveChild(*s.body, c); return;
    case Collider::State::Mode::Follower: RemoveFollower(c); return;
    case Collider::State::Mode::Wheel: {
        auto* wheel = static_cast<WheelCollider*>(&c);
        const int i = s.listIndex;
        wheels[size_t(i)] = wheels.back();
        wheels[size_t(i)]->Internal().listIndex = i;
        wheels.pop_back();
        if (s.body) SwapRemove(s.body->Internal().wheels, wheel);
        break;
    }
    }
    s.mode = Collider::State::Mode::Off;
    s.world = nullptr;
    s.body = nullptr;
    s.listIndex = -1;
}

void PhysicsWorld::Impl::Readd(Collider& c)
{
    RemoveCollider(c);
    if (c.IsActiveAndEnabled()) AddCollider(c);
}

void PhysicsWorld::Impl::AddChild(Rigidbody& rb, Collider& c)
{
    Rigidbody::Impl& in = rb.Internal();
    Collider::State& s = c.Internal();
    s.poseInBody = s.PoseInBodyObject(rb);
    in.compound->addChildShape(in.ChildTransform(s.poseInBody), s.shape.get());
    s.listIndex = int(in.children.size());
    in.children.push_back(&c);
    s.mode = Collider::State::Mode::Child;
    s.world = &self;
    s.body = &rb;
    s.transformVersion = c.GetTransform().Version();
    s.pathVersion = s.PathVersion(rb);
    s.bodyScale = rb.GetTransform().LossyScale();
    s.versionValid = true;
    ++childCount;
    in.CompoundChanged();
}

void PhysicsWorld::Impl::RemoveChild(Rigidbody& rb, Collider& c)
{
    Rigidbody::Impl& in = rb.Internal();
    Collider::State& s = c.Internal();
    const int i = s.listIndex;
    // Bullet moves the last child into the hole; the list follows it.
    in.compound->removeChildShapeByIndex(i);
    in.compound->recalculateLocalAabb();
    in.children[size_t(i)] = in.children.back();
    in.children[size_t(i)]->Internal().listIndex = i;
    in.children.pop_back();
    --childCount;
    s.mode = Collider::State::Mode::Off;
    s.world = nullptr;
    s.body = nullptr;
    s.listIndex = -1;
    in.CompoundChanged();
}

void PhysicsWorld::Impl::AddFollower(Collider& c, Rigidbody* rb)
{
    Collider::State& s = c.Internal();
    if (!s.object) s.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *s.object;
    o.setCollisionShape(s.shape.get());
    s.tag.kind = physics::ObjectTag::Kind::Follower;
    s.tag.body = rb;
    s.tag.collider = &c;
    o.setUserPointer(&s.tag);
    const bool trigger = c.IsTrigger();
    o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                        (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE
                                 : btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK));
    const btTransform pose = s.WorldShapePose();
    o.setWorldTransform(pose);
    o.setInterpolationWorldTransform(pose);
    // Solid statics sleep (their bounds change only when we move them); triggers stay
    // awake so that they meet sleeping and static colliders too.
    o.forceActivationState(trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    const int layer = c.Object().Layer();
    world->addCollisionObject(&o, int(Layers::Bit(layer)), int(Physics::CollisionMask(layer)));
    s.mode = Collider::State::Mode::Follower;
    s.world = &self;
    s.body = rb;
    s.listIndex = int(followers.size());
    followers.push_back(&c);
    if (rb) rb->Internal().followers.push_back(&c);
    s.transformVersion = c.GetTransform().Version();
    s.versionValid = true;
}

void PhysicsWorld::Impl::RemoveFollower(Collider& c)
{
    Collider::State& s = c.Internal();
    if (!c.IsTrigger()) WakeTouching(*s.object);
    world->removeCollisionObject(s.object.get());
    const int i = s.listIndex;
    followers[size_t(i)] = followers.back();
    followers[size_t(i)]->Internal().listIndex = i;
    followers.pop_back();
    if (s.body) SwapRemove(s.body->Internal().followers, &c);
    s.mode = Collider::State::Mode::Off;
    s.world = nullptr;
    s.body = nullptr;
    s.listIndex = -1;
}

void PhysicsWorld::Impl::RefreshBodyFilter(Rigidbody& rb)
{
    Rigidbody::Impl& in = rb.Internal();
    in.groupDirty = false;
    LayerMask group = 0, mask = 0;
    for (const Collider* c : in.children) {
        const int layer = c->Object().Layer();
        group |= Layers::Bit(layer);
        mask |= Physics::CollisionMask(layer);
    }
    // A body with every collider off (an aircraft alone in the sky) has nothing to
    // touch: no group, no pairs, no narrow phase. The first collider on re-adds it.
    if (int(group) == in.group && int(mask) == in.mask) return;
    in.group = int(group);
    in.mask = int(mask);
    // The broadphase looks for new pairs only when a proxy is created or moved far:
    // re-adding the body makes the new filter find them.
    if (in.world == &self && in.body->getBroadphaseHandle()) {
        world->removeRigidBody(in.body.get());
        world->addRigidBody(in.body.get(), in.group, in.mask);
    }
}

void PhysicsWorld::Impl::WakeTouching(btCollisionObject& leaving)
{
    const int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* other = m->getBody0() == &leaving ? m->getBody1()
                                         : m->getBody1() == &leaving ? m->getBody0()
                                                                     : nullptr;
        if (other) other->activate();
    }
}

// --- the step -------------------------------------------------------------

void PhysicsWorld::Impl::Forget(Collider& c)
{
    contacts.Forget(c);
    std::erase(refused, &c);
}

void PhysicsWorld::Impl::ReportRefused()
{
    for (Collider* c : refused) {
        Collider::State& s = c->Internal();
        if (!s.refused || s.reported || s.refusal.empty()) continue;
        s.reported = true;
        Debug::LogError(s.refusal, c->Name());
    }
    refused.clear();
}

void PhysicsWorld::Impl::Sync()
{
    if (!refused.empty()) ReportRefused();
    if (Physics::LayerTableVersion() != layerVersion) RefreshFilters();
    const Vector3 g = Physics::Gravity();
    if (g != gravity) {
        gravity = g;
        world->setGravity(ToBt(g));
    }
    for (size_t i = 0; i < bodies.size(); ++i) SyncBody(*bodies[i]);
    for (size_t i = 0; i < followers.size(); ++i) SyncFollower(*followers[i]);
}

void PhysicsWorld::Impl::SyncBody(Rigidbody& rb)
{
    Rigidbody::Impl& in = rb.Internal();
    if (in.massDirty) in.UpdateMassProperties();
    if (in.groupDirty) RefreshBodyFilter(rb);

    Transform& t = rb.GetTransform();
    if (!in.versionValid || t.Version() != in.transformVersion) {
        const Vector3 p = t.Position();
        const Quaternion q = t.Rotation();
        if (Finite(p) && Finite(q)) {
            in.PullFromTransform();
            world->updateSingleAabb(in.body.get());
        } else {
            in.Report("a non-finite position or rotation of its transform");
            const btTransform o = in.ObjectTransform();
            t.SetPositionAndRotation(ToVec(o.getOrigin()), ToQuat(o.getRotation()));
        }
        in.transformVersion = t.Version();
        in.versionValid = true;
    }

    // Colliders that moved within the body (animated parts) move in the compound.
    bool moved = false;
    for (size_t i = 0; i < in.children.size(); ++i) {
        Collider& c = *in.children[i];
        Collider::State& s = c.Internal();
        const Transform& ct = c.GetTransform();
        if (&ct == &t) continue;
        // Only a local move between the collider and the body moves it in the compound; the
        // whole body moving every step does not, and recomputing the pose through world
        // space would only add rounding noise (float ulps far from the origin).
        const unsigned v = s.PathVersion(rb);
        const Vector3 scale = t.LossyScale();
        if (s.versionValid && v == s.pathVersion && scale == s.bodyScale) continue;
        s.pathVersion = v;
        s.bodyScale = scale;
        s.versionValid = true;
        const btTransform pose = s.PoseInBodyObject(rb);
        if (!Finite(pose)) continue;
        const btScalar dp = (pose.getOrigin() - s.poseInBody.getOrigin()).length2();
        const btScalar dq = btFabs(pose.getRotation().dot(s.poseInBody.getRotation()));
        if (dp < 1e-10f && dq > 1.0f - 1e-7f) continue;
        s.poseInBody = pose;
        in.compound->updateChildTransform(int(i), in.ChildTransform(pose), false);
        moved = true;
    }
    if (moved) {
        in.compound->recalculateLocalAabb();
        in.CompoundChanged();
    }
}

void PhysicsWorld::Impl::SyncFollower(Collider& c)
{
    Collider::State& s = c.Internal();
    const unsigned v = c.GetTransform().Version();
    if (s.versionValid && v == s.transformVersion) return;
    s.transformVersion = v;
    s.versionValid = true;
    const btTransform pose = s.WorldShapePose();
    if (!Finite(pose)) {
        if (!s.reported) {
            s.reported = true;
            Debug::LogError("collider refused a non-finite position or rotation of its transform; it stays where it was",
                            c.Name());
        }
        return;
    }
    s.object->setWorldTransform(pose);
    s.object->setInterpolationWorldTransform(pose);
    world->updateSingleAabb(s.object.get());
}

void PhysicsWorld::Impl::RefreshFilters()
{
    layerVersion = Physics::LayerTableVersion();
    // Re-adding every object drops the pairs the new table forbids and lets the
    // broadphase find the ones it now allows. The table changes at start-up, not in play.
    for (Rigidbody* rb : bodies) {
        Rigidbody::Impl& in = rb->Internal();
        in.group = 0;
        in.mask = 0;
        RefreshBodyFilter(*rb);
    }
    for (Collider* c : followers) {
        btCollisionObject* o = c->Internal().object.get();
        const int layer = c->Object().Layer();
        world->removeCollisionObject(o);
        world->addCollisionObject(o, int(Layers::Bit(layer)), int(Physics::CollisionMask(layer)));
    }
}

void PhysicsWorld::Impl::StepWheels(float dt)
{
    if (wheels.empty()) return;
    for (WheelCollider* w : wheels)
        if (Rigidbody* rb = w->Internal().body) rb->Internal().wheelLoad = 0.0f;
    for (WheelCollider* w : wheels) {
        const float load = w->CastSuspension(dt);
        if (Rigidbody* rb = w->Internal().body) rb->Internal().wheelLoad += load;
    }
    for (WheelCollider* w : wheels) {
        Rigidbody* rb = w->Internal().body;
        if (!rb || !w->IsGrounded()) continue;
        const float total = rb->Internal().wheelLoad;
        WheelHit hit;
        w->GetGroundHit(hit);
        const float share = total > 0.0f ? rb->Mass() * hit.force / total : 0.0f;
        w->ApplyFriction(dt, share);
    }
}

void PhysicsWorld::Impl::WriteBack(float)
{
    for (Rigidbody* rb : bodies) {
        Rigidbody::Impl& in = rb->Internal();
        Transform& t = rb->GetTransform();
        if (!in.Dynamic()) {
            if (in.hasTarget) {
                in.hasTarget = false;
                in.previous = in.current;
                in.current = {in.targetPosition, in.targetRotation};
                t.SetPositionAndRotation(in.targetPosition, in.targetRotation);
                in.transformVersion = t.Version();
            }
            continue;
        }
        btRigidBody& body = *in.body;
        in.previous = in.current;
        if (!body.isActive()) continue;
        const btTransform& x = body.getCenterOfMassTransform();
        if (!Finite(x) || !Finite(body.getLinearVelocity()) || !Finite(body.getAngularVelocity())) {
            // Something the filters let through blew up in the solver: back to the last
            // finite state, at rest.
            in.Report("a non-finite state from the physics step (it was put back and stopped)");
            body.setCenterOfMassTransform(in.preTransform);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            world->updateSingleAabb(&body);
            continue;
        }
        const btTransform o = in.ObjectTransform();
        in.current = {ToVec(o.getOrigin()), ToQuat(o.getRotation())};
        t.SetPositionAndRotation(in.current.position, in.current.rotation);
    }
    // Versions after every write: a body below another one moved with it.
    for (Rigidbody* rb : bodies) {
        Rigidbody::Impl& in = rb->Internal();
        if (in.Dynamic() && in.body->isActive()) in.transformVersion = rb->GetTransform().Version();
    }
}

} // namespace engine

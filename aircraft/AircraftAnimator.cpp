#include "aircraft/AircraftAnimator.h"

#include "aircraft/VyrAircraft.h"
#include "core/AircraftSystem.h"
#include "flight/Propeller.h"

#include "engine/physics/Rigidbody.h"

#include "engine/math/Rotation.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace vyr {

using engine::Quaternion;
using engine::Vector3;
using Role = AircraftLook::Role;

namespace {

// Gear state below which the wheel-well doors are shut.
constexpr float kDoorsClosed = 0.05f;

float StateOf(const AircraftSystem* system, float fallback) { return system ? system->State() : fallback; }

// Local pose of a child that, under a node posed (nodeQ, nodeP) in its parent, shows the
// rigid motion "turn by r about pivot" (parent frame) applied to the node posed (baseQ, baseP).
void Conjugate(engine::Transform& look, const Quaternion& nodeQ, const Vector3& nodeP, const Quaternion& baseQ,
               const Vector3& baseP, const Quaternion& r, const Vector3& pivot)
{
    const Quaternion inv = engine::Inverse(nodeQ);
    look.SetLocalRotation(engine::Normalized(inv * r * baseQ));
    look.SetLocalPosition(inv * (pivot + r * (baseP - pivot) - nodeP));
}

} // namespace

void AircraftAnimator::Add(const AircraftLook::PartMesh& part, engine::Transform& lookTr, engine::MeshRenderer& renderer)
{
    Item item;
    item.part = &part;
    item.renderer = engine::Ref<engine::MeshRenderer>(&renderer);
    if (const engine::Transform* node = lookTr.Parent()) {
        item.nodeRestRotation = node->LocalRotation();
        item.nodeRestPosition = node->LocalPosition();
        if (auto* p = node->Object().GetComponent<Propeller>()) {
            item.propeller = engine::Ref<Propeller>(p);
            if (part.role == Role::Propeller) p->meshRenderer = &renderer;
            if (part.role == Role::Disc) p->blurredProp = &renderer;
            if (part.role == Role::Stub) {
                p->brokenProp = &renderer;
                renderer.SetEnabled(p->ripped);
            }
        }
    }
    if (part.role == Role::Disc || part.role == Role::BrokenEdge || part.role == Role::Stump) renderer.SetEnabled(false);
    if (part.role == Role::Stump)
        if (const engine::Transform* gone = GetTransform().Find(part.cutFrom))
            for (const engine::Transform* c : gone->Children())
                if (auto* r = c->Object().GetComponent<engine::MeshRenderer>()) {
                    item.cutFrom = engine::Ref<engine::MeshRenderer>(r);
                    break;
                }
    if (part.role == Role::Fixed) return;
    items_.push_back(item);
}

void AircraftAnimator::LateUpdate() { Pose(); }

void AircraftAnimator::Pose()
{
    if (!aircraft_) aircraft_ = Object().GetComponent<VyrAircraft>();
    if (!aircraft_) return;
    const engine::Transform& root = GetTransform();
    for (Item& item : items_) {
        engine::MeshRenderer* r = item.renderer.Get();
        if (!r) continue;
        engine::Transform& lookTr = r->GetTransform();
        engine::Transform* node = lookTr.Parent();
        const AircraftLook::PartMesh& part = *item.part;
        if (part.role == Role::BrokenEdge || part.role == Role::Stump) {
            if (item.shown) continue;
            const engine::MeshRenderer* gone = item.cutFrom.Get();
            item.shown = part.role == Role::BrokenEdge ? !lookTr.IsChildOf(root)
                                                        : (!gone || !gone->GetTransform().IsChildOf(root));
            if (item.shown) r->SetEnabled(true);
            continue;
        }
        // A piece torn off keeps the pose it had.
        if (!node || !lookTr.IsChildOf(root)) continue;
        switch (part.role) {
        case Role::ControlSurface: {
            // The node turned about its own origin: turn the look about the hinge instead.
            const Quaternion d = node->LocalRotation() * engine::Inverse(item.nodeRestRotation);
            const Vector3 hinge = item.nodeRestRotation * part.pivot;
            lookTr.SetLocalPosition(engine::Inverse(item.nodeRestRotation) * (engine::Inverse(d) * hinge - hinge));
            break;
        }
        case Role::Flap: {
            const float a = part.angle * StateOf(aircraft_->flaps, 0.0f);
            const Quaternion q = engine::AngleAxis(a, part.axis);
            lookTr.SetLocalRotation(q);
            lookTr.SetLocalPosition(part.pivot - q * part.pivot);
            break;
        }
        case Role::GearLeg: {
            const float a = part.angle * (1.0f - StateOf(aircraft_->gear, 1.0f));
            const Quaternion q = engine::AngleAxis(a, part.axis);
            lookTr.SetLocalRotation(q);
            lookTr.SetLocalPosition(part.pivot - q * part.pivot);
            break;
        }
        case Role::Wheel: {
            if (part.angle == 0.0f) break;
            // The fold is about the strut's pivot; the wheel keeps its own spin.
            const float a = part.angle * (1.0f - StateOf(aircraft_->gear, 1.0f));
            const Vector3 pivot = item.nodeRestPosition + item.nodeRestRotation * part.pivot;
            const Vector3 axis = item.nodeRestRotation * part.axis;
            const Quaternion spin = node->LocalRotation();
            Conjugate(lookTr, spin, node->LocalPosition(), spin, node->LocalPosition(), engine::AngleAxis(a, axis), pivot);
            break;
        }
        case Role::GearDoors:
            r->SetEnabled(StateOf(aircraft_->gear, 1.0f) < kDoorsClosed);
            break;
        case Role::TailLeg:
        case Role::TailWheel: {
            // On the ground the fork trails the way the tail moves.
            const engine::Rigidbody* rb = aircraft_->rb;
            if (!rb) break;
            const engine::Transform& strut = part.role == Role::TailLeg ? *node : *node->Parent();
            const Vector3 v = strut.InverseTransformDirection(rb->GetPointVelocity(strut.Position()));
            if (v.x * v.x + v.z * v.z < 0.25f) break; // standing: it stays where it was
            // The wheel trails its upright: turned so that it lies behind it along the motion.
            const float yaw = std::atan2(v.x, v.z) * 57.2958f;
            const Quaternion q = engine::AngleAxis(yaw, item.nodeRestRotation * part.axis);
            if (part.role == Role::TailLeg) {
                lookTr.SetLocalRotation(q);
                lookTr.SetLocalPosition(part.pivot - q * part.pivot);
            } else {
                const Vector3 pivot = item.nodeRestPosition + item.nodeRestRotation * part.pivot;
                const Quaternion spin = node->LocalRotation();
                Conjugate(lookTr, spin, node->LocalPosition(), spin, node->LocalPosition(), q, pivot);
            }
            break;
        }
        case Role::Canopy: {
            const float s = StateOf(aircraft_->cannopy, 0.0f);
            if (part.angle != 0.0f) {
                const Quaternion q = engine::AngleAxis(part.angle * s, part.axis);
                lookTr.SetLocalRotation(q);
                lookTr.SetLocalPosition(part.pivot - q * part.pivot);
            } else {
                lookTr.SetLocalPosition(part.slide * s);
            }
            break;
        }
        case Role::Disc:
        case Role::Propeller: {
            // Blades below the disc's speed, the disc above, both for a little overlap.
            const Propeller* p = item.propeller.Get();
            const float rpm = p ? std::fabs(p->Rps()) * 30.0f / 3.14159265f : 0.0f;
            const bool whole = p && !p->ripped;
            r->SetEnabled(whole && (part.role == Role::Disc ? rpm > kDiscRpm : rpm < 1.5f * kDiscRpm));
            break;
        }
        default: break;
        }
    }
}

} // namespace vyr

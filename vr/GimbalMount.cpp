#include "vr/GimbalMount.h"

#include "vr/VyrVrRig.h"

#include "aircraft/GunnerSeat.h"
#include "crew/CrewMember.h"
#include "player/PlayerManager.h"
#include "weapons/Gun.h"
#include "weapons/Turret.h"

#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace vyr {

void GimbalMount::Setup()
{
    CockpitInteractable::Setup();
    pistolGripOffset = engine::Vector3(gripDefaultPos.x, gripDefaultPos.y, 0.0f);
    guns = Object().GetComponentsInChildren<Gun>();
}

bool GimbalMount::PlayerMansTurret() const
{
    const CrewMember* crew = PlayerManager::Crew();
    const auto* seat = crew ? dynamic_cast<const GunnerSeat*>(crew->Seat()) : nullptr;
    return turret && seat && seat->MannedTurret() == turret;
}

void GimbalMount::Update()
{
    CockpitInteractableUpdate();
    // Let go, the player's turret goes on to where the hand last pointed it.
    if (turret && VrEnabled() && !Held() && PlayerMansTurret() && !turret->Destroyed()) turret->Operate(false, false);
}

void GimbalMount::VRInteraction(const engine::Vector3& gripPos, const engine::Quaternion&)
{
    engine::Transform& t = GetTransform();
    const VyrVrRig* rig = VyrVrRig::instance;
    const bool fire = rig && rig->Trigger(this) > 0.1f;
    if (turret) {
        if (turret->Destroyed()) return;
        // From the hand through the pivot, the grip's sideways offset taken out.
        const engine::Vector3 dir = (t.Position() - gripPos) + t.Rotation() * pistolGripOffset;
        if (engine::SqrMagnitude(dir) > 1e-8f && std::isfinite(dir.x + dir.y + dir.z))
            turret->SetDirectionSemi(engine::Normalized(dir));
        turret->Operate(fire, false);
        return;
    }
    const engine::Transform* parent = t.Parent();
    const engine::Quaternion restWorld = parent ? parent->Rotation() * defaultRot : defaultRot;
    // From the hand through the pivot, the grip's sideways offset taken out.
    engine::Vector3 dir = (t.Position() - gripPos) + restWorld * pistolGripOffset;
    if (!(engine::SqrMagnitude(dir) > 1e-8f) || !std::isfinite(dir.x + dir.y + dir.z)) return;
    dir = engine::Normalized(dir);
    const engine::Vector3 rest = restWorld * engine::kForward;
    const float angle = engine::Angle(rest, dir);
    // Past the mount's cone the gun stops at its edge, on the way to the hand's line.
    if (angle > maxAngle) dir = engine::Slerp(engine::kIdentityRotation, engine::FromToRotation(rest, dir), maxAngle / angle) * rest;
    const engine::Quaternion world = engine::LookRotation(dir, restWorld * engine::kUp);
    t.SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * world : world);
    if (fire)
        for (Gun* g : guns)
            if (g && !g->Destroyed()) g->Trigger();
}

void GimbalMount::DeclareFields(engine::FieldList& f)
{
    CockpitInteractable::DeclareFields(f);
    f.Add("turret", &GimbalMount::turret);
    f.Add("maxAngle", &GimbalMount::maxAngle, engine::FieldRange::Between(0.0, 180.0));
}

} // namespace vyr

#include "vr/BoltHandle.h"

#include "weapons/Gun.h"
#include "weapons/GunMechanism.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace vyr {

void BoltHandle::Setup()
{
    CockpitInteractable::Setup();
    if (!gun) gun = Object().GetComponentInParent<Gun>();
}

void BoltHandle::CycleBoltAnimation()
{
    if (!gun) return;
    gun->PullBolt();
    animatedPulling = gun->BoltPulling();
}

void BoltHandle::VRInteraction(const engine::Vector3& gripPos, const engine::Quaternion&)
{
    if (!gun || !gun->mechanism || gun->BoltPulling()) return;
    const engine::Transform& t = GetTransform();
    const engine::Transform* parent = t.Parent();
    const engine::Vector3 local = parent ? parent->InverseTransformPoint(gripPos) : gripPos;
    const engine::Vector3 back = -(defaultRot * engine::Vector3(0.0f, 0.0f, 1.0f));
    const float travel = std::clamp(glm::dot(local - defaultPos, back) / std::max(maxDistance, 1e-3f), 0.0f, 1.0f);
    GunMechanism& m = *gun->mechanism;
    // The hand takes the bolt once it draws the handle back.
    if (!handPulling_ && travel < 0.02f) return;
    handPulling_ = true;
    m.ForceCycle(1.0f - travel);
}

void BoltHandle::OnRelease()
{
    if (handPulling_ && gun && gun->mechanism) gun->mechanism->CancelForceCycle();
    handPulling_ = false;
}

void BoltHandle::Update()
{
    CockpitInteractableUpdate();
    if (!gun || !gun->mechanism) return;
    animatedPulling = gun->BoltPulling(); // the crew's pull (a reload) or CycleBoltAnimation
    const float open = 1.0f - std::clamp(gun->mechanism->cycleState, 0.0f, 1.0f);
    GetTransform().SetLocalPosition(defaultPos - (defaultRot * engine::Vector3(0.0f, 0.0f, 1.0f)) * maxDistance * open);
}

void BoltHandle::DeclareFields(engine::FieldList& f)
{
    CockpitInteractable::DeclareFields(f);
    f.Add("gun", &BoltHandle::gun);
    f.Add("maxDistance", &BoltHandle::maxDistance, engine::FieldRange::Positive(1.0));
}

} // namespace vyr

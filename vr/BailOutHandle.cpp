#include "vr/BailOutHandle.h"

#include "crew/CrewMember.h"
#include "flight/HydraulicSystem.h"
#include "player/PlayerManager.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

namespace vyr {

void BailOutHandle::VRInteraction(const engine::Vector3& gripPos, const engine::Quaternion&)
{
    const engine::Transform* parent = GetTransform().Parent();
    const engine::Vector3 rest = parent ? parent->TransformPoint(gripDefaultPos) : gripDefaultPos;
    pulled = glm::length(gripPos - rest) > pullDistance;
}

void BailOutHandle::OnRelease()
{
    if (!pulled) return;
    pulled = false;
    if (CrewMember* crew = PlayerManager::Crew(); crew && crew->CanBailOut()) crew->Bailout();
}

void BailOutHandle::Update()
{
    // Behind a shut canopy the handle cannot be reached.
    if (canopy && VrEnabled() && !Held() && canopy->state <= 0.7f) return;
    CockpitInteractableUpdate();
}

void BailOutHandle::DeclareFields(engine::FieldList& f)
{
    CockpitInteractable::DeclareFields(f);
    f.Add("pullDistance", &BailOutHandle::pullDistance, engine::FieldRange::Positive(2.0));
    f.Add("canopy", &BailOutHandle::canopy);
}

} // namespace vyr

#include "vr/BailOutHandle.h"

#include "crew/CrewMember.h"
#include "flight/HydraulicSystem.h"
#include "player/PlayerManager.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

namespace vyr {

void BailOutHandle::VRInteraction(const engine::Vector3& gripPos, const engine::Quaternion&)
{
    // Where the grip rests, in the world (the grip's own parent carries its rest place).
    const engine::Transform* parent = GripTransform().Parent();
    const engine::Vector3 rest = parent ? parent->TransformPoint(gripDefaultPos) : gripDefaultPos;
    pulled = glm::length(gripPos - rest) > pullDistance;
}

void BailOutHandle::OnRelease()
{
    if (!pulled) return;
    pulled = false;
    if (CrewMember* crew = PlayerManager::Crew(); crew && crew->CanBailOut()) crew->Bailout();
}

bool BailOutHandle::Reachable() const { return !canopy || canopy->state > 0.7f; }

void BailOutHandle::Update() { CockpitInteractableUpdate(); }

void BailOutHandle::DeclareFields(engine::FieldList& f)
{
    CockpitInteractable::DeclareFields(f);
    f.Add("pullDistance", &BailOutHandle::pullDistance, engine::FieldRange::Positive(2.0));
    f.Add("canopy", &BailOutHandle::canopy);
}

} // namespace vyr

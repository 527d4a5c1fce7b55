#include "vr/CockpitInteractable.h"

#include "aircraft/VyrAircraft.h"
#include "crew/HandGrip.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace vyr {

engine::Transform& CockpitInteractable::GripTransform() const
{
    return grip ? grip->GetTransform() : GetTransform();
}

void CockpitInteractable::Start()
{
    if (started_) return;
    started_ = true;
    Setup();
}

void CockpitInteractable::Setup()
{
    aircraft = Object().GetComponentInParent<VyrAircraft>();
    handGrip = grip ? grip->GetComponent<HandGrip>() : Object().GetComponent<HandGrip>();
    gripDefaultPos = GripTransform().LocalPosition();
    defaultPos = GetTransform().LocalPosition();
    defaultRot = GetTransform().LocalRotation();
}

void CockpitInteractable::EnableVR()
{
    Start(); // a control enabled before its first frame still knows its rest pose
    vrEnabled_ = true;
}

void CockpitInteractable::DisableVR()
{
    Release();
    if (wasSelected) OnRelease();
    wasSelected = false;
    vrEnabled_ = false;
}

engine::Vector3 CockpitInteractable::GripPosition() const { return GripTransform().Position(); }

engine::Vector3 CockpitInteractable::HandlePosition() const { return Held() ? handPos_ : GripPosition(); }

void CockpitInteractable::Grab(int hand, const engine::Vector3& handPos, const engine::Quaternion& handRot)
{
    if (!vrEnabled_) return;
    holder_ = hand;
    MoveHandle(handPos, handRot);
}

void CockpitInteractable::MoveHandle(const engine::Vector3& handPos, const engine::Quaternion& handRot)
{
    handPos_ = handPos;
    handRot_ = handRot;
}

void CockpitInteractable::Release() { holder_ = -1; }

void CockpitInteractable::OnGrab()
{
    // Where the hand closed, relative to where the grip is now, kept in the aircraft's
    // frame so that the offset rides with the aircraft. (Measured from the grip's rest
    // position instead, a lever taken while away from its rest would jump back to it.)
    const engine::Vector3 d = handPos_ - GripPosition();
    gripOffset = aircraft ? aircraft->GetTransform().InverseTransformDirection(d) : d;
}

void CockpitInteractable::CockpitInteractableUpdate()
{
    if (!vrEnabled_) return;
    if (Held()) {
        if (!wasSelected) OnGrab();
        wasSelected = true;
        const engine::Vector3 offset = aircraft ? aircraft->GetTransform().TransformDirection(gripOffset) : gripOffset;
        VRInteraction(handPos_ - offset, handRot_);
    } else if (wasSelected) {
        wasSelected = false;
        OnRelease();
    }
}

void CockpitInteractable::DeclareFields(engine::FieldList& f)
{
    f.Add("grip", &CockpitInteractable::grip);
    f.Add("indexSelect", &CockpitInteractable::indexSelect);
    f.Add("grabRadius", &CockpitInteractable::grabRadius, engine::FieldRange::Between(0.005, 0.5));
}

} // namespace vyr

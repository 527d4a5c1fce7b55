#include "vr/CockpitInteractable.h"

#include "aircraft/VyrAircraft.h"
#include "crew/HandGrip.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>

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

engine::Vector3 CockpitInteractable::HandleGripPosition(int) const { return GripPosition(); }

engine::Vector3 CockpitInteractable::GripPoint() const
{
    const int n = std::clamp(HandleCount(), 1, 2);
    engine::Vector3 sum(0.0f);
    for (int i = 0; i < n; ++i) sum += HandleGripPosition(i);
    return sum / float(n);
}

engine::Vector3 CockpitInteractable::HandlePosition() const
{
    if (!Held()) return GripPoint();
    const int n = std::clamp(HandleCount(), 1, 2);
    engine::Vector3 sum(0.0f);
    for (int i = 0; i < n; ++i) sum += handPos_[size_t(i)];
    return sum / float(n);
}

bool CockpitInteractable::Held() const
{
    const int n = std::clamp(HandleCount(), 1, 2);
    for (int i = 0; i < n; ++i)
        if (holders_[size_t(i)] < 0) return false;
    return true;
}

int CockpitInteractable::HandleOf(int hand) const
{
    const int n = std::clamp(HandleCount(), 1, 2);
    for (int i = 0; i < n; ++i)
        if (holders_[size_t(i)] == hand) return i;
    return -1;
}

bool CockpitInteractable::HeldBy(int hand) const { return hand >= 0 && HandleOf(hand) >= 0; }

bool CockpitInteractable::HasFreeHandle() const { return !Held(); }

HandGrip* CockpitInteractable::GripFor(int hand) { return HandleOf(hand) == 0 ? CurrentGrip() : nullptr; }

void CockpitInteractable::Grab(int hand, const engine::Vector3& handPos, const engine::Quaternion& handRot)
{
    if (!vrEnabled_ || hand < 0 || HeldBy(hand)) return;
    // The free handle nearest the hand.
    int best = -1;
    float bestDistance = 0.0f;
    for (int i = 0; i < std::clamp(HandleCount(), 1, 2); ++i) {
        if (holders_[size_t(i)] >= 0) continue;
        const float d = glm::length(HandleGripPosition(i) - handPos);
        if (best < 0 || d < bestDistance) best = i, bestDistance = d;
    }
    if (best < 0) return;
    holders_[size_t(best)] = hand;
    MoveHandle(hand, handPos, handRot);
}

void CockpitInteractable::MoveHandle(int hand, const engine::Vector3& handPos, const engine::Quaternion& handRot)
{
    const int i = HandleOf(hand);
    if (i < 0) return;
    handPos_[size_t(i)] = handPos;
    handRot_[size_t(i)] = handRot;
}

void CockpitInteractable::Release(int hand)
{
    if (const int i = HandleOf(hand); i >= 0) holders_[size_t(i)] = -1;
}

void CockpitInteractable::Release() { holders_ = {-1, -1}; }

void CockpitInteractable::OnGrab()
{
    // Where the hand closed, relative to where the grip is now, kept in the aircraft's
    // frame so that the offset rides with the aircraft. (Measured from the grip's rest
    // position instead, a lever taken while away from its rest would jump back to it.)
    const engine::Vector3 d = HandlePosition() - GripPoint();
    gripOffset = aircraft ? aircraft->GetTransform().InverseTransformDirection(d) : d;
}

void CockpitInteractable::CockpitInteractableUpdate()
{
    if (!vrEnabled_) return;
    if (Held()) {
        if (!wasSelected) OnGrab();
        wasSelected = true;
        const engine::Vector3 offset = aircraft ? aircraft->GetTransform().TransformDirection(gripOffset) : gripOffset;
        VRInteraction(HandlePosition() - offset, handRot_[0]);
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

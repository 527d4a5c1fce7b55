#pragma once
// BailOutHandle: the handle a VR player pulls to leave the aircraft. Pulled more than
// pullDistance from where it rests (any direction: a hand drawn away) and let go, the
// occupied crew member jumps (CrewMember::Bailout). A handle behind a canopy can be
// taken only while that canopy is more than 0.7 open.

#include "vr/CockpitInteractable.h"

namespace vyr {

class HydraulicSystem;

class BailOutHandle : public CockpitInteractable {
public:
    float pullDistance = 0.25f;          ///< m
    HydraulicSystem* canopy = nullptr;   ///< the canopy in front of it, or null
    bool pulled = false;                 ///< the last hold went past pullDistance

    void VRInteraction(const engine::Vector3& gripPos, const engine::Quaternion& gripRot) override;
    bool Reachable() const override;
    void OnRelease() override;
    void Update() override;

    /// Template fields: CockpitInteractable's, pullDistance, canopy.
    static void DeclareFields(engine::FieldList& f);
};

} // namespace vyr

#pragma once
// BoltHandle: the cocking handle of a hand-worked gun. It follows the bolt: at
// `defaultPos` with the bolt closed, maxDistance back along its local −forward with the
// bolt fully open. CycleBoltAnimation() is the crew's hand pull (Gun::PullBolt): the
// handle rides back with the bolt over the preset's cycling time and returns.
//
// Held in VR, pulling the handle back pulls the bolt with it; let go, the bolt locks
// open or runs forward (GunMechanism::CancelForceCycle). A pull to the rear throws out
// what the chamber holds, so a hand clears a jam.

#include "vr/CockpitInteractable.h"

namespace vyr {

class Gun;

class BoltHandle : public CockpitInteractable {
public:
    Gun* gun = nullptr;         ///< the gun it cocks; the gun above when unset
    float maxDistance = 0.1f;   ///< m: the handle's travel
    bool animatedPulling = false; ///< the crew's pull is under way

    /// The crew's hand pull of the bolt.
    void CycleBoltAnimation();

    void VRInteraction(const engine::Vector3& gripPos, const engine::Quaternion& gripRot) override;
    void OnRelease() override;
    void Update() override;

    /// Template fields: CockpitInteractable's, gun, maxDistance.
    static void DeclareFields(engine::FieldList& f);

protected:
    void Setup() override;

private:
    bool handPulling_ = false;
};

} // namespace vyr

#pragma once
// GimbalMount: the pistol grip of a gunner's ball-mounted gun. Held, the gun points from
// the hand through the mount's pivot (corrected for the grip's sideways offset), within
// maxAngle of where it points at rest, and the holding hand's trigger (> 0.1) fires the
// guns below the mount. Let go, the mount stays where it was left.
//
// The mount is the control's own node (its pivot); the guns are the Gun components
// below it. (A powered turret would take the same direction as its aim.)

#include "vr/CockpitInteractable.h"

#include <vector>

namespace vyr {

class Gun;

class GimbalMount : public CockpitInteractable {
public:
    float maxAngle = 45.0f;                  ///< degrees from the rest direction
    engine::Vector3 pistolGripOffset{0.0f};  ///< local: the grip's offset across the line of fire
    std::vector<Gun*> guns;                  ///< below the mount, found before the first frame

    void VRInteraction(const engine::Vector3& gripPos, const engine::Quaternion& gripRot) override;
    void Update() override { CockpitInteractableUpdate(); }

    /// Template fields: CockpitInteractable's, maxAngle.
    static void DeclareFields(engine::FieldList& f);

protected:
    void Setup() override;
};

} // namespace vyr

#pragma once
// GimbalMount: the pistol grip of a gunner's gun. Held, the gun points from the hand
// through the mount's pivot (the control's own node; corrected for the grip's sideways
// offset) and the holding hand's trigger (> 0.1) fires.
//
// With a `turret` (a gunner's ball, ring or powered turret) the direction is the
// turret's command: the turret turns toward it at its own rates within its own limits
// and fires its guns, and the grip rides on the guns. While the player mans the turret's
// seat the mount keeps moving toward the last direction after the hand lets go (in VR the
// player's gunner runs no seat handling of his own); otherwise the seat's artificial
// gunner works the turret and the grip only follows it. A gunner who rides his turret's
// ring (the Defiant's) turns with it, and so does his hand: a hand held off the grip's
// line keeps the ring turning toward it, and brought back onto the grip the ring stops.
//
// Without a turret the control's node is the mount: it turns itself within maxAngle of
// where it points at rest and fires the guns below it. Let go, it stays where it was left.

#include "vr/CockpitInteractable.h"

#include <vector>

namespace vyr {

class Gun;
class Turret;

class GimbalMount : public CockpitInteractable {
public:
    Turret* turret = nullptr;                ///< the mount's turret, or null: the node is the mount
    float maxAngle = 45.0f;                  ///< degrees from the rest direction, without a turret
    engine::Vector3 pistolGripOffset{0.0f};  ///< local: the grip's offset across the line of fire
    std::vector<Gun*> guns;                  ///< below the mount, found before the first frame

    void VRInteraction(const engine::Vector3& gripPos, const engine::Quaternion& gripRot) override;
    void Update() override;

    /// The player's crew member sits in the seat that mans `turret`.
    bool PlayerMansTurret() const;

    /// Template fields: CockpitInteractable's, turret, maxAngle.
    static void DeclareFields(engine::FieldList& f);

protected:
    void Setup() override;
};

} // namespace vyr

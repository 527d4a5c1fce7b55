#pragma once
// MagazineXRHandle: a magazine taken by hand. Held while on its gun, a hand drawn more
// than snapDistance from the gun's magazine point takes it off; held free, it follows
// the hand and goes onto the first gun of the object (in hierarchy order) of its
// calibre with no magazine whose magazine point is within snapDistance — one gun only.

#include "vr/CockpitInteractable.h"

#include <vector>

namespace vyr {

class Gun;
class Magazine;

class MagazineXRHandle : public CockpitInteractable {
public:
    static constexpr float snapDistance = 0.1f; ///< m

    Magazine* mag = nullptr;  ///< the magazine on this node
    std::vector<Gun*> guns;   ///< every gun of the object, found before the first frame

    void VRInteraction(const engine::Vector3& gripPos, const engine::Quaternion& gripRot) override;
    void Update() override { CockpitInteractableUpdate(); }

    /// Where `gun` holds a magazine (world).
    static engine::Vector3 MagazinePoint(const Gun& gun);

    /// Template fields: CockpitInteractable's.
    static void DeclareFields(engine::FieldList& f) { CockpitInteractable::DeclareFields(f); }

protected:
    void Setup() override;
};

} // namespace vyr

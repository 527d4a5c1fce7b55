#pragma once
// AircraftAnimator: moves an aircraft's look objects (AircraftLook) with the
// simulation, each frame: the control surfaces turn about their hinge lines (their
// nodes turn about the node's origin, which for most templates is the spar, so the
// look is shifted back onto the hinge), the flaps and the landing gear follow their
// hydraulic systems (the legs fold, the wheels go with them and keep turning, the
// wheel-well doors close once they are up), the tail wheel castors, the
// canopy slides or swings open, and the propeller shows its translucent disc instead
// of the blades while it turns fast. Parts that have left the aircraft (debris) are
// no longer moved; a part torn off shows its broken edge, and the part it left the
// stump. Drawing only: nothing here is read by the simulation.

#include "aircraft/AircraftLook.h"

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <vector>

namespace engine {
class MeshRenderer;
class Transform;
}

namespace vyr {

class Propeller;
class VyrAircraft;

class AircraftAnimator : public engine::Component {
public:
    static constexpr int kExecutionOrder = 1500; // after the parts moved their nodes
    /// Propeller speed above which the disc replaces the blades. unit: rev/min
    static constexpr float kDiscRpm = 300.0f;

    std::shared_ptr<const AircraftLook::TypeLook> look;

    /// Takes a look object on its node.
    void Add(const AircraftLook::PartMesh& part, engine::Transform& lookTr, engine::MeshRenderer& renderer);
    void LateUpdate() override;
    /// Poses every look object now (also called by LateUpdate).
    void Pose();

private:
    struct Item {
        const AircraftLook::PartMesh* part = nullptr;
        engine::Ref<engine::MeshRenderer> renderer;
        engine::Quaternion nodeRestRotation{1.0f, 0.0f, 0.0f, 0.0f};
        engine::Vector3 nodeRestPosition{0.0f};
        engine::Ref<Propeller> propeller;
        engine::Ref<engine::MeshRenderer> cutFrom; ///< Stump: a renderer of the part whose loss shows it
        bool shown = false;                         ///< BrokenEdge, Stump: shown for good
    };
    std::vector<Item> items_;
    VyrAircraft* aircraft_ = nullptr;
};

} // namespace vyr

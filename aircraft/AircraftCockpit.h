#pragma once
// AircraftCockpit: what the pilot sees from his seat, built the first time his
// aircraft is viewed from inside: a dark cockpit tub (drawn from both sides, so that
// the fuselage does not turn to glass around him), the instrument panel before him
// with eight working dials (airspeed, altimeter, rate of climb, rpm, boost, oil and
// coolant temperature, compass) and the reflector gunsight on the glare shield (the
// player's own body loses its head by the crew animation's rule). Each frame inside,
// the needles follow the air data and the engine; outside, the cockpit is switched off.
//
// `viewedFromInside` is the camera's seam (installed by the game's scene): true
// when the player's camera sits in this aircraft's cockpit.

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <array>
#include <functional>

namespace engine {
class MeshRenderer;
class SceneObject;
class Transform;
}

namespace vyr {

class VyrAircraft;

class AircraftCockpit : public engine::Component {
public:
    static constexpr int kExecutionOrder = 2100; // after the camera placed itself
    enum Dial { Airspeed, Altimeter, Climb, Rpm, Boost, Oil, Coolant, Compass, kDials };

    static inline std::function<bool(const VyrAircraft&)> viewedFromInside;

    void LateUpdate() override;
    /// Builds the cockpit now (it is built by the first view from inside otherwise).
    void Build();
    /// The needle's angle for a dial's reading. unit: degrees, clockwise from straight up
    float NeedleAngle(Dial dial) const;
    bool Built() const { return root_ != nullptr; }
    engine::Transform* Needle(Dial d) const { return needles_[size_t(d)]; }

    /// Where the panel goes, in the seat's frame: from the type's look (its top on the
    /// coaming) or, without one, a fixed distance before and below the eye.
    struct Place {
        engine::Vector3 eye{0.0f};
        engine::Vector3 panel{0.0f}; ///< the middle of the panel's face
        float width = 0.62f, height = 0.26f;
        bool lined = false; ///< the hull's own lining is the tub
    };
    Place Placement() const;

private:
    VyrAircraft* aircraft_ = nullptr;
    engine::SceneObject* root_ = nullptr;
    std::array<engine::Transform*, kDials> needles_{};
    bool inside_ = false;
};

} // namespace vyr

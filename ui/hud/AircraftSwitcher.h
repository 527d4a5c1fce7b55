#pragma once
// AircraftSwitcher: picks the aircraft a custom camera view refers to, for the
// camera editor — stepping through squadrons and wings as the player manager does,
// following the player's aircraft while `playerAuto` is on, or taking the aircraft
// the camera looks at. Labels the choice "Squadron n°" + number and "Leader" or
// "Wing " + place (both counted from 1); "Player Null" and no wing label without one.

#include "engine/math/Types.h"
#include "engine/scene/Ref.h"

#include <string>

namespace vyr {

class VyrAircraft;

class AircraftSwitcher {
public:
    /// Degrees: SelectPlayerCamera takes an aircraft only this close to the view's axis.
    static constexpr float kSelectCone = 10.0f;

    engine::Ref<VyrAircraft> current;
    bool playerAuto = true; ///< follow the player's aircraft
    std::string squadText, wingText;

    /// Steps `offset` squadrons (their first flyable aircraft) from the current one, or
    /// from the first squadron without one; the switcher stops following the player.
    void OffsetSquadron(int offset);
    /// Steps `offset` places within the current squadron.
    void OffsetWing(int offset);
    /// The aircraft whose direction from `camera` (world) is closest to `forward`
    /// (unit), if within kSelectCone; otherwise the choice stays.
    void SelectPlayerCamera(const engine::Vector3& camera, const engine::Vector3& forward);
    /// Follows the player while playerAuto, then writes the labels.
    void Update();
};

} // namespace vyr

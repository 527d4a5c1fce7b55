#pragma once
// GunnerInputs: the player's gunner input map (fire, the special axis, the hydraulics
// axis) read for the gunner seat each frame (GunnerSeat::playerInputs). The actions
// are found once when bound; unbound, or with an action missing, it reads 0.

namespace engine {
class InputActionAsset;
}

namespace vyr {

class GunnerInputs {
public:
    /// Finds the Gunner map's actions in `actions` and installs the reader.
    static void Bind(const engine::InputActionAsset& actions);
    /// Forgets the actions and removes the reader.
    static void Unbind();
};

} // namespace vyr

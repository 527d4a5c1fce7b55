#pragma once
// PlayerFlightControls: the player's flying controls in a pilot seat. Each frame
// (PlayerUpdate) the discrete inputs: triggers, flaps, brake, boost; each fixed step
// (PlayerFixed) the stick and rudder, by the active control scheme (Game::Controls()):
// straight through (Direct, MouseStick), or through the director (AircraftControl)
// towards where the camera looks (Tracking), the stick overriding it while moved.
// Straight through, the pitch is the aircraft's assisted pitch (an angle of attack added
// to an automatic trim, VyrAircraft::SetAssistedControls) unless the player chose full
// elevator; through the director it is the artificial pilots' regulator.
//
// Sign conventions: those of AircraftControl. The stick's pitch is negated (pushing
// forward lowers the nose) unless the stored "InvertPitch" is 1.
//
// The actions are bound once with BindActions and polled; with nothing bound the
// player's controls are neutral. The camera's side of the tracking scheme comes
// through Game (cameraDirection, cameraDynamic, cameraFreeLook); the settings menu
// calls ReadSettings when "InvertPitch" changes. The player's pilot seat calls the
// two handlers through PilotSeat::playerControls, which Install sets (the crew layer
// sits below the player's and cannot call here itself).

#include "engine/math/Types.h"

#include <optional>

namespace engine {
class InputAction;
class InputActionAsset;
class SettingsStore;
}

namespace vyr {

class VyrAircraft;

class PlayerFlightControls {
public:
    /// The player's discrete controls, each frame: triggers, flaps, brake, boost.
    static void PlayerUpdate(VyrAircraft& aircraft);
    /// The player's stick and rudder, each fixed step, by the active control scheme
    /// (Game::Controls()): straight through (Direct, MouseStick) or through the director
    /// towards where the camera looks (Tracking), the stick overriding it while moved.
    static void PlayerFixed(VyrAircraft& aircraft);

    /// Hands the two handlers to the player's pilot seat (PilotSeat::playerControls).
    /// RegisterPlayerComponents and BindActions do it; calling it again changes nothing.
    static void Install();

    /// Finds the player's actions once ("General/Pitch", "General/Roll", "General/Rudder",
    /// "Pilot/FirePrimaries", "Pilot/FireSecondaries", "Pilot/Flaps", "Pilot/Brake",
    /// "Pilot/Boost"); a missing one stays unbound and reads as neutral. The asset must
    /// outlive the binding: its owner calls UnbindActions before destroying it. Installs
    /// the handlers (Install).
    static void BindActions(const engine::InputActionAsset& actions);
    /// Forgets the bound actions: the player's controls read neutral.
    static void UnbindActions();

    /// Reads the stored "InvertPitch" (int, 1 = the stick's pitch is not negated;
    /// default 0). Call at start and whenever the setting changes; a value of another
    /// type reads as the default.
    static void ReadSettings(const engine::SettingsStore& store);
    /// The stick's pitch is passed as it is instead of negated ("InvertPitch" = 1).
    static inline bool invertPitch = false;
    /// The cockpit stick as a VR hand holds it (x pitch, positive nose up; y yaw; z roll;
    /// each −1…1), set each frame while held and cleared when let go. While set it stands
    /// for the stick and rudder actions, straight through whatever the control scheme,
    /// with the same pitch law.
    static inline std::optional<engine::Vector3> handStick;
    /// The wheel brakes as that hand asks for them (its thumbstick), 0…1; the larger of
    /// this and the brake action brakes.
    static inline float handBrake = 0.0f;
    /// The player's stick law for one fixed step: the assisted pitch unless the player
    /// chose full elevator. `stick`: x pitch (nose up +), y yaw, z roll, −1…1.
    static void FlyStick(VyrAircraft& aircraft, const engine::Vector3& stick);

    /// Unbinds the actions and puts the settings back to their defaults (a new scene, a test).
    static void Reset();

private:
    struct Actions {
        engine::InputAction* pitch = nullptr;
        engine::InputAction* roll = nullptr;
        engine::InputAction* rudder = nullptr;
        engine::InputAction* firePrimaries = nullptr;
        engine::InputAction* fireSecondaries = nullptr;
        engine::InputAction* flaps = nullptr;
        engine::InputAction* brake = nullptr;
        engine::InputAction* boost = nullptr;
    };
    static Actions actions_;
    static inline float lastFlaps_ = 0.0f; // the flaps keys last frame: -1, 0 or 1
};

} // namespace vyr

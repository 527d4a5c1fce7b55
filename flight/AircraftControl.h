#pragma once
// AircraftControl: turns what a pilot wants into the aircraft's pitch, yaw and roll
// commands. The direct way passes the player's stick through; the tracking way
// steers the nose onto a world point (the artificial pilots fly only this way).
//
// Sign conventions (those of the control surfaces): a positive pitch command raises
// the nose, a positive yaw command turns the nose left, a positive roll command rolls
// to the right; the air data's bankAngle is positive with the left wing down.
//
// The director: the steering point is pulled within 60° of the nose and 501 m of
// the aircraft; the roll regulator (pidRoll) banks into the turn and, once the point
// is within bankTurnAngle of the nose, towards the wanted bank; the pitch regulator
// (pidPitch) pulls onto the point; the pull fades while rolling hard and above cruise
// speed. With `assist`, the steering point is lifted when the ground is near
// (AssistTarget) and the bank is limited close to the ground. All regulator state
// lives in the aircraft; nothing here allocates, and nothing looks a name up per step.
//
// The player's side (PlayerUpdate each frame, PlayerFixed each fixed step) polls the
// input actions bound once with BindActions; with nothing bound the player's
// controls are neutral. The camera fills the camera* seam below; the settings menu
// calls ReadSettings when "InvertPitch" changes.

#include "engine/math/Types.h"

namespace engine {
class InputAction;
class InputActionAsset;
class SettingsStore;
}

namespace vyr {

class VyrAircraft;

class AircraftControl {
public:
    /// The steering point lies within this angle of the nose. unit: rad
    static constexpr float targetMaxAngle = 1.0471976f;
    /// Distance of the steering point and of the terrain probe. unit: m
    static constexpr float frontDistance = 500.0f;
    /// Ground clearance kept by the assists. unit: m
    static constexpr float minAltitude = 50.0f;
    /// Declared for the artificial pilots; not read by the control laws. unit: s
    static constexpr float futureTime = 1.0f;
    /// Declared for the artificial pilots; not read by the control laws.
    static constexpr float throttleIncrement = 0.0002f;
    /// Below this indicated speed the director gives no commands. unit: m/s
    static constexpr float minTrackingSpeed = 5.0f;

    /// Commands (x pitch, y yaw, z roll), each −1…1, for `ctr` to fly towards `target`
    /// (world, m). targetRoll: bank to hold when the target is nearly ahead (degrees,
    /// positive left wing down, as bankAngle); levelingFactor 0…1: how strongly;
    /// assist: ground and bank protection. Runs pidRoll and pidPitch once (call once
    /// per fixed step). The yaw command is always 0. Zero commands below
    /// minTrackingSpeed, without air data, or for a target that is not finite.
    static engine::Vector3 TrackingInputs(const engine::Vector3& target, VyrAircraft& ctr, float targetRoll,
                                          float levelingFactor, bool assist);
    /// The point the director steers at for `target` (world, m): the unit nose direction
    /// `forward` turned towards the target by at most targetMaxAngle and stretched from
    /// 1 m towards the target's distance by at most frontDistance (so at most 501 m).
    /// A target at `position` gives `position` (no steering point); one exactly behind
    /// is turned towards the right, level (Mathv::LerpDirection's rule).
    static engine::Vector3 SteeringPoint(const engine::Vector3& target, const engine::Vector3& position,
                                         const engine::Vector3& forward);
    /// TrackingInputs sent with SetControls (pitch corrected, smoothed).
    static void Tracking(const engine::Vector3& target, VyrAircraft& ctr, float targetRoll, float levelingFactor,
                         bool assist);
    /// The steering point, moved up when needed to keep clear of the ground (world, m).
    /// A point level with or above the aircraft is returned unchanged; otherwise the
    /// point 500 m along the chosen direction (straight up above 80 % of maxSpeed),
    /// bent onto the aircraft's heading and the slope that reaches minAltitude of
    /// clearance in the allowed time when the ground is near.
    static engine::Vector3 AssistTarget(const engine::Vector3& target, VyrAircraft& ctr);

    /// The roll error after the bank protection near the ground: roll errors that
    /// steepen the bank pass in full up to half of the allowed bank and fade to 0 at
    /// it; beyond it the error is replaced by a roll back towards level, full at 1.5 ×
    /// the allowed bank. The allowed bank is 45° up to minAltitude above the ground and
    /// grows to 180° at minAltitude + minInvertAltitude. rollError in the regulator's
    /// units (degrees / 180), bankAngle in degrees, heights in m.
    static float ProtectBank(float rollError, float bankAngle, float relativeAltitude, float minInvertAltitude);

    /// The player's discrete controls, each frame: triggers, flaps, brake, boost.
    static void PlayerUpdate(VyrAircraft& aircraft);
    /// The player's stick and rudder, each fixed step, by the active control scheme
    /// (Game::Controls()): straight through (Direct, MouseStick) or through the director
    /// towards where the camera looks (Tracking), the stick overriding it while moved.
    static void PlayerFixed(VyrAircraft& aircraft);

    /// Finds the player's actions once ("General/Pitch", "General/Roll", "General/Rudder",
    /// "Pilot/FirePrimaries", "Pilot/FireSecondaries", "Pilot/Flaps", "Pilot/Brake",
    /// "Pilot/Boost"); a missing one stays unbound and reads as neutral. The asset must
    /// outlive the binding: its owner calls UnbindActions before destroying it.
    static void BindActions(const engine::InputActionAsset& actions);
    /// Forgets the bound actions: the player's controls read neutral.
    static void UnbindActions();

    /// Reads the stored "InvertPitch" (int, 1 = the stick's pitch is not negated;
    /// default 0). Call at start and whenever the setting changes; a value of another
    /// type reads as the default.
    static void ReadSettings(const engine::SettingsStore& store);
    /// The stick's pitch is passed as it is instead of negated ("InvertPitch" = 1).
    static inline bool invertPitch = false;

    // The player camera's side of the tracking scheme, written by the camera each frame.
    /// World direction the player looks along (unit vector); the director steers the nose
    /// 500 m along it. Zero: no steering point, the director only levels the wings.
    static inline engine::Vector3 cameraDirection{0.0f, 0.0f, 1.0f};
    /// The external view turns with the aircraft: the director then does not level the wings.
    static inline bool cameraDynamic = true;
    /// Free look is held (the MouseStick scheme keeps full elevator only while it is).
    static inline bool cameraFreeLook = false;

    /// Unbinds the actions and puts the settings and the camera seam back to their
    /// defaults (a new scene, a test).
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
};

} // namespace vyr

#pragma once
// Game: the game manager's static state. It extends the scene-wide state that the
// simulated objects reach (core/GameState.h: war, the list of simulated objects,
// the map, the sides, the screen, the device) with the mission's squadrons, the
// player's control scheme and what the camera tells the player's flying controls,
// which only the game, the player and the camera read.
// Game::war and GameState::war are one value.
//
// Main thread only.

#include "core/GameState.h"

#include <memory>
#include <vector>

namespace vyr {

class Game : public GameState {
public:
    /// The spawned squadrons of the scene, in stored order: index = Squadron::id =
    /// VyrAircraft::squadronId. Each record's `aircrafts` is that squadron's array of
    /// aircraft by place. Replaced by an empty list whenever a game manager wakes.
    static inline std::vector<std::shared_ptr<Squadron>> squadrons;

    /// How the player's stick reaches the aircraft: straight through, by steering the
    /// nose to where the camera looks, or with the mouse as a stick.
    enum class ControlsMode { Direct = 0, Tracking = 1, MouseStick = 2 };

    /// The chosen control scheme (the game manager sets Direct when it wakes).
    static inline ControlsMode controls = ControlsMode::Direct;
    /// Full elevator authority for the player instead of the angle-of-attack regulator.
    static inline bool fullElevator = false;
    /// Mirrors of the player's side that the player's flying controls read: whether the
    /// player sits in a pilot seat (the player manager sets it on every seat change) and
    /// the player camera's direction mode (3 = the camera steers the nose).
    static inline bool playerInPilotSeat = false;
    static inline int cameraDirectionMode = 0;

    // The player camera's side of the tracking scheme, written by the camera each frame.
    /// World direction the player looks along (unit vector); the director steers the nose
    /// 500 m along it. Zero: no steering point, the director only levels the wings.
    static inline engine::Vector3 cameraDirection{0.0f, 0.0f, 1.0f};
    /// The external view turns with the aircraft: the director then does not level the wings.
    static inline bool cameraDynamic = true;
    /// Free look is held (the MouseStick scheme keeps full elevator only while it is).
    static inline bool cameraFreeLook = false;

    /// The active control scheme: Direct whenever a menu, editor or photo screen is up
    /// or the player is not in a pilot seat, and Direct for Tracking while the camera is
    /// not in its steering mode; else the chosen scheme.
    static ControlsMode Controls()
    {
        if (gameUI != GameUI::Game || !playerInPilotSeat) return ControlsMode::Direct;
        if (controls == ControlsMode::Tracking && cameraDirectionMode != 3) return ControlsMode::Direct;
        return controls;
    }

    /// Back to the state of a fresh program run (a new scene, a test), GameState's part too.
    static void Reset()
    {
        GameState::Reset();
        controls = ControlsMode::Direct;
        fullElevator = false;
        playerInPilotSeat = false;
        cameraDirectionMode = 0;
        cameraDirection = engine::Vector3(0.0f, 0.0f, 1.0f);
        cameraDynamic = true;
        cameraFreeLook = false;
        squadrons.clear();
    }
};

} // namespace vyr

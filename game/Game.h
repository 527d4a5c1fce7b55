#pragma once
// Game: the game manager's static state. It extends the scene-wide state that the
// simulated objects reach (core/GameState.h: war, the list of simulated objects,
// the map, the sides, the screen, the device) with the mission's squadrons and the
// player's control scheme, which only the game, the player and the camera read.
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
        squadrons.clear();
    }
};

} // namespace vyr

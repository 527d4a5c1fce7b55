#pragma once
// The game's flying scene as `vyr play` draws it: the player's objects (time
// manager, player manager, the player's actions, the camera's subject), the flying
// scene of the stored mission (game/FlyingScene) with the player camera and its
// post-processing, the drawn world (environment/World: sun, sky, clouds, ground,
// airfields and sea at the mission's hour and season), the heads-up display, and
// every aircraft in its type's look (AircraftLook; or, for the render benchmark's
// comparison, the old placeholder fighter). The game window and the render
// benchmark build it with this one function.
//
// Before calling: the scene's physics world made, the components registered and
// the content root set (GameSetup), the settings store bound (Features::SetStore),
// Game and PlayerManager reset. The player's objects must be destroyed before the
// scene (they hold the static player state).

#include "engine/assets/ContentFolder.h"
#include "environment/World.h"

#include <filesystem>
#include <string>

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace vyr {
class GameManager;
}

namespace vyr::app {

struct PlaySceneOptions {
    std::filesystem::path contentDir = engine::ContentFolder();
    /// Folder under content/maps of the map to fly over; "" for the open sea.
    std::string map = "channel";
    /// The heads-up display over the flying scene (UIManager), made by the game manager.
    bool headsUpDisplay = true;
    /// Every aircraft in the placeholder fighter of its side instead of its type's look
    /// (the render benchmark's baseline).
    bool placeholderLook = false;
    /// The world's dressing (clouds, trees, grass); off gives the bare scene the render
    /// benchmark compares against.
    bool worldDressing = true;
};

struct PlayScene {
    GameManager* gm = nullptr;              ///< null when the flying scene could not be made
    engine::SceneObject* player = nullptr;  ///< the player's objects
    std::string mapName = "open sea";
    environment::WorldParts world;          ///< the sky, sun, clouds and ground
};

PlayScene BuildPlayScene(engine::Scene& scene, const PlaySceneOptions& options);

} // namespace vyr::app

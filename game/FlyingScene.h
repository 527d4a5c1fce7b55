#pragma once
// The flying scene of a map: the map's root "Map" (its MapData, the terrain
// collider, the airfields, the ground targets of content/targets/<map>.json) and the
// manager object "Game Manager" (MapTool and GameManager). Creating it wakes the manager, which spawns the stored mission:
// every aircraft of the mission exists when CreateFlyingScene returns.
//
// The scene needs its physics world before this is called (the terrain and the
// aircraft make bodies). The settings store is the game's bound one
// (Features::Store()).

#include "game/GameManager.h"

#include "engine/assets/ContentFolder.h"

#include <filesystem>
#include <functional>
#include <string>

namespace engine {
class Scene;
}

namespace vyr {

struct FlyingSceneSetup {
    std::filesystem::path contentRoot = engine::ContentFolder();
    /// Folder under maps/ of the map to fly over; "" for none (open sea at y = 0).
    std::string map = "channel";
    /// Store the default mission first when the store holds none (DefaultMission).
    bool storeDefaultMission = true;
    bool vr = false;
    /// False for a menu scene: the manager sets up (aircraft list, map) and spawns nothing.
    bool playable = true;
    /// Seams handed to the manager (see GameManager).
    std::function<void(GameManager&)> createVrRig, createPlayerCamera, createHud, createListener;
};

/// Builds the scene as the banner says and returns its manager. A map that does not load
/// is reported and the scene has none.
GameManager* CreateFlyingScene(engine::Scene& scene, const FlyingSceneSetup& setup);

} // namespace vyr

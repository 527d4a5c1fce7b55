#pragma once
// The drawn world of a flying scene: the weather's clock, the sun and the moon, the
// sky with its stars, the ground coloured by the map's land use, the airfields'
// grass and runways, the sea, and the clouds. Quality (QualitySettings) sets how many
// clouds are drawn at once.
//
// Everything is made under the map's root where it belongs to the map (so the
// floating origin carries it), and the sky at the scene's root (it follows the
// camera). The clouds are placed from the map's seed: the same map gives the same
// sky.

#include "engine/math/Types.h"

#include <cstdint>

namespace engine {
class Scene;
class SettingsStore;
class Terrain;
class Transform;
} // namespace engine

namespace vyr {
class MapData;
}

namespace vyr::environment {

class Clouds;
class GroundBoard;
class Sky;
class Sun;
class Weather;

struct WorldParts {
    Weather* weather = nullptr;
    Sun* sun = nullptr;
    Sky* sky = nullptr;
    Clouds* clouds = nullptr;
    engine::Terrain* terrain = nullptr;
    GroundBoard* trees = nullptr;
    GroundBoard* grass = nullptr;
};

struct WorldOptions {
    /// Null: a summer day at 10 o'clock.
    const engine::SettingsStore* store = nullptr;
    /// Null: the open sea, without land or clouds' map.
    const MapData* map = nullptr;
    engine::Transform* mapRoot = nullptr;
    uint64_t seed = 1940;
    /// Fraction of the sky covered by cumulus; 0 for a clear sky.
    float cloudCover = 0.22f;
    float cloudBase = 1500.0f;
    /// Clouds, trees and grass; off leaves the bare sky, ground and sea.
    bool dressing = true;
};

WorldParts BuildWorld(engine::Scene& scene, const WorldOptions& options);

/// The cloud layer alone, as BuildWorld makes it (the same clouds from the same
/// options), drawing `drawn` of them at once: a headless mission makes it with none
/// drawn, so that its pilots lose each other in the same clouds as in the window.
/// Null for a clear sky.
Clouds* AddClouds(engine::Scene& scene, const WorldOptions& options, int drawn);

/// What a quality level can afford: clouds drawn at once, and the rings of the tree
/// and grass boards around the camera's cell (0 grass rings: no grass).
struct WorldBudget {
    int clouds = 140;
    int treeRings = 2;
    int grassRings = 3;
};
WorldBudget BudgetAt(int qualityLevel);

} // namespace vyr::environment

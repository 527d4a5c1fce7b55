#pragma once
// The meshes of the ground boards: trees, houses and grass tufts of one cell, placed
// from the map's land-use layer on the height grid (woods dense, hedgerow trees in
// the fields and pastures, houses and a few trees in towns; grass on the meadows, fields, downs and airfields but
// never on a paved runway or track, on the shore or in the sea). Each tree is scaled
// between minScale and maxScale and turned about its upright by a draw of its own;
// winter bares the trees. The draws are a hash of the position, so a cell made again
// looks the same and the mission's random sequence is untouched.

#include "engine/math/Types.h"
#include "engine/render/Mesh.h"

namespace engine {
class Terrain;
}

namespace vyr {
class MapData;
}

namespace vyr::environment {

struct VegetationSettings {
    float minScale = 0.8f, maxScale = 1.2f;
    /// m between tree places in woods.
    float treeSpacing = 19.0f;
    /// m between grass tufts.
    float tuftSpacing = 1.6f;
    bool winter = false;
};

/// Cell (i, j) of a board of cellSize in the terrain's frame: trees and houses.
engine::Mesh TreeCell(const MapData& map, const engine::Terrain& terrain, int i, int j, float cellSize,
                      const VegetationSettings& settings);
engine::Mesh GrassCell(const MapData& map, const engine::Terrain& terrain, int i, int j, float cellSize,
                       const VegetationSettings& settings);

/// True on a paved runway or its perimeter track (world x, z of the map's frame).
bool OnPavement(const MapData& map, float x, float z);

} // namespace vyr::environment

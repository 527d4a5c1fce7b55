#pragma once
// A board of square cells that follows the camera across the map, each cell a
// mesh made when it comes into range and dropped when it leaves it: the trees and
// the grass tufts near the viewer. Cells towards the board's edge sink into the
// ground (by up to `sinkDepth`), so that they fade out instead of popping. The
// board shows only while the camera is lower than `maxHeight` above the ground.
//
// Positions are in the board's frame (under the map's root, so the floating origin
// carries it); ground heights come from the terrain's grid (engine::Terrain).

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class SceneObject;
class Terrain;
} // namespace engine

namespace vyr::environment {

class GroundBoard : public engine::Component {
public:
    /// Builds the mesh of cell (i, j), covering [i × cellSize, (i + 1) × cellSize) in x
    /// and the same in z of the board's frame; an empty mesh leaves the cell bare.
    using CellBuilder = std::function<engine::Mesh(int i, int j)>;

    float cellSize = 500.0f;
    /// Cells each side of the camera's one.
    int rings = 2;
    float sinkDepth = 20.0f;
    /// m above the ground under the camera.
    float maxHeight = 1e9f;
    /// The ground in the board's frame (the board sits at the terrain's origin).
    const engine::Terrain* terrain = nullptr;
    std::shared_ptr<engine::Material> material;
    CellBuilder builder;

    int CellCount() const { return int(cells_.size()); }

    void LateUpdate() override;

private:
    struct Cell {
        int i = 0, j = 0;
        engine::Ref<engine::SceneObject> object;
    };
    std::vector<Cell> cells_;
    int centerI_ = 1 << 30, centerJ_ = 1 << 30;
};

} // namespace vyr::environment

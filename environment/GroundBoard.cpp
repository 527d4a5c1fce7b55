/*
 * Keeps a square of cells, 2 × rings + 1 on a side, centred on the camera's cell. When the camera
 * crosses into another cell, LateUpdate destroys those out of range and calls builder for the
 * newcomers; each frame it also shows, hides and sinks the cells it holds.
 */
#include "environment/GroundBoard.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Terrain.h"
#include "engine/scene/Profiler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vyr::environment {

void GroundBoard::LateUpdate()
{
    VYR_PROFILE_SCOPE("ground board");
    const engine::Camera* camera = engine::Camera::Main(GetScene());
    if (!camera || !builder || !(cellSize > 0.0f)) return;
    const engine::Vector3 eye = GetTransform().InverseTransformPoint(camera->GetTransform().Position());
    // Floor, not truncation, keeps cells equal in width across zero: with 500 m cells, x = −10
    // falls in cell −1, not 0.
    const int ci = int(std::floor(eye.x / cellSize)), cj = int(std::floor(eye.z / cellSize));
    // The stored centre starts far off the map, so the first frame with a camera and a builder
    // fills the board.
    if (ci != centerI_ || cj != centerJ_) {
        centerI_ = ci;
        centerJ_ = cj;
        // Drop the cells that left the board, then make the ones that came onto it.
        std::erase_if(cells_, [&](Cell& c) {
            if (std::abs(c.i - ci) <= rings && std::abs(c.j - cj) <= rings) return false;
            if (engine::SceneObject* o = c.object.Get()) GetScene().DestroyImmediate(o);
            return true;
        });
        for (int j = cj - rings; j <= cj + rings; ++j)
            for (int i = ci - rings; i <= ci + rings; ++i) {
                if (std::any_of(cells_.begin(), cells_.end(), [&](const Cell& c) { return c.i == i && c.j == j; })) continue;
                Cell cell{i, j, nullptr};
                engine::Mesh mesh = builder(i, j);
                if (mesh.TriangleCount() > 0) {
                    engine::SceneObject* o =
                        GetScene().CreateObject(Object().Name() + " " + std::to_string(i) + "," + std::to_string(j), &GetTransform());
                    o->SetLayer(Object().Layer());
                    auto* r = o->AddComponent<engine::MeshRenderer>();
                    r->mesh = std::make_shared<engine::Mesh>(std::move(mesh));
                    r->SetSharedMaterial(material);
                    cell.object = o;
                }
                // Bare cells are recorded too, without an object, so that builder is not asked for
                // them again while they stay on the board.
                cells_.push_back(cell);
            }
    }
    const float reach = cellSize * (float(rings) + 0.5f);
    const float ground = terrain ? terrain->HeightAt(eye.x, eye.z) : 0.0f;
    const bool show = eye.y - ground < maxHeight;
    for (Cell& c : cells_) {
        engine::SceneObject* o = c.object.Get();
        if (!o) continue;
        if (o->ActiveSelf() != show) o->SetActive(show);
        const float dx = (float(c.i) + 0.5f) * cellSize - eye.x, dz = (float(c.j) + 0.5f) * cellSize - eye.z;
        // By default reach is 1250 m: cells stay level up to 750 m from the camera, are 10 m down
        // at 1000 m and the full 20 m at 1250 m.
        const float t = std::clamp((std::sqrt(dx * dx + dz * dz) - 0.6f * reach) / (0.4f * reach), 0.0f, 1.0f);
        // Only the height moves, since the builder's vertices are already in the board's frame.
        o->GetTransform().SetLocalPosition({0.0f, -t * sinkDepth, 0.0f});
    }
}

} // namespace vyr::environment

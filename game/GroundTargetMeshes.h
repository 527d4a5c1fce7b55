#pragma once
// GroundTargetMeshes: the looks of ground objects, built from their sizes (no art
// files), standing on y = 0, centred in x and z, long side along z:
//   hangar   an arched roof over the length (a half ellipse of the width and height)
//   tank     an upright cylinder of the width and height, with a ring of earth bank
//   hut      a box with a ridged roof
//   aircraft the placeholder fighter, parked on its wheels
// and the wreck of any of them: a low, blackened heap of the object's footprint.
// Meshes are shared per shape and size; load time only.

#include "engine/math/Types.h"

#include <memory>
#include <string>

namespace engine {
class Mesh;
}

namespace vyr {

struct GroundTargetMeshes {
    /// The look of `shape` ("hangar", "tank", "hut", "aircraft"; any other: a box) of full
    /// size (width x, height y, length z), painted `color`.
    static std::shared_ptr<engine::Mesh> Intact(const std::string& shape, const engine::Vector3& size,
                                                const engine::Vector4& color);
    static std::shared_ptr<engine::Mesh> Wreck(const engine::Vector3& size);
};

} // namespace vyr

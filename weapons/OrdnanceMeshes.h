#pragma once
// OrdnanceMeshes: the looks of bombs and rockets, built from their sizes (no art
// files): a bomb is a lofted body — rounded nose, straight body, tapering tail
// cone; a rocket a slim tube with a pointed head. Along +z (forward), centred on
// the middle of the length. Meshes are shared per size; load time only.

#include <memory>

namespace engine {
class Material;
class Mesh;
class SceneObject;
}

namespace vyr {

struct OrdnanceMeshes {
    static std::shared_ptr<engine::Mesh> Bomb(float length, float diameter);
    static std::shared_ptr<engine::Mesh> Rocket(float length, float diameter);
    /// The shared material of ordnance (a dull olive).
    static std::shared_ptr<engine::Material> Paint();
    /// Adds a renderer of `mesh` with the ordnance paint to `object`.
    static void AddLook(engine::SceneObject& object, std::shared_ptr<engine::Mesh> mesh);
};

} // namespace vyr

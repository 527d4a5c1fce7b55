#pragma once
// Draws a mesh with its materials at its object's pose: sub-mesh i with
// materials[i] (sub-meshes without a material are not drawn, so an empty material
// list draws nothing). Only enabled renderers on active objects take part.
//
// Visibility: IsVisible() is true when the last frame the Renderer drew of this
// scene selected the renderer: enabled, with a mesh, on a layer the camera sees,
// in the level its LOD group shows, and inside the view frustum, whatever its
// materials. Headless (no Renderer) it stays false.

#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

class LODGroup;
class Renderer;
namespace internal {
template <typename T>
class Registry;
}

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;

    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;

    /// The first material, or null.
    const std::shared_ptr<Material>& SharedMaterial() const;
    /// Makes material the only one.
    void SetSharedMaterial(std::shared_ptr<Material> material);

    bool IsVisible() const { return visible_; }

    /// The drawn bounds in world space (empty without a mesh).
    Bounds WorldBounds() const;

    /// For a renderer that deforms its mesh (SkinnedMeshRenderer): the matrices the vertex
    /// shader blends, brought up to date; empty (the default) draws the mesh rigid. The
    /// Renderer calls it once per picture before culling.
    virtual std::span<const Matrix4> SkinMatrices() { return {}; }
    /// The drawn bounds in this object's frame: the mesh's, or the deformed mesh's.
    virtual Bounds LocalBounds() const { return mesh ? mesh->GetBounds() : Bounds{}; }

    /// The LOD group whose levels list this renderer, or null.
    LODGroup* GetLODGroup() const { return lodGroup_.Get(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Renderer;
    friend class LODGroup;
    friend class internal::Registry<MeshRenderer>;

    int registrySlot_ = -1;
    bool visible_ = false;
    Ref<LODGroup> lodGroup_;
    uint8_t lodMask_ = 0; ///< bit n: listed in level n of lodGroup_
};

} // namespace engine

#include "engine/render/MeshRenderer.h"

#include "engine/render/LODGroup.h"
#include "engine/render/internal/Registry.h"
#include "engine/scene/SceneObject.h"

namespace engine {

const std::shared_ptr<Material>& MeshRenderer::SharedMaterial() const
{
    static const std::shared_ptr<Material> none;
    return materials.empty() ? none : materials.front();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material)
{
    materials.clear();
    materials.push_back(std::move(material));
}

Bounds MeshRenderer::WorldBounds() const
{
    if (!mesh) return {};
    return LocalBounds().Transformed(GetTransform().LocalToWorldMatrix());
}

void MeshRenderer::OnEnable() { internal::Registry<MeshRenderer>::Add(this, registrySlot_); }

void MeshRenderer::OnDisable()
{
    internal::Registry<MeshRenderer>::Remove(this, registrySlot_);
    visible_ = false;
}

void MeshRenderer::OnDestroy()
{
    lodGroup_ = nullptr;
    lodMask_ = 0;
}

} // namespace engine

#include "core/FilterRenderer.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace vyr {

namespace {

bool Declares(const engine::SceneObject& object, VyrComponent::MergeRole role)
{
    for (const auto& c : object.Components()) {
        auto* v = dynamic_cast<const VyrComponent*>(c.get());
        if (v && v->MeshMergeRole() == role) return true;
    }
    return false;
}

} // namespace

FilterRenderer::FilterRenderer(const engine::SceneObject& object) : rend(object.GetComponent<engine::MeshRenderer>()) {}

bool FilterRenderer::Deforms(const engine::MeshRenderer& renderer) { return renderer.mesh && renderer.mesh->HasSkin(); }

bool FilterRenderer::IsMergeable(const std::shared_ptr<engine::Material>& requiredMaterial) const
{
    if (!rend || Deforms(*rend)) return false;
    const engine::SceneObject& object = rend->Object();
    using Role = VyrComponent::MergeRole;
    if (Declares(object, Role::Unmerged) || Declares(object, Role::UnmergedBelow)) return false;
    for (const engine::Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
        if (Declares(t->Object(), Role::UnmergedBelow)) return false;
    return rend->SharedMaterial() == requiredMaterial;
}

bool FilterRenderer::IsMobile(const HydraulicTest& hydraulics, std::span<const engine::Transform* const> exceptions) const
{
    if (!rend) return false;
    const engine::Transform& tr = rend->GetTransform();
    if (Declares(tr.Object(), VyrComponent::MergeRole::Mobile)) return true;
    const engine::Transform* parent = tr.Parent();
    if (hydraulics && (hydraulics(tr) || (parent && hydraulics(*parent)))) return true;
    const auto listed = [&](const engine::Transform* t) {
        return t && std::find(exceptions.begin(), exceptions.end(), t) != exceptions.end();
    };
    return listed(&tr) || listed(parent);
}

} // namespace vyr

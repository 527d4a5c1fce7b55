#pragma once
// FilterRenderer: one drawable part of an aircraft as the mesh merger sees it —
// the renderer of a scene object, which holds the part's mesh (the engine keeps a
// renderer's mesh on the renderer itself, so the pair of "mesh holder" and
// "renderer" is one component). Compared by the renderer.
//
// Whether a part may be merged and whether it moves is read from the roles its
// VyrComponents declare (VyrComponent::MeshMergeRole), so the merger needs no
// knowledge of propellers, turrets or control surfaces.

#include "core/VyrComponent.h"

#include <functional>
#include <memory>
#include <span>

namespace engine {
class Material;
class MeshRenderer;
class SceneObject;
class Transform;
}

namespace vyr {

struct FilterRenderer {
    /// Answers whether a transform is an essential part of one of the aircraft's hydraulic
    /// systems (gear legs, flaps, canopy, bomb-bay doors). Empty: none is.
    using HydraulicTest = std::function<bool(const engine::Transform&)>;

    engine::MeshRenderer* rend = nullptr; ///< the part's renderer and mesh; never null once built

    explicit FilterRenderer(engine::MeshRenderer& renderer) : rend(&renderer) {}
    /// The renderer on `object` (rend null when it has none).
    explicit FilterRenderer(const engine::SceneObject& object);

    bool operator==(const FilterRenderer& o) const { return rend == o.rend; }

    /// False when the mesh deforms (Deforms), the object declares Unmerged or UnmergedBelow,
    /// or one of its ancestors UnmergedBelow; otherwise true exactly when its shared
    /// material is requiredMaterial.
    bool IsMergeable(const std::shared_ptr<engine::Material>& requiredMaterial) const;

    /// A skinned mesh moves with its bones: only its own renderer can draw it.
    static bool Deforms(const engine::MeshRenderer& renderer);
    /// True when the object declares Mobile, when it or its parent is an essential part of
    /// a hydraulic system, or when it or its parent is one of `exceptions`.
    bool IsMobile(const HydraulicTest& hydraulics, std::span<const engine::Transform* const> exceptions) const;
};

} // namespace vyr

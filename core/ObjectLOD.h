#pragma once
// ObjectLOD: the level-of-detail manager of an aircraft (its child "LOD Manager"),
// created at initialization when the template has none. It draws the aircraft at four
// distances through the engine's LODGroup on the aircraft's root, with transition
// heights (fractions of the screen's height) 0.5, 0.15, 0.05 and 0:
//   level 0  the parts never merged (propeller, glazing), the moving parts each by
//            itself, and "Fixed Merged" (every part that never moves, in one mesh)
//   level 1  the parts never merged and "Full Merged" (everything, as posed at rest)
//   level 2  "LOD 2", a copy of the full merged mesh
//   level 3  "LOD 3", a copy of LOD 2
// The first loss of a part with renderers switches it to broken mode, for good: LOD 2
// and LOD 3 then draw nothing and the far levels show the level-1 set, whose merged
// mesh was rebuilt without the lost part, so a wing shot off is missing from afar too.
//
// The merged meshes are built by Build() (VyrComplexMerger), which the owner calls
// once its parts carry their meshes; InitializeFirstTime builds them when the
// template's parts already do. Each frame the visible level is read back; a change
// raises OnSwitchEvent.

#include "core/FilterRenderer.h"
#include "core/VyrComponent.h"

#include "engine/scene/Event.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class LODGroup;
class Material;
class Mesh;
class MeshRenderer;
class Transform;
}

namespace vyr {

class VyrComplex;
class VyrComplexMerger;

class ObjectLOD : public VyrComponent {
public:
    static constexpr float lod0Limit = 0.5f;
    static constexpr float lod1Limit = 0.15f;
    static constexpr float lod2Limit = 0.05f;
    static constexpr float lod3Limit = 0.0f;

    /// Template setting (and the look's moving parts): parts to treat as moving.
    std::vector<const engine::Transform*> mobileFiltersExceptions;
    /// Whether a transform is an essential part of a hydraulic system (set by the aircraft).
    FilterRenderer::HydraulicTest hydraulics;
    engine::MeshRenderer* lod2 = nullptr; ///< far model; made from the full merged mesh when none
    engine::MeshRenderer* lod3 = nullptr;
    engine::Event<int> OnSwitchEvent;     ///< the new visible level
    /// Makes the far levels' mesh from the full merged one (a coarser copy); empty: they
    /// share the full merged mesh.
    std::function<std::shared_ptr<engine::Mesh>(const engine::Mesh&)> farMesh;

    ObjectLOD();
    ~ObjectLOD() override;

    void InitializeFirstTime(VyrObject* vyrObj) override;
    /// Builds the merged meshes from the complex's renderers (the fuselage core's material
    /// is commonMaterial; null: the first rigid renderer's) and fills the levels. Again: rebuilds.
    void Build(std::shared_ptr<engine::Material> commonMaterial = nullptr);
    void ResetLODGroup();
    void OnPartDetached(VyrComplex* debris);
    void ToggleBrokenMode();
    void LateUpdate() override;

    /// The level visible in the last frame drawn (−1: none yet, or culled).
    int LOD() const { return lod_; }
    bool BrokenMode() const { return brokenMode_; }
    const VyrComplexMerger* Merger() const { return merger_.get(); }
    engine::LODGroup* Group() const { return lodGroup_; }

private:
    std::unique_ptr<VyrComplexMerger> merger_;
    engine::LODGroup* lodGroup_ = nullptr;
    bool brokenMode_ = false;
    int lod_ = -1;
    bool subscribed_ = false; ///< to the complex's onPartDetached (both live as long as the aircraft)
};

} // namespace vyr

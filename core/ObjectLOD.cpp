#include "core/ObjectLOD.h"

#include "core/Extensions.h"
#include "core/FilterRenderer.h"
#include "core/VyrComplex.h"
#include "core/VyrComplexMerger.h"
#include "core/VyrLayers.h"

#include "engine/render/LODGroup.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace vyr {

ObjectLOD::ObjectLOD() = default;
ObjectLOD::~ObjectLOD() = default;

void ObjectLOD::InitializeFirstTime(VyrObject* vyrObj)
{
    VyrComponent::InitializeFirstTime(vyrObj);
    if (complex && !complex->renderers.empty()) Build();
}

void ObjectLOD::Build(std::shared_ptr<engine::Material> commonMaterial)
{
    if (!complex) return;
    engine::Transform& root = complex->GetTransform();
    lodGroup_ = root.Object().GetComponent<engine::LODGroup>();
    if (!lodGroup_) lodGroup_ = root.Object().AddComponent<engine::LODGroup>();
    // Built again: the old merged outputs go, their parts draw themselves until the new ones.
    if (merger_) {
        for (const FilterRenderer& e : merger_->fixedMerged.filtRends)
            if (e.rend) e.rend->SetEnabled(true);
        for (auto* out : {merger_->fixedMerged.renderer, merger_->fullMerged.renderer}) {
            if (!out) continue;
            std::erase(complex->renderers, out);
            GetScene().DestroyImmediate(&out->Object());
        }
        merger_.reset();
    }
    if (!commonMaterial)
        for (engine::MeshRenderer* r : complex->renderers)
            if (r && r->SharedMaterial() && !FilterRenderer::Deforms(*r)) {
                commonMaterial = r->SharedMaterial();
                break;
            }
    merger_ = std::make_unique<VyrComplexMerger>(GetTransform(), *complex, commonMaterial, mobileFiltersExceptions,
                                                 hydraulics);
    auto copy = [&](const char* name, engine::MeshRenderer* from) {
        engine::SceneObject* o = Extensions::CreateChild(GetTransform(), name);
        o->SetLayer(VyrLayers::kVyrComplex);
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = from == merger_->fullMerged.renderer && farMesh && from->mesh ? farMesh(*from->mesh) : from->mesh;
        r->materials = from->materials;
        return r;
    };
    if (!brokenMode_) {
        if (!lod2) lod2 = copy("LOD 2", merger_->fullMerged.renderer);
        if (!lod3) lod3 = copy("LOD 3", lod2);
    }
    if (!subscribed_) {
        subscribed_ = true;
        complex->onPartDetached.Subscribe([this](VyrComplex* debris) { OnPartDetached(debris); });
    }
    ResetLODGroup();
}

void ObjectLOD::ResetLODGroup()
{
    if (!lodGroup_ || !merger_) return;
    const float limits[] = {lod0Limit, lod1Limit, lod2Limit, lod3Limit};
    std::vector<engine::LODGroup::LOD> levels(4);
    for (int i = 0; i < 4; ++i) levels[size_t(i)].screenRelativeTransitionHeight = limits[i];
    auto add = [&](int level, engine::MeshRenderer* r) {
        if (r) levels[size_t(level)].renderers.emplace_back(r);
    };
    auto addAll = [&](int level, const std::vector<FilterRenderer>& list) {
        for (const FilterRenderer& e : list) add(level, e.rend);
    };
    addAll(0, merger_->unMergedFiltRends);
    addAll(0, merger_->mobileFiltRends);
    add(0, merger_->fixedMerged.renderer);
    for (int level = 1; level < 4; ++level) {
        if (level == 1 || brokenMode_) {
            addAll(level, merger_->unMergedFiltRends);
            add(level, merger_->fullMerged.renderer);
        }
    }
    add(2, lod2);
    add(3, lod3);
    lodGroup_->SetLODs(std::move(levels));
    lodGroup_->RecalculateBounds();
}

void ObjectLOD::OnPartDetached(VyrComplex* debris)
{
    if (!debris || !merger_) return;
    merger_->OnPartDetached(*debris);
    if (!brokenMode_ && !debris->renderers.empty()) ToggleBrokenMode();
    ResetLODGroup();
}

void ObjectLOD::ToggleBrokenMode()
{
    if (brokenMode_) return;
    brokenMode_ = true;
    for (engine::MeshRenderer* r : {lod2, lod3}) {
        if (!r) continue;
        for (engine::Transform* child : std::vector<engine::Transform*>(r->GetTransform().Children()))
            GetScene().Destroy(&child->Object());
        r->materials.clear();
    }
}

void ObjectLOD::LateUpdate()
{
    if (!merger_) return;
    int level = 0;
    if (lod3 && lod3->IsVisible())
        level = 3;
    else if (lod2 && lod2->IsVisible())
        level = 2;
    else if (merger_->fullMerged.renderer && merger_->fullMerged.renderer->IsVisible())
        level = 1;
    else if (lodGroup_ && lodGroup_->CurrentLevel() >= 0)
        level = lodGroup_->CurrentLevel();
    if (level == lod_) return;
    lod_ = level;
    OnSwitchEvent.Invoke(level);
}

} // namespace vyr

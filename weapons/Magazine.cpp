#include "weapons/Magazine.h"

#include "core/VyrComplex.h"
#include "engine/assets/ErrorReport.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Debug.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/TemplateCache.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace vyr {

void Magazine::SetReferences(VyrObject* vyrObj)
{
    AmmoContainer::SetReferences(vyrObj);
    if (markers.empty())
        for (int m : markerAmmo) markers.push_back({m, nullptr});
    filter = Object().GetComponent<engine::MeshRenderer>();
    useMarkers = markers.size() > 1 && filter;
}

void Magazine::Rearm()
{
    AmmoContainer::Rearm();
    ShowMarker(int(markers.size()) - 1);
}

void Magazine::ShowMarker(int id)
{
    if (!useMarkers || id == currentMarker || id < 0 || id >= int(markers.size())) return;
    currentMarker = id;
    if (filter && markers[size_t(id)].mesh) filter->mesh = markers[size_t(id)].mesh;
}

bool Magazine::EjectRound()
{
    if (!AmmoContainer::EjectRound()) return false;
    // One step per round taken; the emptiest marker is the floor.
    if (useMarkers && currentMarker > 0 && ammo < markers[size_t(currentMarker)].minAmmo) ShowMarker(currentMarker - 1);
    return true;
}

void Magazine::DeclareFields(engine::FieldList& f)
{
    AmmoContainer::DeclareFields(f);
    f.Add("markerAmmo", &Magazine::markerAmmo, engine::FieldRange::Between(0, 100000).Elements(256));
}

void MagazineStorage::InitializeFirstTime(VyrObject* vyrObj)
{
    magsCount = magsLeft = int(std::min(positions.size(), localRotations.size()));
    // What one full magazine weighs, from a copy of the template made and dropped at once.
    if (const engine::Template* t = MagTemplate()) {
        if (engine::SceneObject* o = t->Instantiate(GetScene(), engine::Vector3(0.0f), engine::kIdentityRotation)) {
            if (const auto* mag = o->GetComponent<Magazine>()) loadedMass_ = mag->LoadedMass();
            GetScene().DestroyImmediate(o);
        }
    }
    VyrPart::InitializeFirstTime(vyrObj);
}

const engine::Template* MagazineStorage::MagTemplate() const
{
    if (!templates || magRef.empty()) return nullptr;
    engine::ErrorReport report;
    const engine::Template* t = templates->Get(magRef, report);
    if (!report.Empty()) engine::Debug::LogError(report.ToString(), Name());
    return t;
}

Magazine* MagazineStorage::GetMag()
{
    if (magsLeft <= 0) return nullptr;
    const engine::Template* t = MagTemplate();
    if (!t) return nullptr;
    engine::Transform* root = &GetTransform();
    while (root->Parent()) root = root->Parent();
    engine::SceneObject* o = t->Instantiate(GetScene(), GetTransform().Position(), GetTransform().Rotation());
    auto* mag = o ? o->GetComponent<Magazine>() : nullptr;
    if (!mag) {
        engine::Debug::LogError("\"" + magRef + "\" is no magazine", Name());
        if (o) GetScene().DestroyImmediate(o);
        return nullptr;
    }
    o->GetTransform().SetParent(root, true);
    if (vyrObject) mag->Initialize(vyrObject);
    // Its mass moves from the spares to the magazine: the aircraft's total stays.
    --magsLeft;
    return mag;
}

float MagazineStorage::Mass() const { return loadedMass_ * float(magsLeft); }

void MagazineStorage::DeclareFields(engine::FieldList& f)
{
    VyrPart::DeclareFields(f);
    f.Add("magRef", &MagazineStorage::magRef);
    f.Add("positions", &MagazineStorage::positions, engine::FieldRange::Signed(100).Elements(256));
    f.Add("localRotations", &MagazineStorage::localRotations, engine::FieldRange::Signed(360).Elements(256));
}

} // namespace vyr

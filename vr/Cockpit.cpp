#include "vr/Cockpit.h"

#include "core/ObjectLOD.h"
#include "core/VyrComplex.h"
#include "core/VyrObject.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

namespace vyr {

void Cockpit::Start()
{
    const VyrObject* obj = Object().GetComponentInParent<VyrObject>();
    ObjectLOD* lod = obj && obj->complex ? obj->complex->lod : nullptr;
    if (!lod) return;
    lod_ = lod;
    handle_ = lod->OnSwitchEvent.Subscribe([this](int level) { OnLodSwitch(level); });
}

void Cockpit::OnDestroy()
{
    if (ObjectLOD* lod = lod_.Get()) lod->OnSwitchEvent.Unsubscribe(handle_);
    lod_ = nullptr;
}

void Cockpit::OnLodSwitch(int level)
{
    if (complexCockpit) complexCockpit->SetActive(level == 0);
}

void Cockpit::DeclareFields(engine::FieldList& f) { f.Add("complexCockpit", &Cockpit::complexCockpit); }

} // namespace vyr

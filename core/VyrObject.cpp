#include "core/VyrObject.h"

#include "core/Extensions.h"
#include "core/GameState.h"
#include "core/VyrComplex.h"
#include "core/VyrDebris.h"
#include "core/VyrLayers.h"
#include "core/VyrSimple.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"

namespace vyr {

void VyrObject::MarkDestroyed(const char* cause)
{
    if (!destroyed || lossTime < 0.0) {
        lossCause = cause;
        lossTime = GetScene().GetTime().time;
        CombatRecord::CreditLoss(*this, lossTime);
    }
    destroyed = true;
}

int VyrObject::DefaultLayer() const { return VyrLayers::kDefault; }

void VyrObject::SetReferences()
{
    engine::SceneObject& object = Object();
    tr = &object.GetTransform();
    simpleDamage = object.GetComponent<VyrSimple>();
    complex = object.GetComponent<VyrComplex>();
    debris = object.GetComponent<VyrDebris>();
    aircraft = nullptr;
    for (const auto& c : object.Components()) {
        auto* o = dynamic_cast<VyrObject*>(c.get());
        if (o && !o->Destroyed() && (aircraft = o->AsAircraft())) break;
    }
    if (!GameState::isPlaying) return;

    object.SetLayer(complex ? VyrLayers::kVyrComplex : VyrLayers::kDefault);
    // Everything built into the map moves with the map's one body, keeping its settings.
    const engine::Transform* mapTr = GameState::MapTr();
    if (mapTr && tr->IsChildOf(*mapTr))
        rb = GameState::MapRb();
    else
        rb = Extensions::GetCreateComponent<engine::Rigidbody>(object);
}

void VyrObject::Initialize()
{
    SetReferences();
    if (warOnly && !GameState::war) {
        GetScene().Destroy(&Object());
        return;
    }
    GameState::AddVyrObject(this);
    initialized = true;
}

void VyrObject::Explosion(const engine::Vector3& center, float tnt)
{
    if (simpleDamage) simpleDamage->Explosion(center, tnt);
}

void VyrObject::Start()
{
    if (!initialized) Initialize();
}

void VyrObject::DeclareFields(engine::FieldList& f) { f.Add("warOnly", &VyrObject::warOnly); }

} // namespace vyr

#include "crew/CrewSeat.h"

#include "core/Mathv.h"
#include "core/ObjectData.h"
#include "core/VyrObject.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace vyr {

void CrewSeat::InitializeFirstTime(VyrObject* vyrObj)
{
    if (!zoomedPOV) zoomedPOV = defaultPOV;
    if (!magTrash) magTrash = &Object();
    BasicSeat::InitializeFirstTime(vyrObj);
    canopy_ = canopy;

    // The facing in the aircraft's frame, level: the crosshair and the gunners' rest
    // direction follow the aircraft, not the seat's own tilt.
    const engine::Transform* root = vyrObject && vyrObject->tr ? vyrObject->tr : nullptr;
    engine::Vector3 local = root ? root->InverseTransformDirection(GetTransform().Forward()) : GetTransform().Forward();
    local.y = 0.0f;
    local = engine::Normalized(local);
    localDirection = engine::SqrMagnitude(local) > 0.0f ? local : engine::kForward;
    spotted.clear();
}

HydraulicSystem* CrewSeat::Canopy() const { return Initialized() ? canopy_.Get() : canopy; }

float CrewSeat::CockpitAudio() const
{
    if (!aircraft) return 0.0f;
    const HydraulicSystem* c = Canopy();
    if (!c || c->disabled) return audioRatio;
    return engine::Lerp(audioRatio, closedRatio, Mathv::SmoothStart(1.0f - c->state, 5));
}

void CrewSeat::AiUpdate(CrewMember& crew)
{
    BasicSeat::AiUpdate(crew);
    // Hand-fed guns start their magazine change here once they exist; until then
    // reloadableGuns stays empty and there is nothing to check.
}

engine::Vector3 CrewSeat::DefaultDirection() const
{
    const engine::Transform* frame = data ? &data->GetTransform() : (vyrObject ? vyrObject->tr : nullptr);
    return frame ? frame->TransformDirection(localDirection) : GetTransform().TransformDirection(localDirection);
}

engine::Vector3 CrewSeat::CrosshairDirection() const { return DefaultDirection() * crosshairDistance; }

void CrewSeat::TryReload()
{
    // Nothing can be re-magazined before hand-fed guns exist (reloadableGuns is empty).
    if (handsBusy) return;
}

engine::Routine CrewSeat::Reload(Gun* /*gun*/)
{
    // Without guns and magazine storages the change ends at once (the first step of
    // the routine), leaving the hands free.
    co_return;
}

void CrewSeat::DeclareFields(engine::FieldList& f)
{
    BasicSeat::DeclareFields(f);
    f.Add("canopy", &CrewSeat::canopy);
    f.Add("audioRatio", &CrewSeat::audioRatio, engine::FieldRange::Fraction());
    f.Add("closedRatio", &CrewSeat::closedRatio, engine::FieldRange::Fraction());
    f.Add("magTrash", &CrewSeat::magTrash);
    f.Add("sightFront", &CrewSeat::sightFront, engine::FieldRange::Fraction());
    f.Add("sightSides", &CrewSeat::sightSides, engine::FieldRange::Fraction());
    f.Add("sightRear", &CrewSeat::sightRear, engine::FieldRange::Fraction());
    f.Add("sightTop", &CrewSeat::sightTop, engine::FieldRange::Fraction());
    f.Add("sightBottom", &CrewSeat::sightBottom, engine::FieldRange::Fraction());
}

} // namespace vyr

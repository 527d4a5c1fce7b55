#include "crew/CrewSeat.h"

#include "core/Mathv.h"
#include "core/ObjectData.h"
#include "core/VyrObject.h"
#include "weapons/AmmoContainer.h"
#include "weapons/Gun.h"
#include "crew/HandGrip.h"
#include "weapons/Magazine.h"

#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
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
    if (handsBusy) return;
    for (Gun* gun : reloadableGuns)
        if (gun && !gun->Destroyed() && gun->MustBeReloaded()) {
            StartRoutine(Reload(gun));
            return;
        }
}

engine::Vector3 CrewSeat::DefaultDirection() const
{
    const engine::Transform* frame = data ? &data->GetTransform() : (vyrObject ? vyrObject->tr : nullptr);
    return frame ? frame->TransformDirection(localDirection) : GetTransform().TransformDirection(localDirection);
}

engine::Vector3 CrewSeat::CrosshairDirection() const { return DefaultDirection() * crosshairDistance; }

void CrewSeat::TryReload()
{
    if (handsBusy) return;
    for (Gun* gun : reloadableGuns)
        if (gun && !gun->Destroyed() && gun->vyrObject == vyrObject && gun->CanBeReloaded()) {
            StartRoutine(Reload(gun));
            return;
        }
}

void CrewSeat::HoldLeft(engine::Component* thing)
{
    HandGrip* g = thing ? thing->Object().GetComponentInChildren<HandGrip>(true) : nullptr;
    NewGrips(CurrentGrip(true), g ? g : defaultLeftHand);
}

engine::Routine CrewSeat::Reload(Gun* target)
{
    engine::Ref<Gun> gun(target);
    if (!gun) co_return;
    // Cocking alone needs no spare magazine: a jam with rounds left is cleared by hand
    // (ending here because the storage is empty would leave the gun jammed for good, the
    // occupant trying again every frame).
    const bool onlyCocking = gun->magazine && gun->magazine->ammo > 0 && gun->MustBeCocked();
    if (!onlyCocking && (!gun->magStorage || gun->magStorage->magsLeft <= 0)) co_return;
    handsBusy = true;
    gun->reloading = true;
    engine::Transform& seat = GetTransform();

    if (!onlyCocking) {
        // The left hand takes the magazine on the gun first.
        engine::Ref<AmmoContainer> old(gun->magazine);
        HoldLeft(old.Get());
        co_await engine::WaitForSeconds{0.4f};
        if (!gun) {
            HoldLeft(nullptr);
            handsBusy = false;
            co_return;
        }
        // Off the gun and to the trash point.
        float travel = 0.0f;
        if (AmmoContainer* m = old.Get()) {
            gun->RemoveMagazine();
            m->GetTransform().SetParent(&seat, true);
            const engine::Vector3 start = m->GetTransform().LocalPosition();
            const engine::Vector3 trash = seat.InverseTransformPoint(magTrash ? magTrash->GetTransform().Position() : seat.Position());
            travel = engine::Magnitude(trash - start) / magTravelSpeed + magRemoveTime;
            for (float t = 0.0f; t < travel && old; t += GetScene().GetTime().deltaTime) {
                old->GetTransform().SetLocalPosition(engine::Lerp(start, trash, t / travel));
                co_await engine::NextFrame{};
            }
            HoldLeft(nullptr); // let go before it is gone
            if (AmmoContainer* gone = old.Get()) GetScene().Destroy(&gone->Object());
        }
        if (!gun || !gun->magStorage) {
            if (Gun* g = gun.Get()) g->reloading = false;
            HoldLeft(nullptr);
            handsBusy = false;
            co_return;
        }
        // A new one from the storage, held beside the seat, then onto the gun.
        engine::Ref<Magazine> fresh(gun->magStorage->GetMag());
        if (Magazine* m = fresh.Get()) {
            m->GetTransform().SetParent(&gun->GetTransform(), false);
            const engine::Vector3 held = gun->GetTransform().InverseTransformPoint(seat.TransformPoint({-0.2f, 0.0f, 0.0f}));
            m->GetTransform().SetLocalPosition(held);
            m->GetTransform().SetLocalRotation(engine::kIdentityRotation);
            HoldLeft(m);
            co_await engine::WaitForSeconds{1.0f};
            const float insert = travel > 0.0f ? travel : engine::Magnitude(held - gun->magazineLocalPos) / magTravelSpeed + magRemoveTime;
            for (float t = 0.0f; t < insert && fresh && gun; t += GetScene().GetTime().deltaTime) {
                fresh->GetTransform().SetLocalPosition(engine::Lerp(held, gun->magazineLocalPos, t / insert));
                co_await engine::NextFrame{};
            }
            if (fresh && gun) gun->LoadMagazine(*fresh);
            co_await engine::WaitForSeconds{0.2f};
        }
        HoldLeft(nullptr);
    }
    // The bolt, when the gun must be cocked.
    if (gun && gun->MustBeCocked()) {
        co_await engine::WaitForSeconds{0.3f};
        if (Gun* g = gun.Get()) g->PullBolt();
        while (gun && gun->BoltPulling()) co_await engine::NextFrame{};
    }
    if (Gun* g = gun.Get()) g->reloading = false;
    handsBusy = false;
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
    f.Add("reloadableGuns", &CrewSeat::reloadableGuns);
}

} // namespace vyr

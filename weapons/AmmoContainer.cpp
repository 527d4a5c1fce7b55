#include "weapons/AmmoContainer.h"

#include "weapons/Gun.h"
#include "weapons/GunPreset.h"
#include "weapons/WeaponsLibrary.h"

#include "core/VyrComplex.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace vyr {

float AmmoContainer::RoundMass() const { return gunPreset ? gunPreset->ammunition->FullMass() : 0.0f; }

void AmmoContainer::InitializeFirstTime(VyrObject* vyrObj)
{
    ammo = capacity;
    VyrPart::InitializeFirstTime(vyrObj);
}

void AmmoContainer::Rearm()
{
    VyrPart::Rearm();
    ammo = capacity;
}

float AmmoContainer::Mass() const { return RoundMass() * float(ammo) + emptyMass; }
float AmmoContainer::LoadedMass() const { return RoundMass() * float(capacity) + emptyMass; }

bool AmmoContainer::EjectRound()
{
    if (ammo <= 0) return false;
    --ammo;
    if (complex) complex->ShiftMass(-RoundMass());
    return true;
}

AmmoContainer* AmmoContainer::Load(Gun& gun)
{
    if (!gunPreset || gunPreset->ammunition->caliber != gun.gunPreset->ammunition->caliber) return nullptr;
    attachedGun = &gun;
    engine::Transform& t = GetTransform();
    t.SetParent(&gun.GetTransform(), false);
    t.SetLocalPosition(gun.magazineLocalPos);
    t.SetLocalRotation(engine::kIdentityRotation);
    return this;
}

AmmoContainer* AmmoContainer::CreateAmmoBelt(Gun& gun, int capacity, VyrObject* owner)
{
    engine::SceneObject* o = gun.GetScene().CreateObject(gun.Object().Name() + " Ammo Belt", &gun.GetTransform());
    auto* belt = o->AddComponent<AmmoContainer>();
    belt->capacity = capacity;
    belt->ammo = capacity;
    belt->gunPreset = gun.gunPreset;
    if (owner) belt->Initialize(owner);
    gun.LoadMagazine(*belt);
    return belt;
}

void AmmoContainer::DeclareFields(engine::FieldList& f)
{
    VyrPart::DeclareFields(f);
    f.Add("gunPreset", &AmmoContainer::gunPreset);
    f.Add("capacity", &AmmoContainer::capacity, engine::FieldRange::Between(0, 100000));
    f.Add("ejectVector", &AmmoContainer::ejectVector, engine::FieldRange::Signed(100));
}

} // namespace vyr

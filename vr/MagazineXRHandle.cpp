#include "vr/MagazineXRHandle.h"

#include "weapons/AmmunitionPreset.h"
#include "weapons/Gun.h"
#include "weapons/GunPreset.h"
#include "weapons/Magazine.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace vyr {

void MagazineXRHandle::Setup()
{
    CockpitInteractable::Setup();
    if (!mag) mag = Object().GetComponent<Magazine>();
    engine::Transform* root = &GetTransform();
    while (root->Parent()) root = root->Parent();
    guns = root->Object().GetComponentsInChildren<Gun>();
}

engine::Vector3 MagazineXRHandle::MagazinePoint(const Gun& gun) { return gun.GetTransform().TransformPoint(gun.magazineLocalPos); }

void MagazineXRHandle::VRInteraction(const engine::Vector3& gripPos, const engine::Quaternion& gripRot)
{
    if (!mag) return;
    if (Gun* on = mag->attachedGun) {
        if (glm::length(gripPos - MagazinePoint(*on)) > snapDistance) on->RemoveMagazine();
        return;
    }
    GetTransform().SetPositionAndRotation(gripPos, gripRot);
    const float caliber = mag->gunPreset ? mag->gunPreset->ammunition->caliber : -1.0f;
    for (Gun* gun : guns) {
        if (!gun || gun->magazine || gun->Destroyed() || !gun->gunPreset) continue;
        if (gun->gunPreset->ammunition->caliber != caliber) continue;
        if (glm::length(MagazinePoint(*gun) - GetTransform().Position()) > snapDistance) continue;
        gun->LoadMagazine(*mag);
        // One magazine feeds one gun: the first that takes it ends the search.
        if (mag->attachedGun) return;
    }
}

} // namespace vyr

#include "core/VyrSimple.h"

#include "core/GameState.h"
#include "core/VyrObject.h"
#include "engine/math/Vector.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Debug.h"
#include "engine/scene/Scene.h"

namespace vyr {

void VyrSimple::Start()
{
    if (!(bulletHp > 0.0f)) {
        engine::Debug::LogError("VyrSimple field \"bulletHp\" must be above 0; using 200", Name());
        bulletHp = 200.0f;
    }
    hp = tntHp;
    if (!counted_) ++liveCount_;
    counted_ = true;
}

void VyrSimple::OnDestroy()
{
    if (counted_) --liveCount_;
    counted_ = false;
}

void VyrSimple::Explosion(const engine::Vector3& center, float tnt)
{
    const float d = engine::Distance(GetTransform().Position(), center);
    if (d < radius + ExplosionRange(tnt))
        hp -= tnt;
    else if (d < radius + HalfExplosionRange(tnt))
        hp -= 0.5f * tnt;
    if (hp <= 0.0f) VyrDestroy();
}

void VyrSimple::BulletDamage(float energy)
{
    hp -= energy / 1000.0f / bulletHp * tntHp;
    if (hp <= 0.0f) VyrDestroy();
}

void VyrSimple::VyrDestroy()
{
    if (destroyedSelf) return;
    if (VyrObject* owner = Object().GetComponent<VyrObject>()) {
        if (owner->destroyed) return;
        owner->MarkDestroyed("destroyed");
        GameState::RemoveVyrObject(owner);
    }
    destroyedSelf = true;
    if (intactVersion) intactVersion->SetActive(false);
    if (destroyedVersion) destroyedVersion->SetActive(true);
    if (destroyAnim) GetScene().Destroy(&Object(), lifeTime);
}

void VyrSimple::DeclareFields(engine::FieldList& f)
{
    f.Add("radius", &VyrSimple::radius, engine::FieldRange::NonNegative(1e4));
    f.Add("tntHp", &VyrSimple::tntHp, engine::FieldRange::Positive(1e6));
    f.Add("bulletAffected", &VyrSimple::bulletAffected);
    f.Add("bulletHp", &VyrSimple::bulletHp, engine::FieldRange::Positive(1e7));
    f.Add("destroyAnim", &VyrSimple::destroyAnim);
    f.Add("lifeTime", &VyrSimple::lifeTime, engine::FieldRange::NonNegative(1e5));
    f.Add("intactVersion", &VyrSimple::intactVersion);
    f.Add("destroyedVersion", &VyrSimple::destroyedVersion);
}

} // namespace vyr

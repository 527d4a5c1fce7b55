#pragma once
// VyrSimple: hit points and an intact/destroyed swap for a simple destructible
// object (a building, a vehicle). Sits beside a VyrObject on the same scene
// object, which forwards blasts to it; projectiles call BulletDamage when
// bulletAffected is set.
//
// Hit points are kilograms of TNT: a blast takes its charge off them within the
// full range of the object's radius, half of it within the half range. At 0 the
// object is destroyed once: the owner VyrObject is marked destroyed and leaves
// GameState::vyrObjects, `intactVersion` is hidden and `destroyedVersion` shown, and
// with destroyAnim the whole object goes lifeTime seconds later.

#include "engine/math/Types.h"
#include "engine/scene/Component.h"

#include <cmath>

namespace engine {
class FieldList;
class SceneObject;
}

namespace vyr {

class VyrSimple : public engine::Component {
public:
    float radius = 5.0f;       ///< m: size of the object, added to the blast ranges
    float tntHp = 20.0f;       ///< hit points, kg of TNT
    bool bulletAffected = false; ///< projectiles damage it
    float bulletHp = 200.0f;   ///< kJ of projectile energy that take tntHp off; > 0
    bool destroyAnim = false;  ///< remove the whole object lifeTime s after destruction
    float lifeTime = 30.0f;    ///< s
    engine::SceneObject* intactVersion = nullptr;    ///< child shown until destroyed, or null
    engine::SceneObject* destroyedVersion = nullptr; ///< child shown once destroyed, or null

    /// Remaining hit points, kg of TNT.
    float Hp() const { return hp; }
    bool IsDestroyed() const { return destroyedSelf; }

    /// m: a charge of kg of TNT takes its full mass off a simple object's hit points
    /// within this distance of the object's radius. 0 for no charge; NaN for a negative one.
    static float ExplosionRange(float kg) { return std::sqrt(kg); }
    /// m: within this distance (beyond the full range) the charge takes half its mass.
    static float HalfExplosionRange(float kg) { return 2.0f * std::sqrt(kg); }

    /// A blast of tnt kg of TNT at center (world space, m): the full charge off the hit
    /// points within radius + ExplosionRange, half of it within radius + HalfExplosionRange.
    void Explosion(const engine::Vector3& center, float tnt);
    /// A projectile hit of `energy` J of kinetic energy: loses energy / 1000 / bulletHp × tntHp.
    void BulletDamage(float energy);
    /// Destroys the object (see the banner); nothing when it is already destroyed.
    void VyrDestroy();

    /// Hit points = tntHp; a bulletHp that is not above 0 is reported and replaced by 200.
    void Start() override;
    void OnDestroy() override;
    /// Simple objects started and not yet destroyed, in every scene (rounds look for ground
    /// objects only while there are any).
    static int LiveCount() { return liveCount_; }

    /// Template fields: radius, tntHp, bulletAffected, bulletHp, destroyAnim, lifeTime,
    /// intactVersion, destroyedVersion.
    static void DeclareFields(engine::FieldList& f);

private:
    float hp = 20.0f;
    bool destroyedSelf = false; // guards the swap even without a VyrObject beside it
    bool counted_ = false;
    static inline int liveCount_ = 0;
};

} // namespace vyr

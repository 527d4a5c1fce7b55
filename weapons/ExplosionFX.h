#pragma once
// ExplosionFX: the look and sound of one explosion, on the root of an explosion
// effect template. The template holds up to three variants as inactive children —
// on the ground, on the water, in the air — and is drawn for a charge of
// tntEquivalent kg of TNT; Explode(tnt) picks the variant, sizes it to the real
// charge and lets its sound travel at the speed of sound.
//
// Variant, with h the ground height under the effect and y its height: water when
// h < 2 and y < 2 (and the template has one); air when y − h > 2 (and it has one);
// else ground. On the water (h < 2) the effect is lowered by h, to the surface.
// Size: c = (tnt / tntEquivalent)^(1/3) scales the variant uniformly; above 1 m its
// particle systems unfold at 1/c of their speed (larger blasts unfold more slowly).
// Sound: armed at the burst; its front grows 343 m/s of game time each frame and
// `playSound` is called once, when it reaches the listener (`listenerPosition`). Both
// are optional seams: the game's explosions sound through SoundEvents::Explosion
// (ExplosiveFiller::Detonate), whose sound layer lets the sound travel itself. The
// effect removes itself after 30 s.

#include "engine/math/Types.h"
#include "engine/scene/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class FieldList;
class SceneObject;
}

namespace vyr {

class ExplosionFX : public engine::Component {
public:
    enum class Variant { Ground, Water, Air };

    static constexpr float lifeTime = 30.0f; ///< s

    // Template settings.
    float tntEquivalent = 50.0f;                    ///< kg of TNT the effect is drawn for
    engine::SceneObject* groundExplosion = nullptr; ///< child: the variant on the ground
    bool water = false;                             ///< the template has a water variant
    engine::SceneObject* waterExplosion = nullptr;
    bool air = false;                               ///< the template has an air variant
    engine::SceneObject* airExplosion = nullptr;
    std::vector<std::string> audioClips;            ///< clip ids, one drawn per burst

    // Run-time state.
    float range = 0.0f;       ///< m the sound front has travelled
    bool soundPlayed = true;  ///< armed (false) by Explode
    float scale = 1.0f;       ///< c of the last Explode
    Variant variant = Variant::Ground;
    std::string clip;         ///< the clip drawn for this burst

    /// The listener's world position, or false when there is none (headless).
    static inline std::function<bool(engine::Vector3&)> listenerPosition;
    /// Plays `clip` of an effect whose sound front reached the listener; null: silent.
    static inline std::function<void(ExplosionFX&, const std::string& clip)> playSound;

    /// The variant for ground height h and effect height y (m).
    static Variant ChooseVariant(float h, float y, bool hasWater, bool hasAir);
    /// c = (tnt / drawnFor)^(1/3); 1 when either is not above 0.
    static float Scale(float tnt, float drawnFor);

    /// See the banner. tnt in kg of TNT.
    void Explode(float tnt);

    void Update() override;

    /// Template fields: tntEquivalent, groundExplosion, water, waterExplosion, air,
    /// airExplosion, audioClips.
    static void DeclareFields(engine::FieldList& f);

private:
    float GroundHeight() const;
};

} // namespace vyr

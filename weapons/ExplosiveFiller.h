#pragma once
// ExplosiveFiller: the charge of a shell, bomb or rocket warhead, and the one
// routine every explosion goes through (Detonate):
//   1. the charge's explosion effect at the point (ExplosionFX sizes it to the charge)
//      and its sound (SoundEvents::Explosion: the sound layer lets it travel);
//   2. blast on every simulated object (VyrObject::Explosion: simple objects' hit
//      points, aircraft modules by the inverse square of distance);
//   3. fragments: the casing (the whole mass less the charge) breaks into n pieces,
//      each a ray from the point in a random direction that walks the aircraft parts
//      it meets like a small round (no hit effects, no ricochet).
//
// Fragment laws (m_f the casing, kg; n pieces):
//   n   = round(20 × (m_f / 0.115)^0.225)
//   d_f = √(m_f × 4500 / 0.115 / n / π)          (mm, the piece's "calibre")
//   R   = 30 × (m_f / n / 0.00575)^0.625         (m, how far a piece carries)
//   P0  = Ballistics::ApproximatePenetration(m_f / n, 1000, d_f)   (mm at the start)
// A charge whose whole mass is not above its explosive (m_f ≤ 0: a bare charge, or a
// content slip) throws no fragments rather than dividing by zero.
//
// Explosive types are content (content/explosives/*.json: "tntMultiplier", kg of TNT
// per kg, with its source); the filler keeps the multiplier it was loaded with.

#include "engine/math/Types.h"

#include <span>
#include <string>

namespace engine {
class JsonReader;
class Scene;
class Transform;
}

namespace vyr {

/// One explosive type (TNT, amatol, Composition B…).
class VyrComplex;

struct Explosive {
    std::string name = "TNT";
    float tntMultiplier = 1.0f; ///< kg of TNT equivalent per kg

    /// Reads {"name", "tntMultiplier", "source"}.
    static Explosive Load(const engine::JsonReader& r);
};

struct ExplosiveFiller {
    static constexpr float fragmentsAmountRef = 20.0f;
    static constexpr float fragmentsMassRef = 0.115f;  ///< kg
    static constexpr float totalAreaRef = 4500.0f;
    static constexpr float fragmentsVelocity = 1000.0f; ///< m/s
    static constexpr float fragmentsRangeRef = 30.0f;   ///< m
    static constexpr float speedOfSound = 343.0f;       ///< m/s

    float mass = 0.0f;          ///< kg of explosive
    Explosive explosive;        ///< its type
    std::string fx;             ///< explosion effect id ("" for none)

    /// kg of TNT equivalent.
    float Tnt() const { return mass * explosive.tntMultiplier; }

    /// The fragments of a casing (see the banner); all 0 for a casing that is not above 0.
    struct Fragments {
        int count = 0;
        float diameter = 0.0f;    ///< mm
        float range = 0.0f;       ///< m
        float penetration = 0.0f; ///< mm
    };
    static int AmountFragments(float casingMass);
    static float Diameter(int fragments, float casingMass);
    static float Range(float individualMass);
    static Fragments FragmentsOf(float casingMass);

    /// The burst at `pos` (world, m); totalMass (kg) is the whole shell's or bomb's, of
    /// which `mass` is the charge. The effect is a child of `parent` when given.
    void Detonate(engine::Scene& scene, const engine::Vector3& pos, float totalMass,
                  engine::Transform* parent = nullptr) const;
    /// The same with a charge given as kg of TNT (rounds carry TNT equivalents) and its
    /// casing's mass; `clips`: the sound clip ids to choose from (empty: the game's own).
    static void Detonate(engine::Scene& scene, float tnt, const std::string& fx, const engine::Vector3& pos,
                         float casingMass, engine::Transform* parent, std::span<const std::string> clips = {});

    /// s before a listener `distance` m away hears a burst at time scale `timeScale`;
    /// while the game is paused (time scale 0) the sound waits (infinity), never a
    /// division by zero.
    static float SoundDelay(float distance, float timeScale);

    /// Reads {"mass": kg, "explosive": "explosives/…", "fx": "effects/…"}; an explosive
    /// that does not load is reported and TNT used.
    static ExplosiveFiller Load(const engine::JsonReader& r);

    /// What the last Detonate threw (for tests and diagnostics).
    struct Stats {
        int fragmentsThrown = 0, fragmentHits = 0, partsPenetrated = 0;
    };
    static Stats& LastStats();
    /// The objects whose parts the last Detonate's fragments went into, once each.
    static std::span<VyrComplex* const> LastStruck();
};

} // namespace vyr

#pragma once
// ProjectileProperties: one round type of a cartridge (ball, armour-piercing,
// incendiary, tracer, mine shell), plain stored data inside its AmmunitionPreset.
// TracerProperties: the look of a cartridge's tracer streaks.
//
// Drag: a round slows under dv/dt = −k v² with k = π (diameter/2000)² × dragFactor
// / mass (1/m). dragFactor (kg/m³) is ½ ρ C_d of the round at sea level; the
// common default 0.1 (a C_d near 0.16) is far too little for real bullets, so each
// shipped round sets it from its published retained velocity.

#include "engine/math/Types.h"

#include <string>

namespace vyr {

struct TracerProperties {
    engine::Vector4 color{1.0f, 0.75f, 0.3f, 1.0f}; ///< RGBA 0…1 of the streak's head
    float length = 12.0f; ///< m: the streak drawn behind the round
    float width = 0.12f;  ///< m
    float scatter = 0.0f; ///< random lateral wobble of the streak, m (look only)
};

struct ProjectileProperties {
    static constexpr float kDefaultDragFactor = 0.1f;

    std::string name;             ///< display name ("AP M2"); AutoName() when empty
    float diameter = 7.62f;       ///< mm: set to the cartridge's calibre
    float mass = 0.0105f;         ///< kg: the projectile
    float baseVelocity = 750.0f;  ///< m/s: muzzle velocity from this gun
    float basePenetration = 5.0f; ///< mm of armour at baseVelocity, normal incidence
    float dragFactor = kDefaultDragFactor; ///< kg/m³: ½ ρ C_d (see the banner)
    bool ap = false, explosive = false, incendiary = false, tracer = false;
    float fillerTnt = 0.0f;       ///< kg TNT equivalent of an explosive round's charge
    float fuze = 0.0f;            ///< s: a self-destruct time fuze set at launch; 0 for none

    /// The round type's flags as "AP-HE-I-T" (in that order), "Ball" with none.
    std::string AutoName() const;
    /// mm of armour: 0.5 for a plain high-explosive round, else the kinetic estimate of
    /// Ballistics × 1.25 for AP, × 0.9 for a tracer, × 0.9 for an incendiary.
    float ApproxPenetration() const;
    /// Chance scale of setting a penetrated part on fire: 0 explosive, 1 incendiary
    /// (0.7 when also AP), 0.3 tracer, else 0.
    float FireChance() const;
    /// 1/m: k of the drag law (see the banner).
    float DragCoeff() const;
    /// s: how long a round of this calibre flies before it is dropped.
    float Lifetime() const;
};

} // namespace vyr

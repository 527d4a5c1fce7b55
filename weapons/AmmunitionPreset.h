#pragma once
// AmmunitionPreset: one cartridge type (content/ammunition/*.json), shared
// read-only by every gun that fires it: its calibre and case, recoil data, the
// round types it comes in and the repeating belt pattern they are loaded in.
//
// A preset file:
//   { "designation": "…", "source": "…", "notes": "…", "sources": { field: "…" },
//     "caliber": mm, "caseLength": mm, "mass": g (bullet, for recoil),
//     "cartridgeMass": g (a whole round; optional, else FullMass's estimate),
//     "propellantMass": g (optional: the gases' share of the recoil),
//     "defaultMuzzleVel": m/s,
//     "tracer": { "color": [r, g, b, a], "length": m, "width": m, "scatter": m },
//     "hits": { BulletHits effect ids },
//     "bullets": [ { "name", "mass" (kg), "baseVelocity" (m/s), "basePenetration" (mm),
//                    "dragFactor" (kg/m³), "ap", "explosive", "incendiary", "tracer",
//                    "fillerTnt" (kg), "fuze" (s),
//                    "velocityAt500": m/s, the published retained velocity at 500 m } ],
//     "defaultBelt": [indices into bullets, repeated] }
// Problems are reported with the file and field and the field keeps its default; a
// belt entry outside the bullet list is dropped, and an empty belt becomes every
// round type once, so a gun can always read its next round.

#include "weapons/BulletHits.h"
#include "weapons/ProjectileProperties.h"

#include <string>
#include <vector>

namespace engine {
class JsonReader;
}

namespace vyr {

class AmmunitionPreset {
public:
    /// kg per mm³ of calibre² × case length: a cartridge's mass estimate (7.62 × 51: 0.0237 kg).
    static constexpr float cartridgeMassCoeff = 8e-6f;

    std::string designation = "Ammunition";
    std::string source, notes;
    float caliber = 7.62f;          ///< mm
    float caseLength = 51.0f;       ///< mm
    float mass = 10.5f;             ///< g: the bullet, for recoil
    float cartridgeMass = 0.0f;     ///< g: a whole round; 0 uses the estimate
    float propellantMass = 0.0f;    ///< g: the charge, whose gases add to the recoil
    float defaultMuzzleVel = 750.0f; ///< m/s: recoil, convergence and aiming
    TracerProperties tracer;
    BulletHits bulletHits;
    std::vector<ProjectileProperties> bullets; ///< the round types; never empty
    std::vector<int> defaultBelt;              ///< indices into bullets; never empty, each valid
    /// m/s, per entry of bullets: the published retained velocity at 500 m (0: none given).
    std::vector<float> velocityAt500;

    /// Three plain rounds (7.62 mm, 10.5 g, 750 m/s) in the belt 0, 1, 2.
    AmmunitionPreset();

    /// kg: one complete round: cartridgeMass when given, else caliber² × caseLength × 8e-6.
    float FullMass() const;
    /// The round type at `beltPosition` of the pattern (taken modulo its length).
    const ProjectileProperties& BulletAt(int beltPosition) const;
    /// Index into bullets at `beltPosition` (modulo the belt's length).
    int BulletIndexAt(int beltPosition) const;
    /// N·s: the momentum one shot gives the gun: bullet mass × muzzle velocity plus the
    /// gases, taken as the charge leaving at 1.5 × the muzzle velocity (a common rule).
    float RecoilImpulse() const;

    static AmmunitionPreset Load(const engine::JsonReader& r);
};

} // namespace vyr

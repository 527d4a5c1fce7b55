#pragma once
// VyrModule: a part with structural integrity — 1 intact … 0 destroyed — that
// can be damaged, burn, be ripped (once, at integrity 0) and be repaired. Its
// hit points come from its material at the first initialization; a module
// without a material logs "<name> Has no material attached" and takes the
// default material's.
//
// Damage entry points (damage in hit points unless a name says integrity):
// SimpleDamage, KineticDamage (a penetrating round or fragment of `caliber` mm),
// BurnDamage (integrity), ExplosionDamage (a blast of tnt kg at a world point),
// DamageIntegrity. Subclasses give Rip() its meaning (a wing breaks off, an
// engine stops, a crew member dies).
//
// Fire: TryBurn may set a damaged module (integrity 0.8 or less) of an ignitable
// material on fire after a hit; a fire never goes out by itself, only Repair()
// clears it. Burning() spreads it over the owner complex's modules by simulated
// time, so callers may run it per step or per frame alike.

#include "core/ModuleMaterial.h"
#include "core/VyrPart.h"

#include "engine/math/Types.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <vector>

namespace engine {
class SceneObject;
}

namespace vyr {

class CrewMember;

class VyrModule : public VyrPart {
public:
    /// Blast reach: a charge of tnt kg damages modules within √(explosionCoeff × tnt) m.
    static constexpr float explosionCoeff = 500.0f;
    /// Blast hole calibre (mm) per hit point of blast damage.
    static constexpr float holeCoeff = 10.0f;
    /// m²: the blast law's d² is taken no smaller, so a burst on the module stays finite.
    static constexpr float minBlastSqrDistance = 1.0f;
    /// Integrity per second lost by every module near a fire, × 1 / max(d², 4 m²).
    static constexpr float burnRate = 0.07f;
    static constexpr float minBurnSqrDistance = 4.0f;
    /// Integrity above which a hit never sets the module on fire.
    static constexpr float maxIgnitionIntegrity = 0.8f;

    /// Template setting: what the module is made of; null for none (see the banner).
    std::shared_ptr<const ModuleMaterial> material;
    bool ripped = false;  ///< ripped at integrity 0, once
    bool burning = false; ///< on fire; only Repair() puts it out

    /// The integrity, 1 intact … 0 destroyed.
    float Integrity() const { return structureDamage; }
    /// The material, or the default one for a module without.
    const ModuleMaterial& Material() const { return material ? *material : ModuleMaterial::Default(); }
    float MaxHp() const { return maxHp; }

    void InitializeFirstTime(VyrObject* vyrObj) override;
    void AttachNewVyrObject(VyrObject* vyrObj) override;

    /// Integrity clamped below at 0.
    virtual float StructureIntegrity() const;
    /// False here; airframe sections that can break off say true.
    virtual bool Detachable() const { return false; }
    /// False here; crew members say true (impacts hurt them by the g they feel).
    virtual bool IsCrew() const { return false; }
    /// The crew member this module is, or null (lets the object model list its crew
    /// without depending on the crew's classes).
    virtual CrewMember* AsCrewMember() { return nullptr; }
    /// Loses damage / maxHp of integrity.
    virtual void SimpleDamage(float damage);
    /// Loses damage / maxHp of integrity, then may catch fire (TryBurn).
    virtual void KineticDamage(float damage, float caliber, float fireCoeff);
    /// Loses `damage` of integrity.
    virtual void BurnDamage(float damage);
    /// A blast of tnt kg of TNT at center (world, m): within √(500 tnt) m, kinetic damage
    /// D = 500 tnt / max(d², minBlastSqrDistance) × a random factor in [0.65, 1.5], with a
    /// hole of D × holeCoeff mm and no fire.
    virtual void ExplosionDamage(const engine::Vector3& center, float tnt);
    /// While this module burns: every module M of the owner complex (itself included) loses
    /// burnRate × t / max(d², minBurnSqrDistance) of integrity, d the distance between the
    /// two modules (m) and t the simulated time since the previous call (at most one
    /// frame's worth of fixed steps; the first call after ignition counts one step).
    virtual void Burning();
    /// ripped = true; subclasses add their consequences.
    virtual void Rip();
    /// The module's buoyancy while it is under water; its complex calls it each fixed step
    /// below 5 m (VyrComplex::WaterPhysics) for the modules it lists as floaters. Nothing here.
    virtual void Floating() {}

    /// integrity = clamp(integrity − integrityDamage, 0, 1); at 0, Rip() once.
    void DamageIntegrity(float integrityDamage);
    /// After a hit of `caliber` mm: unless the material is not ignitable, the module already
    /// burns or its integrity is above 0.8, catches fire with chance
    /// caliber² × fireCoeff / 60 × (1 − integrity) × burningChance (SetOnFire).
    void TryBurn(float caliber, float fireCoeff);
    /// Burning, the owner object marked burning, the material's fire effect spawned on the
    /// module (none without a bound effect library). Nothing when it already burns.
    void SetOnFire();
    /// Integrity 1, not ripped, not burning (the fire effect removed).
    void Repair();

    /// Template fields: VyrPart's, material.
    static void DeclareFields(engine::FieldList& f);

protected:
    engine::Ref<engine::SceneObject> burningEffect; ///< the fire effect instance, while burning
    engine::Ref<engine::Component> burningAudio;    ///< the fire's sound source
    float maxHp = ModuleMaterial{}.hp;              ///< hit points, from the material at first initialization

private:
    float structureDamage = 1.0f; // the integrity, despite the name
    long lastBurnStep_ = 0;       // fixed step of the previous Burning() call
    std::vector<VyrModule*> burnScratch_; // the modules a fire walks; capacity kept
};

} // namespace vyr

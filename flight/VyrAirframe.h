#pragma once
// VyrAirframe: base of every structural and aerodynamic part of an aircraft (wing
// and tail sections, control surfaces, flaps, slats, fuselage sections, the nose,
// spars). Each is a damageable module with an area; it builds its surface
// geometry and force element (Aero) from its scene node when it first sets its
// references, checks its structural load every physics step, floats on water, and
// is ripped off (or kills the aircraft, if vital) when it fails.
//
// Structure: built once, at the first SetReferences; a later attachment (the part
// torn off as debris) keeps it, since the quads are in the part's own frame and
// stay true. A ComplexAero may make an overlapping moving surface rebuild its own.
//
// Structural check (ForcesStress, called by the aircraft every step for every part
// in its airframe list), with q = 1 − (1 − integrity)², gLim = q × MaxG(),
// vLim = q × MaxSpd():
//   relaxed (stress −1) and within both limits: nothing;
//   else stress += max((|g| − gLim) / gLim × 5, (ias − vLim) / vLim × 10) × Δt, held in
//   [−1, 5]; above 0 the part loses stress × 0.2 × randToughness × Δt of integrity,
//   and is ripped when none is left. A limit of 0 (no strength left) counts any load
//   as beyond it. Parts off an aircraft, and parts that cannot detach, never strain.
//
// "On an aircraft" means the owner complex implements AirframeHost (see there).

#include "flight/Aero.h"
#include "flight/Quad.h"

#include "core/VyrModule.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {
class FieldList;
class Transform;
}

namespace vyr {

class Airfoil;
class AirframeHost;

class VyrAirframe : public VyrModule {
public:
    /// Limits of a part on no aircraft (the aircraft defaults): never used for strain, which
    /// needs an aircraft, but they keep the limits finite.
    static constexpr float defaultMaxG = 8.0f;              ///< unit: g
    static constexpr float defaultMaxSpeed = 194.44444f;    ///< unit: m/s
    /// Stress rates per relative overload of load factor and of speed. unit: 1/s
    static constexpr float gStressRate = 5.0f;
    static constexpr float speedStressRate = 10.0f;
    /// Stress range: −1 relaxed … 0 at the limit … 5 failing.
    static constexpr float minStress = -1.0f;
    static constexpr float maxStress = 5.0f;
    /// Integrity lost per second per unit of stress (× randToughness).
    static constexpr float stressDamage = 0.2f;
    /// Buoyancy per kg and metre of depth, and the depth it stops growing at. unit: N/(kg·m), m
    static constexpr float floatForce = 10.0f;
    static constexpr float maxFloatDepth = 0.5f;
    /// Buoyancy of debris, divided by this.
    static constexpr float debrisFloatDivider = 7.0f;
    /// floatLevel at start, its floor, and how long one unit of it lasts. unit: s
    static constexpr float startFloatLevel = 10.0f;
    static constexpr float minFloatLevel = 1.0f;
    static constexpr float floatDecayTime = 12.0f;

    // Template settings.
    float area = 5.0f;                     ///< m²; replaced by the force element's area when it is built
    std::shared_ptr<Airfoil> foil;         ///< the airfoil preset; null for none
    std::vector<VyrModule*> ripOnRip;      ///< modules ripped together with this part

    // Run-time state.
    std::unique_ptr<Aero> aero;            ///< the force element; null until the structure is built
    bool vital = false;                    ///< losing this part destroys the aircraft (set at first initialization)
    float left = 1.0f;                     ///< side sign: +1 right of the aircraft (and vertical parts), −1 left
    float stress = minStress;              ///< accumulated overload, −1 … 5
    float randToughness = 1.0f;            ///< multiplier of structural damage, drawn in [0.8, 1.3]
    float floatLevel = startFloatLevel;    ///< buoyancy factor in water, 10 → 1

    /// Indicated-speed limit: the aircraft's maxSpeed. unit: m/s
    virtual float MaxSpd() const;
    /// Load-factor limit: the aircraft's maxG × 1.5. unit: g
    virtual float MaxG() const;
    /// Mass estimate from the size: area^1.5. unit: kg
    float ApproximateMass() const override;
    /// The part's quad in its local space; none here.
    virtual std::optional<Quad> CreateQuad();
    /// A plain Aero on the part's quad and airfoil; none without a quad.
    virtual std::unique_ptr<Aero> CreateAero();
    /// Builds the quad and the force element; area = the element's area.
    virtual void CalculateAerofoilStructure();
    /// The middle of the whole outline (the mean of its corners; both halves of a split
    /// wing) once the structure is built: a section's skin, spars and ribs spread over
    /// its outline, while its node may sit on the centre line. The node before that.
    engine::Vector3 MassCentre() const override { return massCentre_; }

    /// Per-step structural check; see the banner.
    void ForcesStress();
    /// Buoyancy while the part is under water (called by the object's water step below 5 m).
    void Floating() override;

    void SetReferences(VyrObject* vyrObj) override;
    void AttachNewVyrObject(VyrObject* vyrObj) override;
    void InitializeFirstTime(VyrObject* vyrObj) override;
    bool Detachable() const override { return true; }
    /// Once: the module's rip; a vital part marks its aircraft destroyed; the rip-on-rip modules
    /// still on the same object are ripped; a detachable part leaves as debris.
    void Rip() override;

    /// Clears the force element (templates never carry one): the structure is built afresh.
    void Awake() override;
    /// Off an aircraft (debris) the part flies on its own force element.
    void FixedUpdate() override;

    /// The aircraft this part is on, or null (debris, parachutes, no owner).
    AirframeHost* Host() const { return host; }
    /// True once the structure has been built.
    bool HasStructure() const { return structureBuilt; }

    /// Template fields: VyrModule's, area, foil, ripOnRip.
    static void DeclareFields(engine::FieldList& f);

protected:
    /// The frame of the object this part belongs to (its complex's root, else the top of its
    /// hierarchy): "root space" of the side and vertical tests.
    const engine::Transform& RootTransform() const;
    /// Length of one fixed step. unit: s
    float FixedDelta() const;
    /// The aircraft limits, or the defaults off an aircraft.
    float AircraftMaxG() const;
    float AircraftMaxSpeed() const;

    AirframeHost* host = nullptr;
    bool structureBuilt = false;

private:
    engine::Vector3 massCentre_{0.0f};
    /// The template's rip-on-rip list, kept as references that notice when a module is gone.
    std::vector<engine::Ref<VyrModule>> ripOnRipRefs_;
};

} // namespace vyr

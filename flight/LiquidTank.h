#pragma once
// LiquidTank: a damageable module holding fuel, oil or coolant. Its content is a
// mass the aircraft carries (kg), drawn by the engines and lost through holes.
//
// A leak is a LiquidCircuit: a tank plus the total area of the holes through
// which the liquid escapes at a fixed speed. Each tank owns one circuit; engines
// and radiators own circuits on their oil and coolant tanks, so that a hit on
// them drains the tank they are connected to. Hole areas only grow (hits) until
// Rearm or, for a self-sealing fuel tank, until it is healthy again.
//
// Mass: changes of content collect in massShift and reach the aircraft's mass
// (VyrAircraft::ShiftMass) once they exceed massLostThreshold, so the body's
// mass properties are not rewritten every step. Only a tank on an aircraft
// changes content; on debris it keeps what it holds.
//
// Capacity: a tank of capacity 0 (or less, or not a number) is reported at its
// first initialization and holds nothing: fill is 0, never NaN.

#include "core/VyrModule.h"

namespace vyr {

class LiquidTank : public VyrModule {
public:
    /// A leak: the holes of `module` through which `mainTank` drains. Owned by whoever
    /// creates it (the tank itself, an engine, a radiator).
    class LiquidCircuit {
    public:
        VyrModule* module = nullptr;     ///< the module the holes are in
        engine::Ref<LiquidTank> mainTank; ///< the tank that drains; null for none (or torn off and gone)
        float holesArea = 0.0f;          ///< unit: m²
        float escapeSpeed = 2.0f;        ///< unit: m/s

        LiquidCircuit() = default;
        LiquidCircuit(VyrModule* module, LiquidTank* mainTank, float escapeSpeed);

        /// A round hole of `caliber` mm: holesArea += π (caliber / 2000)².
        void Damage(float caliber);
        /// Drains mainTank by holesArea × escapeSpeed × 1000 kg/m³ × dt (s: the caller's
        /// step time) and shows the leak effect exactly while the tank had content before
        /// the call, is not burning and holesArea > 0.
        void Leaking(float dt);
        /// True while the leak effect is shown (see Leaking); the particles follow this
        /// flag once the effect library draws them.
        bool LeakShown() const { return leakShown_; }

    private:
        bool leakShown_ = false;
    };

    /// Content changes smaller than this stay in massShift. unit: kg
    static constexpr float massLostThreshold = 0.5f;

    float capacity = 100.0f;       ///< template setting. unit: kg
    float capacityInvert = 0.0f;   ///< 1 / capacity, set at first initialization (0 for no capacity)
    float currentAmount = 0.0f;    ///< unit: kg
    float escapeSpeed = 2.0f;      ///< template setting: speed through the holes. unit: m/s
    float massShift = 0.0f;        ///< content change not yet passed to the aircraft's mass. unit: kg
    LiquidCircuit circuit;         ///< the tank's own holes

    /// Content over capacity, 0…1; 0 for a tank without capacity.
    float fill() const { return currentAmount * capacityInvert; }
    float CurrentAmount() const { return currentAmount; }
    /// kg: the content while the game runs; the capacity in the authoring tools.
    float Mass() const override;
    float EmptyMass() const override { return 0.0f; }

    void InitializeFirstTime(VyrObject* vyrObj) override;
    /// Holes closed, repaired, refilled to capacity, leak effect updated.
    void Rearm() override;
    /// On an aircraft only: currentAmount += amountOffset within [0, capacity]; the change
    /// made goes to massShift, passed on to the aircraft's mass beyond massLostThreshold.
    /// Returns the change made (kg, negative when drained).
    float ShiftCurrentAmount(float amountOffset);
    /// The module's kinetic damage, then a hole of `caliber` mm in the circuit.
    void KineticDamage(float damage, float caliber, float fireCoeff) override;

    /// Leaks while the integrity is below 1.
    void Update() override;

    /// Template fields: VyrModule's, capacity, escapeSpeed.
    static void DeclareFields(engine::FieldList& f);
};

} // namespace vyr

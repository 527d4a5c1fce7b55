#pragma once
// PistonEngine: an engine that drives a Propeller (a child of its node) through
// the propeller's reduction gear. Each fixed step, after the common engine step:
// brake power moves towards the power the throttle, boost, altitude, shaft speed
// and integrity allow, and the shaft speed is integrated from the engine torque,
// the propeller's load torque and friction over the propeller's inertia. With
// the propeller absorbing the available power at the requested speed the shaft
// holds that speed (a constant-speed unit); stopped, the blades and the friction
// decide whether it windmills.
//
// Units: rad/s, W, N·m, kg·m².

#include "flight/Engine.h"

namespace vyr {

class Propeller;

class PistonEngine : public Engine {
public:
    /// Chance that a hit holes the oil circuit.
    static constexpr float leakChance = 0.12f;
    /// Fastest change of brake power. unit: W/s
    static constexpr float maxPowerRate = 1000000.0f;
    /// Shaft inertia used with no propeller (or one without mass), so a bare shaft still
    /// integrates finitely. unit: kg·m²
    static constexpr float bareShaftInertia = 2.0f;

    engine::Ref<Propeller> propeller;  ///< found among the children at first initialization, or null (or gone)
    float brakePower = 0.0f;           ///< unit: W
    float boostTime = 0.0f;            ///< from the preset; read by the boost effect. unit: s
    float randomFrictionModifier = 1.0f; ///< drawn in [0.5, 2] at first initialization

    /// Power at throttle thr (0…1; with boost the altitude's boost value instead) and shaft speed
    /// radSec: RpmPowerEffectiveness × integrity² × rated power at the aircraft's altitude. unit: W
    float Power(float thr, bool boost, float radSec) const;
    /// ConsumptionCoeff(trueThrottle) × brakePower in hp. unit: kg/h
    float ConsumptionRate() const override;
    /// Engine torque on the shaft: brakePower × integrity / rps, rps taken no lower than idleRPS
    /// so the torque stays bounded as the shaft stops. unit: N·m
    float EngineTorque() const;
    /// What the shaft's torques act on: propeller reductionGear × moment of inertia, or
    /// bareShaftInertia without a propeller. unit: kg·m²
    float ShaftInertia() const;

    void InitializeFirstTime(VyrObject* vyrObj) override;
    /// The module's kinetic damage, then with chance leakChance a hole of `caliber` mm in the oil circuit.
    void KineticDamage(float damage, float caliber, float fireCoeff) override;
    void FixedUpdate() override;

    /// Template fields: Engine's.
    static void DeclareFields(engine::FieldList& f);

protected:
    /// Also sets the brake power of the throttle (on) or none (off).
    void SetInstantState(bool on) override;
};

} // namespace vyr

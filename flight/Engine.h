#pragma once
// Engine: a damageable module that turns fuel into shaft power (PistonEngine,
// which drives a Propeller) or into thrust (JetEngine). Its type's figures come
// from an EnginePreset; its run-time state is below.
//
// States (derived, not one field): off (!onInput), igniting, running (Working()),
// stalled (on but not working: carburettor cut, no fuel, shaft below half idle),
// ripped (seized: never runs again, brakes its shaft hard).
//
// Each fixed step the subclass runs EngineFixedUpdate() first: throttle, volume,
// carburettor (cuts out below −0.5 g unless the preset is injected), fuel drawn
// from the aircraft's tank number currentTank (last to first), temperatures,
// damage from overheating and oil starvation, leaks, and the seizure beyond
// 1.12 × maximumTemperature. The ignition sequence is a routine owned by the
// engine; while it runs it alone moves the shaft speed and the temperature.
//
// An engine is "on an aircraft" when its complex implements EngineHost; only then
// is it operational. Units: shaft speeds in rad/s, power in W, temperatures in °C,
// fuel in kg and kg per hour.

#include "flight/EnginePreset.h"
#include "flight/LiquidTank.h"

#include "core/VyrModule.h"
#include "engine/scene/Event.h"
#include "engine/scene/Routine.h"

#include <memory>

namespace vyr {

class AirframeHost;
class EngineHost;

class Engine : public VyrModule {
public:
    /// The aircraft-level summary of its engines (VyrAircraft::enginesState); 3 stands for
    /// "some but not all run".
    enum class EnginesState { Destroyed = 0, Off = 1, On = 2 };

    /// Throttle an engine may use with its coolant gone.
    static constexpr float maxThrottleNoCoolant = 0.5f;
    /// Overheat damage per second at maximumTemperature. unit: hit points / s
    static constexpr float minDpsOverHeat = 0.01f;
    /// Extra overheat damage per second per °C above maximumTemperature (1/600).
    static constexpr float dpsGrowthPerDegree = 0.0016666667f;
    /// Oil-starvation damage per second at full throttle and no oil. unit: hit points / s
    static constexpr float fullFrictionDps = 0.025f;
    /// The engine seizes (Rip) above this many times maximumTemperature.
    static constexpr float seizeTemperatureRatio = 1.12f;
    /// Below this g (load factor) a carburettor empties.
    static constexpr float carburettorCutG = -0.5f;
    /// Oil starvation (1 − integrity × oil fill) above which the bearings wear.
    static constexpr float frictionDamageThreshold = 0.3f;
    /// Longest random wait before the ignition sequence. unit: s
    static constexpr float maxIgnitionDelay = 1.5f;

    /// Template setting: the engine type; null takes EnginePreset::Default() (reported).
    std::shared_ptr<const EnginePreset> preset;
    // The tanks may sit on another part, torn off and freed with its debris: references.
    engine::Ref<LiquidTank> oil;   ///< template setting: the oil tank; none (or gone) counts as always full
    engine::Ref<LiquidTank> water; ///< template setting: the coolant tank; none (or gone) counts as always full

    bool igniting = false;        ///< the ignition sequence is running
    bool pumped = false;          ///< fuel primed (by switching on, or the cockpit primer)
    float carburetorState = 1.0f; ///< −1 empty … 1 full
    bool carburetorOk = true;     ///< the carburettor feeds the engine
    float rps = 0.0f;             ///< shaft speed. unit: rad/s
    float consumption = 0.0f;     ///< current fuel consumption. unit: kg/h
    float trueEngineVolume = 0.0f; ///< sound level driver, 0…1
    bool onInput = false;         ///< switched on
    float throttleInput = 0.0f;   ///< the lever, 0…1 nominally (pilot, AI, aircraft)
    float trueThrottle = 0.0f;    ///< the throttle actually acting, 0…1
    bool boosting = false;        ///< emergency boost in use
    float maximumTemperature = 0.0f; ///< damage threshold, set at first initialization. unit: °C
    float temperature = 20.0f;    ///< unit: °C
    float waterTemperature = 20.0f; ///< unit: °C
    float oilTemperature = 20.0f;   ///< unit: °C
    LiquidTank::LiquidCircuit oilCircuit;   ///< holes of this engine on its oil tank
    bool waterCooled = false;
    LiquidTank::LiquidCircuit waterCircuit; ///< holes of this engine on its coolant tank
    /// Index into the aircraft's fuel tanks of the tank drawn from; −1 when all are empty.
    int currentTank = -1;

    /// Raised once each time the carburettor cuts out (for the aircraft's vibration feedback).
    engine::Event<Engine&> onCarburetorCut;

    /// The preset in use: `preset`, or the default one when none was given. Never null.
    const EnginePreset& Preset() const { return preset ? *preset : *EnginePreset::Default(); }

    /// kg: the preset's weight (an engine carries no load).
    float Mass() const override { return Preset().weight; }
    float EmptyMass() const override { return Preset().weight; }

    void SetReferences(VyrObject* vyrObj) override;
    void InitializeFirstTime(VyrObject* vyrObj) override;
    /// Switches off, then the module rip: the engine seizes for good.
    void Rip() override;

    /// Switched on, operational, shaft above half idle and the carburettor feeding.
    virtual bool Working() const;
    /// Fuel consumption at the current throttle. unit: kg/h; 0 here.
    virtual float ConsumptionRate() const { return 0.0f; }
    /// The step every engine type runs first in its fixed step (see the banner).
    virtual void EngineFixedUpdate();

    /// On an aircraft, not igniting, not ripped, and a fuel tank left.
    bool Operational() const;
    /// Switch on or off. Nothing if ripped, igniting, or already so. instant (air start):
    /// on sets the shaft and temperature of the current throttle at once, off stops them at
    /// once; else on primes and tries to ignite, off lets the shaft run down.
    void Set(bool on, bool instant);
    /// Starts the ignition sequence when the shaft is below half idle, the engine is primed,
    /// operational and switched on, and no sequence is already waiting or running.
    void TryIgnite();
    /// True from TryIgnite's success until the sequence ends (its random wait included).
    bool IgnitionPending() const { return ignitionPending_; }

    /// The aircraft's interface for engines, or null off an aircraft.
    EngineHost* Host() const { return host_; }
    /// Altitude of the complex. unit: m
    float Altitude() const;
    /// Air temperature around the engine. unit: °C
    float OutsideTemperature() const;

    /// Template fields: VyrModule's, preset, oil, water.
    static void DeclareFields(engine::FieldList& f);

protected:
    /// The ignition sequence: after `delay` s, shaft speed and temperature rise over the
    /// preset's ignitionTime, one fixed step at a time.
    engine::Routine Ignition(float delay);
    /// Fixed step length. unit: s
    float StepTime() const;
    /// The instant switch (air start): on puts the shaft and temperature at the throttle's,
    /// off stops them. Subclasses add their own state, calling the base first.
    virtual void SetInstantState(bool on);

    EngineHost* host_ = nullptr;
    const AirframeHost* airframeHost_ = nullptr;

private:
    bool ignitionPending_ = false;
};

} // namespace vyr

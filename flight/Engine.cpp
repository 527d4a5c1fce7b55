#include "flight/Engine.h"

#include "core/Aerodynamics.h"
#include "flight/AirframeHost.h"
#include "flight/EngineHost.h"
#include "flight/EngineLibrary.h"
#include "flight/FuelTank.h"
#include "flight/Thermodynamics.h"
#include "flight/internal/AirData.h"

#include "core/VyrObject.h"
#include "engine/math/Scalar.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Debug.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"

#include <cmath>

namespace vyr {
namespace {

/// Fill of a tank, 0…1; an engine without that tank counts it full.
float FillOf(const LiquidTank* tank) { return tank ? tank->fill() : 1.0f; }

} // namespace

void Engine::SetReferences(VyrObject* vyrObj)
{
    VyrModule::SetReferences(vyrObj);
    host_ = dynamic_cast<EngineHost*>(vyrObject);
    airframeHost_ = dynamic_cast<const AirframeHost*>(vyrObject);
}

void Engine::InitializeFirstTime(VyrObject* vyrObj)
{
    if (!preset) engine::Debug::LogError(Name() + " has no engine preset: it runs on the default one", Name());
    const EnginePreset& p = Preset();
    if (p.material) material = p.material;
    VyrModule::InitializeFirstTime(vyrObj);
    maximumTemperature = engine::LerpUnclamped(p.tempIdle, p.tempFull, (3.0f * p.boostValue + 1.0f) / 4.0f);
    oilCircuit = LiquidTank::LiquidCircuit(this, oil.Get(), oil ? oil->escapeSpeed * 0.5f : 0.0f);
    currentTank = host_ ? int(host_->FuelTanks().size()) - 1 : -1;
    temperature = waterTemperature = oilTemperature = OutsideTemperature();
}

void Engine::Rip()
{
    Set(false, false);
    // Set refuses while igniting; a seized engine is off whatever it was doing.
    onInput = false;
    if (ignitionPending_) {
        StopAllRoutines();
        ignitionPending_ = false;
        igniting = false;
    }
    VyrModule::Rip();
}

bool Engine::Operational() const { return host_ && !igniting && !ripped && currentTank >= 0; }

bool Engine::Working() const
{
    return onInput && Operational() && rps > 0.5f * Preset().idleRPS && carburetorOk;
}

void Engine::Set(bool on, bool instant)
{
    if (ripped || igniting) return;
    // Switching on an engine that is on but stalled tries the start again: the pilot's
    // start-up logic and the engine switch restart stopped engines this way.
    const bool restart = on && onInput && !Working() && !ignitionPending_;
    if (onInput == on && !restart) return;
    onInput = on;
    if (instant) {
        SetInstantState(on);
    } else if (on) {
        pumped = true;
        TryIgnite();
    }
}

void Engine::SetInstantState(bool on)
{
    const EnginePreset& p = Preset();
    if (on) {
        rps = engine::Lerp(p.idleRPS, p.nominalRPS, throttleInput);
        temperature = engine::Lerp(p.tempIdle, p.tempFull, throttleInput);
    } else {
        rps = 0.0f;
        temperature = OutsideTemperature();
    }
}

void Engine::TryIgnite()
{
    // One sequence at a time: a second start during the random wait would run two.
    if (ignitionPending_ || igniting) return;
    if (rps > 0.5f * Preset().idleRPS || !pumped || !Operational() || !onInput) return;
    ignitionPending_ = true;
    StartRoutine(Ignition(engine::Random::Shared().Range(0.0f, maxIgnitionDelay)));
}

engine::Routine Engine::Ignition(float delay)
{
    // Counted in fixed steps, so that a start takes the same simulated time at any frame rate.
    for (float waited = 0.0f; waited < delay; waited += StepTime()) co_await engine::WaitForFixedStep{};
    // Switched off, seized, out of fuel or already turning meanwhile: no sequence.
    if (!onInput || !Operational() || rps > 0.5f * Preset().idleRPS) {
        ignitionPending_ = false;
        co_return;
    }
    const EnginePreset& p = Preset();
    igniting = true;
    const float startRps = rps;
    const float startTemperature = temperature;
    for (float t = 0.0f; t < p.ignitionTime && !ripped; t += StepTime()) {
        const float x = t / p.ignitionTime;
        temperature = std::max(temperature, engine::Lerp(startTemperature, p.tempIdle, x));
        const float s = std::sin(x * 1.5707964f);
        const float a = s * s * s * s;
        rps = engine::Lerp(startRps, p.idleRPS, a);
        trueEngineVolume = a;
        co_await engine::WaitForFixedStep{};
    }
    igniting = false;
    ignitionPending_ = false;
}

float Engine::StepTime() const { return GetScene().GetTime().fixedDeltaTime; }

float Engine::Altitude() const { return internal::Altitude(*this); }

float Engine::OutsideTemperature() const { return Aerodynamics::GetTemperature(Altitude()); }

void Engine::EngineFixedUpdate()
{
    const float dt = StepTime();
    const EnginePreset& p = Preset();

    // The aircraft drops the tanks it loses: the index must stay inside its list.
    std::span<FuelTank* const> tanks = host_ ? host_->FuelTanks() : std::span<FuelTank* const>{};
    if (currentTank >= int(tanks.size())) currentTank = int(tanks.size()) - 1;

    boosting = !p.IsJet() && Working() && host_->BoostInput();
    trueThrottle = engine::Clamp01((throttleInput + 0.005f) / 1.005f);
    if (!igniting) trueEngineVolume = engine::MoveTowards(trueEngineVolume, Working() ? 1.0f : 0.0f, dt);
    if (!Working()) trueThrottle = 0.0f;

    if (p.fuelMixer == EnginePreset::FuelMixerType::Carburettor) {
        const float g = internal::GForce(airframeHost_);
        carburetorState = engine::MoveTowards(carburetorState, engine::Sign(g - carburettorCutG), dt);
        const bool ok = carburetorState > 0.0f;
        if (carburetorOk && !ok) onCarburetorCut.Invoke(*this);
        carburetorOk = ok;
    } else {
        carburetorState = 1.0f;
        carburetorOk = true;
    }

    if (Working()) {
        consumption = ConsumptionRate();
        FuelTank* tank = tanks[size_t(currentTank)];
        if (tank) tank->ConsumeControlled(consumption / 3600.0f * dt);
        if (!tank || tank->CurrentAmount() <= 0.0f) --currentTank;
    } else {
        consumption = 0.0f;
    }

    const float oilFill = FillOf(oil.Get());
    const float waterFill = waterCooled ? FillOf(water.Get()) : 1.0f;
    // While the ignition sequence runs it alone moves the temperature.
    if (!igniting) {
        float target = OutsideTemperature();
        if (Working()) {
            const float cooling = engine::Lerp(0.5f, 1.0f, waterFill) * engine::Lerp(0.5f, 1.0f, oilFill);
            target = engine::LerpUnclamped(p.tempIdle, p.tempFull, engine::Clamp01(trueThrottle) / cooling);
        }
        temperature = Thermodynamics::LerpTemperature(temperature, target, dt);
    }
    const float outside = OutsideTemperature();
    if (waterCooled)
        waterTemperature = Thermodynamics::CoolantTemperature(p.waterTemperature, waterFill, p.tempFull, temperature, outside);
    oilTemperature = Thermodynamics::CoolantTemperature(p.oilTemperature, oilFill, p.tempFull, temperature, outside);

    if (temperature > maximumTemperature && Working())
        SimpleDamage(dt * ((temperature - maximumTemperature) * dpsGrowthPerDegree + minDpsOverHeat));
    const float starvation = 1.0f - Integrity() * oilFill;
    if (starvation > frictionDamageThreshold) SimpleDamage(dt * starvation * trueThrottle * fullFrictionDps);

    if (Integrity() < 1.0f) {
        if (oil) oilCircuit.Leaking(dt);
        if (waterCooled && water) waterCircuit.Leaking(dt);
        Burning();
    }
    if (temperature > seizeTemperatureRatio * maximumTemperature && !ripped) Rip();
}

void Engine::DeclareFields(engine::FieldList& f)
{
    VyrModule::DeclareFields(f);
    f.Add("preset", &Engine::preset);
    f.Add("oil", &Engine::oil);
    f.Add("water", &Engine::water);
}

} // namespace vyr

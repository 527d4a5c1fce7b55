#include "flight/PistonEngine.h"

#include "flight/Propeller.h"

#include "engine/math/Scalar.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Profiler.h"
#include "engine/scene/Random.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace vyr {

float PistonEngine::Power(float thr, bool boost, float radSec) const
{
    const EnginePreset& p = Preset();
    const float altitude = Altitude();
    const float integrity = Integrity();
    const float lever = boost ? p.Boost(altitude) : thr;
    return p.RpmPowerEffectiveness(radSec, boost) * integrity * integrity * (p.RatedPower(altitude) * lever);
}

float PistonEngine::ConsumptionRate() const
{
    return Preset().ConsumptionCoeff(trueThrottle) * brakePower / EnginePreset::hpToWatt;
}

float PistonEngine::EngineTorque() const
{
    // P / ω grows without bound as the shaft stops while the power decays; below idle the
    // engine cannot give more torque than at idle.
    return brakePower * Integrity() / std::max(rps, Preset().idleRPS);
}

float PistonEngine::ShaftInertia() const
{
    if (!propeller) return bareShaftInertia;
    return std::max(propeller->reductionGear * propeller->MomentOfInertia(), bareShaftInertia);
}

void PistonEngine::InitializeFirstTime(VyrObject* vyrObj)
{
    Engine::InitializeFirstTime(vyrObj);
    const EnginePreset& p = Preset();
    propeller = Object().GetComponentInChildren<Propeller>();
    waterCooled = p.type != EnginePreset::Type::Radial;
    if (waterCooled) waterCircuit = LiquidTank::LiquidCircuit(this, water.Get(), water ? water->escapeSpeed * 0.5f : 0.0f);
    boostTime = p.boostTime;
    randomFrictionModifier = engine::Random::Shared().Range(0.5f, 2.0f);
}

void PistonEngine::SetInstantState(bool on)
{
    Engine::SetInstantState(on);
    // An air start begins at the power of its throttle, not at none climbing at maxPowerRate.
    brakePower = on ? Power(engine::Clamp01((throttleInput + 0.005f) / 1.005f), false, rps) : 0.0f;
}

void PistonEngine::KineticDamage(float damage, float caliber, float fireCoeff)
{
    Engine::KineticDamage(damage, caliber, fireCoeff);
    if (engine::Random::Shared().Value() < leakChance) oilCircuit.Damage(caliber);
}

void PistonEngine::FixedUpdate()
{
    VYR_PROFILE_SCOPE("engines");
    EngineFixedUpdate();
    if (igniting) return;
    const float dt = StepTime();
    const EnginePreset& p = Preset();
    const bool working = Working();
    const float target = working ? Power(trueThrottle, boosting, rps) : 0.0f;
    brakePower = engine::MoveTowards(brakePower, target, maxPowerRate * dt);
    const float load = propeller ? propeller->torque : 0.0f;
    const float friction = p.Friction(working, ripped) * randomFrictionModifier;
    rps = engine::Clamp(rps + (EngineTorque() + load + friction) / ShaftInertia() * dt, 0.0f, p.boostRPS);
}

void PistonEngine::DeclareFields(engine::FieldList& f) { Engine::DeclareFields(f); }

} // namespace vyr

#include "flight/LiquidTank.h"

#include "core/GameState.h"
#include "core/VyrComplex.h"

#include "engine/math/Scalar.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Debug.h"
#include "engine/scene/Scene.h"

#include <cmath>
#include <numbers>

namespace vyr {

LiquidTank::LiquidCircuit::LiquidCircuit(VyrModule* module_, LiquidTank* mainTank_, float escapeSpeed_)
    : module(module_), mainTank(mainTank_), escapeSpeed(escapeSpeed_)
{
}

void LiquidTank::LiquidCircuit::Damage(float caliber)
{
    if (!(caliber > 0.0f)) return; // a NaN or negative calibre makes no hole
    const float radius = caliber / 2000.0f;
    holesArea += radius * radius * std::numbers::pi_v<float>;
}

void LiquidTank::LiquidCircuit::Leaking(float dt)
{
    if (!mainTank) return;
    const float fillBefore = mainTank->fill();
    mainTank->ShiftCurrentAmount(-holesArea * escapeSpeed * 1000.0f * dt);
    // The effect is switched only when its condition changes.
    leakShown_ = fillBefore > 0.0f && !mainTank->burning && holesArea > 0.0f;
}

float LiquidTank::Mass() const { return GameState::isPlaying ? currentAmount : capacity; }

void LiquidTank::InitializeFirstTime(VyrObject* vyrObj)
{
    if (!(capacity > 0.0f) || !std::isfinite(capacity)) {
        // A tank that holds nothing: its fill stays 0 instead of 0/0.
        engine::Debug::LogError(Name() + ": capacity must be a positive number of kg; the tank holds nothing", Name());
        capacity = 0.0f;
        capacityInvert = 0.0f;
    } else {
        capacityInvert = 1.0f / capacity;
    }
    currentAmount = capacity;
    circuit = LiquidCircuit(this, this, escapeSpeed);
    massShift = 0.0f;
    VyrModule::InitializeFirstTime(vyrObj);
    // A tank's toughness grows with its surface.
    maxHp = Material().hpPerSq * std::pow(capacity, 2.0f / 3.0f);
    if (!(maxHp > 0.0f)) maxHp = Material().hp;
}

void LiquidTank::Rearm()
{
    VyrModule::Rearm();
    circuit.holesArea = 0.0f;
    Repair();
    ShiftCurrentAmount(capacity - currentAmount);
    circuit.Leaking(0.0f);
}

float LiquidTank::ShiftCurrentAmount(float amountOffset)
{
    if (!aircraft || std::isnan(amountOffset)) return 0.0f;
    const float before = currentAmount;
    currentAmount = engine::Clamp(currentAmount + amountOffset, 0.0f, capacity);
    const float change = currentAmount - before;
    massShift += change;
    if (std::abs(massShift) > massLostThreshold) {
        complex->ShiftMass(massShift);
        massShift = 0.0f;
    }
    return change;
}

void LiquidTank::KineticDamage(float damage, float caliber, float fireCoeff)
{
    VyrModule::KineticDamage(damage, caliber, fireCoeff);
    circuit.Damage(caliber);
}

void LiquidTank::Update()
{
    if (Integrity() != 1.0f) circuit.Leaking(GetScene().GetTime().deltaTime);
}

void LiquidTank::DeclareFields(engine::FieldList& f)
{
    VyrModule::DeclareFields(f);
    f.Add("capacity", &LiquidTank::capacity, engine::FieldRange::NonNegative(1e5));
    f.Add("escapeSpeed", &LiquidTank::escapeSpeed, engine::FieldRange::NonNegative(100));
}

} // namespace vyr

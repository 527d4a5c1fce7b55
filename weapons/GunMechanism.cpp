#include "weapons/GunMechanism.h"

#include "weapons/AmmoContainer.h"
#include "weapons/Gun.h"
#include "weapons/GunPreset.h"
#include "weapons/GunTrigger.h"

#include "engine/scene/Scene.h"

namespace vyr {

bool GunMechanism::OpenBolt() const { return gun && gun->gunPreset->openBolt; }
float GunMechanism::FireRate() const { return gun ? gun->gunPreset->fireRate : 600.0f; }

void GunMechanism::Reset()
{
    if (OpenBolt()) {
        cycleState = 0.0f;
        roundState = RoundState::None;
    } else {
        cycleState = 1.0f;
        roundState = RoundState::HotRound;
    }
    movement = Movement::Locked;
}

void GunMechanism::FixedUpdate() { AutoCycle(GetScene().GetTime().fixedDeltaTime); }

void GunMechanism::AutoCycle(float deltaTime)
{
    if (movement == Movement::Forced || movement == Movement::Locked) return;
    const float s = FireRate() * invert30 * deltaTime;
    Cycle(cycleState + (movement == Movement::Opening ? -s : s));
}

void GunMechanism::ForceCycle(float state)
{
    movement = Movement::Forced;
    Cycle(state);
    // A hand stops the bolt at the very rear (0), which the stroke's crossing test never
    // passes: the extractor still throws out what the chamber held, so a jammed case
    // clears (without this a jam could only be cleared by a rearm).
    if (cycleState <= 0.0f) TryEject();
}

void GunMechanism::CancelForceCycle()
{
    if (movement != Movement::Forced) return;
    if (cycleState <= 0.0f) {
        TryLock();
    } else {
        // Let go short of the rear, the return spring takes the bolt forward: left Forced,
        // it would never cycle again.
        movement = Movement::Closing;
    }
}

void GunMechanism::Cycle(float newCycleState)
{
    cycleState = newCycleState;
    while (movement != Movement::Locked && (cycleState < 0.0f || cycleState > 1.0f)) {
        TryEject();
        if (cycleState <= 0.0f) {
            TryLock();
            cycleState = movement == Movement::Closing ? -cycleState : 0.0f;
        }
        TryPullFreshRound();
        if (cycleState >= 1.0f) {
            TryFire();
            cycleState = movement == Movement::Opening ? 2.0f - cycleState : 1.0f;
        }
        // Hand cocking stops where the hand holds it: one pass handles its end.
        if (movement == Movement::Forced) {
            cycleState = cycleState < 0.0f ? 0.0f : (cycleState > 1.0f ? 1.0f : cycleState);
            break;
        }
    }
}

void GunMechanism::TryEject()
{
    if (movement != Movement::Opening && movement != Movement::Forced) return;
    if (roundState == RoundState::None) return;
    if (gun) gun->OnEjectEvent.Invoke();
    roundState = RoundState::None;
}

void GunMechanism::TryLock()
{
    if (BoltCatch() || (OpenBolt() && !(trigger && trigger->On()))) {
        movement = Movement::Locked;
        if (gun) gun->OnLockOpenEvent.Invoke();
    } else {
        movement = Movement::Closing;
    }
}

void GunMechanism::TryPullFreshRound()
{
    if (movement != Movement::Closing && movement != Movement::Forced) return;
    if (roundState != RoundState::None || !gun) return;
    if (gun->Jam()) {
        roundState = RoundState::Casing;
    } else if (gun->magazine && gun->magazine->EjectRound()) {
        roundState = RoundState::HotRound;
        gun->OnChamberRoundEvent.Invoke();
    }
}

void GunMechanism::TryFire()
{
    const bool condition = OpenBolt() ? movement == Movement::Closing : (trigger && trigger->On());
    if (roundState == RoundState::HotRound && condition) {
        const float delay = (cycleState - 1.0f) * 30.0f / FireRate();
        movement = Movement::Opening;
        if (gun) gun->OnFireEvent.Invoke(delay);
        return;
    }
    if (roundState == RoundState::None && gun) gun->OnSlamChamberEvent.Invoke();
    movement = Movement::Locked;
}

bool GunMechanism::BoltCatch() const
{
    return gun && gun->gunPreset->boltCatch && (!gun->magazine || gun->magazine->ammo <= 0);
}

void GunMechanism::OnTrigger()
{
    if (OpenBolt()) {
        if (cycleState <= 0.0f && !BoltCatch()) movement = Movement::Closing;
    } else if (cycleState >= 1.0f && roundState == RoundState::HotRound) {
        movement = Movement::Closing;
    }
}

bool GunMechanism::MustBeCocked() const
{
    if (movement != Movement::Locked) return false;
    if (cycleState >= 1.0f && roundState != RoundState::HotRound) return true;
    return !OpenBolt() && cycleState <= 0.0f;
}

} // namespace vyr

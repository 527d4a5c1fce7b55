#pragma once
// GunMechanism: a gun's bolt as a small machine. The bolt runs between closed
// (cycleState 1, in battery) and fully open (0) at FireRate / 30 units a second, a
// whole open-and-close stroke being 2 units: one round per 60 / FireRate s. The
// events of the action happen where the bolt passes the ends of its stroke:
//   rear:  eject the case; lock open (bolt caught, or an open-bolt gun whose trigger
//          is not held) or turn forward;
//   on the way forward with an empty chamber: chamber a round from the feed (or jam);
//   front: fire (open bolt: always while closing; closed bolt: while the trigger is
//          held) and turn back, else rest closed (a click on an empty chamber).
// The overshoot past an end is carried into the next stroke, so a fast gun keeps its
// cadence whatever the step, and the firing event gets the time since the bolt
// reached the front within the step (its sub-step delay).
//
// Open bolt: waits at the rear; a pull lets it run forward, taking its first round
// from the feed. Closed bolt: a round waits in the chamber (put there at rearm,
// without taking it from the feed); a pull fires it in the next step.

#include "engine/scene/Component.h"

namespace vyr {

class Gun;
class GunTrigger;

class GunMechanism : public engine::Component {
public:
    enum class RoundState { None = 0, Casing = 1, HotRound = 2 };
    enum class Movement { Locked = 0, Opening = 1, Closing = 2, Forced = 3 };
    static constexpr float invert30 = 1.0f / 30.0f;

    Gun* gun = nullptr;
    GunTrigger* trigger = nullptr;
    RoundState roundState = RoundState::None;
    Movement movement = Movement::Locked;
    float cycleState = 0.0f; ///< bolt position: 1 closed … 0 fully open

    /// At rearm: open bolt at the rear with an empty chamber; closed bolt closed on a round.
    void Reset();
    /// One fixed step of automatic cycling (unless moved by hand).
    void AutoCycle(float deltaTime);
    /// Hand cocking: the bolt is moved to `state` by hand; held at the rear (0) the
    /// chamber is emptied (a case, a jammed case or a live round thrown out).
    void ForceCycle(float state);
    /// The hand lets go: at the rear the bolt locks open or runs forward (TryLock); short
    /// of it the spring takes it forward. Nothing unless the bolt is held by hand.
    void CancelForceCycle();
    /// Moves the bolt to newCycleState and handles every end it passes (see the banner).
    void Cycle(float newCycleState);
    void TryLock();
    void TryEject();
    void TryPullFreshRound();
    void TryFire();
    /// The preset has a bolt catch and the feed is empty or missing.
    bool BoltCatch() const;
    /// The trigger was pulled (OnTriggerEvent): the sear lets the bolt go.
    void OnTrigger();
    /// The bolt rests closed without a live round (or, closed bolt, rests locked open).
    bool MustBeCocked() const;
    bool IsFiring() const { return movement == Movement::Opening || movement == Movement::Closing; }

    void FixedUpdate() override;

private:
    bool OpenBolt() const;
    float FireRate() const;
};

} // namespace vyr

#pragma once
// Bomb: one bomb hanging on its load, a part of the aircraft (its mass is the
// part's emptyMass; it adds nothing to the carrier's empty mass). Dropped, it
// becomes a free-falling piece of its own, noses into its flight path, arms, and
// bursts a fixed delay after reaching the ground.
//
// Release (the fixed step after Drop): it leaves the aircraft as debris (which it
// ends itself), with a random push of up to 0.4 m/s and inertia (m, m, m). Each step
// its forward turns towards its velocity by at most 0.5 rad/s, its up kept.
//
// A bomb has no collider: the ground is found by the height look-up, and a roof does
// not stop it (it bursts below, inside). Colliders would meet the bay it leaves and
// the bombs of its own stick falling a few decimetres beside it, which throws them
// apart.
//
// The fall, each fixed step (deterministic, unlike a per-frame routine): t_fall grows;
// the predicted height h = height − ground + vertical velocity × step, the ground
// being the terrain or the sea, whichever is higher. The bomb has arrived when
// h ≤ 3 m; or when it has lain still (speed below 1 m/s) for restTime — on a roof,
// say; or after maxFallTime — so no bomb falls for ever. Arrived:
//   - faster than 10 m/s downwards it is planted: put where its path meets the ground,
//     body kinematic;
//   - released below 15 m/s (still moving with its aircraft: parked, or on the
//     runway) and arrived within securityTimer, it is a dud, removed after 20 s;
//   - else it bursts delayFuse seconds later (ExplosiveFiller::Detonate with the
//     bomb's mass) and its piece is removed.

#include "weapons/BombPreset.h"

#include "core/VyrPart.h"

#include <memory>

namespace vyr {

class Bomb : public VyrPart {
public:
    static constexpr float securityTimer = 1.0f; ///< s
    static constexpr float safeSpeed = 15.0f;    ///< m/s: released slower, an early arrival is a dud
    static constexpr float armHeight = 3.0f;     ///< m: arrived below this predicted height
    static constexpr float plantSpeed = 10.0f;   ///< m/s downwards: planted in the ground
    static constexpr float noseRate = 0.5f;      ///< rad/s
    static constexpr float pushSpeed = 0.4f;     ///< m/s
    static constexpr float restSpeed = 1.0f;     ///< m/s
    static constexpr float restTime = 2.0f;      ///< s
    static constexpr float maxFallTime = 180.0f; ///< s
    static constexpr float dudLifetime = 20.0f;  ///< s

    enum class State { Carried, Falling, Armed, Dud, Burst };

    std::shared_ptr<const BombPreset> preset; ///< its type (set by the load)
    ExplosiveFiller filler;                   ///< its charge (the preset's)
    bool dropped = false;

    State GetState() const { return state_; }
    float FallTime() const { return tFall_; }
    /// World position where it burst or will burst (valid from Armed on).
    const engine::Vector3& ImpactPoint() const { return impact_; }

    /// Once only: the bomb leaves at the next fixed step with this fuze delay (s). `bay`:
    /// it falls from a bomb bay (no difference in flight).
    void Drop(float delayFuse, bool bay);

    float EmptyMass() const override { return 0.0f; }
    void InitializeFirstTime(VyrObject* vyrObj) override;
    /// A dropped bomb ends its own piece; one still on a rack of a torn-off wing goes with
    /// the wing's piece (else that piece would stay for ever, the bomb never bursting).
    bool KeepsDebris() const override { return dropped; }
    MergeRole MeshMergeRole() const override { return MergeRole::Unmerged; }
    void FixedUpdate() override;

private:
    void Release();
    void Fall(float dt);
    void Arrive(float ground, float verticalVelocity);

    State state_ = State::Carried;
    float delayFuse_ = 5.0f;
    float tFall_ = 0.0f;
    float still_ = 0.0f;
    float fuzeLeft_ = 0.0f;
    bool released_ = false;
    bool safe_ = false;
    engine::Vector3 impact_{0.0f};
};

} // namespace vyr

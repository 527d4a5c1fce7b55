#pragma once
// Formation flying: holding a slot of the squadron's formation, the one break away
// from it when the fight starts, and the pair flown by aircraft without forward guns.
//
// The leader for holding formation is the first aircraft of the squadron still
// flying; a squadron whose leader is lost closes up on the next, every aircraft
// keeping its own place number. Without a leader (or as the leader) an aircraft flies
// straight and level, climbing to at least 500 m, at leaderThrottle (a player who
// leads keeps his own). The throttle of the others follows the leader's plus a PID on
// how far ahead of or behind its slot the aircraft is; their steering point ahead of
// the slot is moved out by missGain times the sideways and vertical miss.

#include "flight/PID.h"

#include "engine/math/Types.h"

namespace vyr {

class Formation;
class VyrAircraft;

/// The formation of an aircraft's card through the scene's manager; null without one.
const Formation* FormationOf(const VyrAircraft& aircraft);
/// The first aircraft of the squadron that is not destroyed (itself without a squadron).
VyrAircraft* FormationLeader(VyrAircraft& aircraft);

class HoldFormation {
public:
    /// m: the height a leader climbs to at least.
    static constexpr float minLeaderHeight = 500.0f;
    /// Throttle of an artificial leader holding formation.
    static constexpr float leaderThrottle = 0.85f;
    /// How far the steering point moves per metre of sideways or vertical miss of the slot.
    static constexpr float missGain = 4.0f;
    /// m: farther than this from its slot an aircraft joins up wings level.
    static constexpr float joinDistance = 300.0f;
    HoldFormation() : thrPID(engine::Vector3(0.007f, 0.0f, 0.05f)) {}
    void Execute(VyrAircraft& aircraft);
    /// Where the aircraft's slot is now (world, m); its own position without a leader ahead.
    static engine::Vector3 Slot(VyrAircraft& aircraft);

    PID thrPID;
};

class FollowPair {
public:
    static constexpr float pairDistance = 80.0f; ///< unit: m
    FollowPair() : thrPID(engine::Vector3(0.01f, 0.0f, 0.2f)) {}
    void Execute(VyrAircraft& aircraft);

    PID thrPID;
};

/// The opening move of the first fight: 2.5 s along the slot's break direction.
class BreakFormation {
public:
    static constexpr float breakTime = 2.5f; ///< unit: s
    void Initialize(VyrAircraft& aircraft, VyrAircraft* target);
    void Execute(VyrAircraft& aircraft, VyrAircraft* target);
    bool done = true;

    engine::Vector3 breakDir{0.0f};
    float breakCountDown = 0.0f;

private:
    VyrAircraft* target_ = nullptr;
};

/// Throttle and boost that close the forward gap `e` (m, in the own frame) on a leader at
/// `leaderThrottle`; boost above `boostAbove`.
void FollowThrottle(VyrAircraft& aircraft, PID& pid, float leaderThrottle, float e, float boostAbove);

} // namespace vyr

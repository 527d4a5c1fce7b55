#pragma once
// ArtificialPilot: the decision loop of an artificial pilot in a pilot seat, each
// fixed step:
//   - a fighter searches for a target every searchInterval (the first search after a
//     random part of it): spotting, then the target pick; a new target restarts the
//     maneuver counter (bfmCounter) with a wait that shortens with skill;
//   - on an airfield it first takes off: engines on, brakes held until its squadron's
//     leader rolls (at once when it leads), full power along its start heading, the
//     nose raised from the take-off speed, the gear up above gearUpHeight, a straight
//     climb to climbOutHeight before it may fight;
//   - without a target (and always for a bomber) it holds formation; with one it
//     breaks formation once, then flies the default behaviour, picking a tactical
//     maneuver whenever the counter has run down, and fires when the aim is good;
//   - near the map's edge, heading out, it turns back towards the map's middle
//     (whatever it was doing, and without firing) until it heads inwards again;
//   - a formation leader (or a lone aircraft) that lost sight of its target turns after
//     it for a while (Search), then, having fought, flies the vector to the nearest enemy;
//   - the ground, stall and overspeed guard comes before all of these, then the avoidance
//     of another aircraft on a collision course (a friend's as much as a foe's), and whatever flies
//     a step flies it alone (the director's and the elevator's regulators get one update
//     a step);
//   - after the maneuver the throttle closes from 70 % to 90 % of the never-exceed
//     speed, an expert boosts at full power, and the pull (never a push) is capped by
//     skill and by the pilot's stamina; stopped engines that can run are restarted.
// Its lists (spotted enemies) get their room at the first step, so no step
// allocates. Every random draw is the scene's seeded generator's.

#include "crew/PilotSeat.h"
#include "crew/ai/ArtificialGunner.h"
#include "crew/ai/Awareness.h"
#include "crew/ai/FormationFlying.h"
#include "crew/ai/Maneuvers.h"

#include <memory>
#include <string>

namespace vyr {

class ArtificialPilot : public PilotSeat::ArtificialPilot {
public:
    static constexpr float searchInterval = 1.5f;   ///< unit: s
    static constexpr float gearUpHeight = 30.0f;    ///< unit: m
    /// Share of the cruise speed at which the take-off roll turns into the climb.
    static constexpr float rotateShare = 0.5f;
    /// Pitch command held during the take-off roll.
    static constexpr float rollPitch = 0.2f;
    /// Muzzle velocity assumed for the lead when the first primary gun has no ammunition
    /// preset (or there is no gun). unit: m/s
    static constexpr float defaultMuzzleVelocity = 850.0f;
    static constexpr float maxFiringClosure = 160.0f; ///< unit: m/s
    /// Height the fight never goes below: nearer the ground (counting the sink over the
    /// template's crash delay) the pilot climbs away. unit: m
    static constexpr float guardHeight = 150.0f;
    /// Below this share of the cruise speed the pilot flies level to regain speed.
    static constexpr float slowShare = 0.5f;
    /// Above this multiple of the template's best angle of attack the wing counts as stalled.
    static constexpr float stallShare = 1.5f;
    /// Past this multiple of the best angle of attack the wing buffets: the pull eases off,
    /// to nothing at stallEaseShare (past the wing's peak lift, before stallShare).
    static constexpr float buffetShare = 1.05f;
    static constexpr float stallEaseShare = 1.3f;
    /// A novice eases off at this share of the expert's angles.
    static constexpr float timidShare = 0.6f;
    /// The buffet is felt this far ahead: the angle of attack it eases on is the present one
    /// plus its rate over this time (a pitch-up built by a full pull carries on after it). unit: s
    static constexpr float buffetLead = 0.3f;
    /// Diving above this share of the never-exceed speed the pilot pulls out, throttle closed.
    static constexpr float overspeedShare = 0.85f;
    /// The take-off's straight climb ends here. unit: m
    static constexpr float climbOutHeight = 300.0f;
    /// Nearer the map's edge than this (at most a quarter of the map's narrower side), an
    /// aircraft heading out turns back. unit: m
    static constexpr float edgeMargin = 4000.0f;
    /// Another aircraft passing nearer than this many wingspans (centre to centre) within
    /// avoidTime is avoided: room for both to be turning while they pass.
    static constexpr float avoidSpans = 2.5f;
    static constexpr float avoidTime = 3.0f; ///< unit: s
    static constexpr float avoidBank = 45.0f; ///< degrees to the right while avoiding
    /// How long a leader who lost sight of its target turns after it. unit: s
    static constexpr float searchTime = 30.0f;
    /// The steepest climb or descent (rise over run) on a vector to the nearest enemy.
    static constexpr float vectorSlope = 0.15f;

    explicit ArtificialPilot(PilotSeat& seat);

    /// Makes the loop every pilot seat on an aircraft gets from now on (PilotSeat::artificialPilot).
    static void Install();
    /// Back to no artificial pilots for seats set up from now on (the hands-off benchmark).
    static void Uninstall();

    void Fixed(CrewMember& crew) override;
    std::string Label() const override;

    /// The target search: spot, pick, restart the counter on a change.
    void GetTarget();
    /// One step of the fight against the target of `d`.
    void Maneuver(const GeometricData& d);
    /// Throttle rule, expert boost and the pull limit (see the banner).
    void PostManeuver(CrewMember& crew);
    /// Below guardHeight (or sinking towards it): wings level, climbing, full power, and
    /// the running maneuver dropped; below slowShare of the cruise speed or stalled, the
    /// same, flying level to regain speed; diving above overspeedShare of the never-exceed
    /// speed, wings level and a pull the structure takes, throttle closed; stalled, the stick
    /// neutral (straight to the elevator) and the rudder against the yaw. True when it took
    /// over.
    bool GroundGuard();
    /// Within edgeMargin of the map's edge and not heading towards the map's middle: steers
    /// for the middle at the present height. True when it took over. Nothing without a map.
    bool EdgeGuard();
    /// A formation leader (or a lone aircraft) that lost sight of a target still in the fight
    /// turns, level, towards where it would be now (its last seen position moved on by its
    /// last seen velocity), for searchTime: straight on, the two would only fly apart. After
    /// that a fighter that has fought is vectored to the nearest enemy still flying (as the
    /// period's ground controllers vectored their squadrons), so a fight is not left undecided
    /// by two formations flying apart. True when it took over.
    bool Search();
    /// The nearest enemy still flying, or null.
    const VyrAircraft* NearestEnemy() const;
    /// Another aircraft (of either side) about to pass within avoidSpans wingspans in the next
    /// avoidTime: the pilot pushes under it when it will be above, else pulls over it,
    /// banking avoidBank to the right. True when it took over.
    bool AvoidCollision();
    /// The pull of elevator `pitch` at angle of attack `alpha` (degrees) for a wing whose best
    /// angle is `optiAlpha`, by a pilot of skill `difficulty`: an expert's is unchanged up to
    /// buffetShare of that angle, then eased off to none at stallEaseShare, where the wing
    /// stalls; a novice eases off at timidShare of those angles (a pull to the edge of the
    /// buffet is what an expert turns tighter with). A push is left alone.
    static float BuffetPull(float pitch, float alpha, float optiAlpha, float difficulty);
    /// Every stopped engine that can run is started.
    void Mechanics();
    /// The firing decision; true when the guns were fired this step.
    bool Shooting(const GeometricData& d);

    /// The pull cap of a pilot of skill `difficulty` with `stamina` (0…1) left.
    static float PullLimit(float difficulty, float stamina);
    /// m/s: the projectile speed the lead is computed for: 0.85 × the default muzzle velocity
    /// of the first primary gun's ammunition, or of defaultMuzzleVelocity without one.
    static float ShotSpeed(const VyrAircraft& aircraft);
    /// Where to aim, from the target's position, for rounds of `aircraft` to meet `target`
    /// (the relative position `dir`): the target's motion relative to the shooter over the
    /// rounds' flight time (they leave with the shooter's velocity on top of their own),
    /// raised by their drop. m
    static engine::Vector3 InterceptLead(const VyrAircraft& aircraft, const VyrAircraft& target,
                                         const engine::Vector3& dir);
    /// The fire window: aim error, range, closure and the target's state (no burst rhythm).
    static bool InFireWindow(float aimError, float wingSpan, float distance, float closure, float difficulty,
                             bool targetDestroyed);

    bool TakingOff() const { return takingOff_; }
    /// Steps in which the pilot pulled the trigger.
    long FiringSteps() const { return firingSteps_; }
    /// Steps in which the ground guard flew the aircraft.
    long GuardSteps() const { return guardSteps_; }
    /// Steps in which the pilot avoided another aircraft.
    long AvoidSteps() const { return avoidSteps_; }
    /// Steps in which the aircraft turned back from the map's edge.
    long EdgeSteps() const { return edgeSteps_; }
    const ActiveManeuver* CurrentManeuver() const { return maneuver_; }
    Visibility visibility;

private:
    void FirstStep();
    void TakeOff();
    bool FriendInLine() const;

    PilotSeat& seat_;
    VyrAircraft& aircraft_;
    ManeuversLibrary library_;
    DefaultManeuver defaultManeuver_;
    ActiveManeuver* maneuver_ = nullptr;
    HoldFormation holdFormation_;
    BreakFormation breakFormation_;
    float searchCountdown_ = 0.0f;
    bool started_ = false;
    bool takingOff_ = false;
    engine::Vector3 runwayDir_{0.0f, 0.0f, 1.0f}, runwayStart_{0.0f};
    long firingSteps_ = 0;
    long guardSteps_ = 0;
    long edgeSteps_ = 0;
    long avoidSteps_ = 0;
    bool hasMap_ = false;
    bool turningBack_ = false;
    engine::Vector3 mapMiddle_{0.0f};        ///< m, map space
    engine::Vector3 edgeMin_{0.0f}, edgeMax_{0.0f}; ///< m, map space: the inner rectangle (x, z)
    bool regainingSpeed_ = false;
    bool searching_ = false;
    engine::Ref<VyrAircraft> lost_;        ///< the target last lost from sight
    double lostTime_ = -1.0;               ///< s of game time
    engine::Vector3 lostPos_{0.0f}, lostVel_{0.0f}; ///< world, where and how it flew then
    bool gearRaised_ = false;
    float lastAlpha_ = 0.0f; ///< degrees, the angle of attack at the last step
};

/// Artificial pilots and gunners for the seats set up while it lives (a game mode's scope).
class ArtificialPilotsInstalled {
public:
    ArtificialPilotsInstalled() { ArtificialPilot::Install(); }
    ~ArtificialPilotsInstalled() { ArtificialPilot::Uninstall(); }
    ArtificialGunnersInstalled gunners;
    ArtificialPilotsInstalled(const ArtificialPilotsInstalled&) = delete;
    ArtificialPilotsInstalled& operator=(const ArtificialPilotsInstalled&) = delete;
};

} // namespace vyr

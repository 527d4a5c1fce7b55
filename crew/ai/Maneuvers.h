#pragma once
// Maneuvers: small objects that, once per fixed step, turn the fight geometry into
// the aircraft's commands through the director (AircraftControl::Tracking and
// TrackingInputs). Every maneuver is made once per pilot and reused; none allocates
// while it flies.
//
// The default behaviours (Turnfight, Pursuit, HeadOn, Evasive, chosen by
// DefaultManeuver from the dogfight state) have no end. The tactical ones
// (ActiveManeuver) are drawn by ManeuversLibrary with weights from the geometry,
// run in phases and report themselves done; each also ends once the pilot's target
// is not the one it was started against.
//
// The pursuit points the nose at the firing solution (where the rounds would meet the
// target) and, within aimAngle of it, pulls through an aim regulator of its own whose
// integral holds the pull a turning target takes; a target ahead but still beyond the
// engage distance is pursued rather than circled; a turning fight sinking on a wing
// holds its bank to what the lift can carry (Turnfight::LevelTurnRoll).
//
// Notation in the comments: O, F, U the own position, forward and up; Ot, Ft, Rt
// the target's; bank angles positive with the left wing down.

#include "crew/ai/Awareness.h"
#include "crew/ai/FormationFlying.h"
#include "flight/PID.h"

#include "engine/math/Types.h"

#include <array>
#include <string>

namespace vyr {

class VyrAircraft;

class Maneuver {
public:
    virtual ~Maneuver() = default;
    /// True: the pilot's pull limits do not apply while this flies.
    virtual bool MaxPitch() const { return false; }
    /// Stores the aircraft and the target of `d`.
    virtual void Execute(const GeometricData& d);
    /// A turn of `a` towards the horizontal direction `towards` (unit) at `slope` (rise over
    /// run), at levelTurnBank from 15° off the heading and less nearer, wings level once it
    /// heads there; the nose is led by at most 30° at a time (the director, given a point
    /// straight behind, would pull through a split-S).
    static void TurnLevel(VyrAircraft& a, const engine::Vector3& towards, float slope = 0.0f);
    /// The bank of TurnLevel's turn from 15° off the heading. unit: degrees
    static constexpr float levelTurnBank = 60.0f;

protected:
    VyrAircraft* aircraft = nullptr;
    VyrAircraft* target = nullptr;
};

/// A timed turn: banks towards bankAngle with the pull replaced by `intensity` until
/// turnTime has passed.
struct TurnData {
    VyrAircraft* aircraft = nullptr;
    float bankAngle = 0.0f; ///< degrees
    float turnTime = 0.0f;  ///< s
    float intensity = 0.0f; ///< pull, 0…1
    float count = 0.0f;     ///< s flown
    bool ended = true;      ///< true also before the first Start

    void Start(VyrAircraft& a, float bank, float time, float pull);
    void TurnFixedTime();
};

class Turnfight : public Maneuver {
public:
    /// Vertical speed at which a turn is held to 60° of bank. unit: m/s
    static constexpr float sinkForMinBank = 15.0f;
    void Execute(const GeometricData& d) override;
    /// The roll command `roll` of a turn at `bank` (degrees) with `verticalSpeed` (m/s):
    /// past 60° and sinking, a bank the lift cannot hold level would spiral down, gaining the
    /// speed that widens the turn further; the bank is held between 90° (no sink) and 60°
    /// (sinkForMinBank), rolling back when steeper. Inverted banks are left alone.
    static float LevelTurnRoll(float bank, float verticalSpeed, float roll);
};

class Pursuit : public Maneuver {
public:
    static constexpr float turnTime = 4.5f; ///< unit: s
    /// Within this angle of the firing solution the aim regulator pulls. unit: degrees
    static constexpr float aimAngle = 20.0f;
    /// Weight of the pull towards the target's bank (a share of the leveling factor): matched
    /// in full, it holds the wings at the target's bank against the turn onto the solution and
    /// leaves the nose degrees to the side of it.
    static constexpr float bankMatch = 0.3f;
    void Execute(const GeometricData& d) override;
    TurnData turn;
    /// The pull on the firing solution's pitch error (degrees); its integral is dropped when
    /// the solution leaves aimAngle.
    PID aimPid{engine::Vector3(0.08f, 0.3f, 0.01f)};
};

class HeadOn : public Maneuver {
public:
    void Execute(const GeometricData& d) override;
    /// True when a turn of `turnTime` is flown at this range and closure (its bank not 0).
    static bool Armed(float turnTime, float bank, float distance, float closure);
    TurnData turn;
};

class Evasive : public Maneuver {
public:
    static constexpr float minAltitude = 100.0f;  ///< unit: m
    static constexpr float safeAltitude = 800.0f; ///< unit: m
    void Execute(const GeometricData& d) override;
    TurnData turn;
};

/// A fighter's attack on a bomber as the period's pilots flew it: never from dead astern
/// and level, where every gun of the bomber bears and the fighter hangs in their fire, but
/// a diving pass from above and out on a rear quarter, the dive giving the closing speed a
/// fighter not much faster than the bomber lacks, broken off with a diving turn away
/// before it slides into the tail, then out and up to a station on the side it broke to for
/// the next pass. (A beam or head-on pass needs a speed the types do not have over a
/// bomber and closes faster than the fire window allows.)
///   SetUp: fly to the station setUpSide out on the bomber's side the fighter is on,
///     setUpHeight above it and behind it (setUpAhead < 0); the pass starts once the
///     bomber lies inside the attack arc (aspect between quarterAspect and beamAspect, the
///     fighter at least minHeightAbove above it and nearer than attackRange), or after
///     setUpTime when not far below it.
///   Attack: the pursuit with lead (the firing decision is the pilot's); broken off nearer
///     than breakDistance, in the tail cone (aspect below tailCone, within tailRange), with the nose far
///     off, or on a collision course.
///   BreakAway: a diving turn of 45° away from the bomber's side for breakTime, then out and climbing
///     (as steeply as the speed allows) until extendDistance away, before the next set-up.
class BomberAttack : public Maneuver {
public:
    enum class Phase { SetUp, Attack, BreakAway };
    static constexpr float setUpSide = 400.0f;     ///< unit: m
    static constexpr float setUpHeight = 400.0f;   ///< unit: m
    static constexpr float setUpAhead = -700.0f;    ///< unit: m
    static constexpr float setUpTime = 60.0f;      ///< unit: s
    static constexpr float attackRange = 1400.0f;  ///< unit: m
    static constexpr float quarterAspect = 20.0f;  ///< unit: degrees
    static constexpr float beamAspect = 135.0f;    ///< unit: degrees
    static constexpr float tailCone = 10.0f;       ///< unit: degrees
    static constexpr float tailRange = 500.0f;     ///< the tail cone counts within this. unit: m
    static constexpr float breakDistance = 150.0f; ///< unit: m
    static constexpr float breakTime = 3.0f;       ///< unit: s
    static constexpr float extendDistance = 900.0f; ///< unit: m
    /// A pass dives from at least this high above the bomber. unit: m
    static constexpr float minHeightAbove = 150.0f;
    /// The steepest climb or dive between passes (rise over run).
    static constexpr float maxSlope = 0.25f;

    void Execute(const GeometricData& d) override;
    /// The pass starts from here: the bomber inside the attack arc, the fighter not far below
    /// it (`heightAbove`, m) and in range.
    static bool InAttackArc(const GeometricData& d, float heightAbove);
    /// The pass is broken off here.
    static bool BreakOff(const GeometricData& d);
    std::string Label() const;
    /// The climb between passes: none below 0.8 of the cruise speed, up to maxSlope from 1.1 of it.
    static float ClimbSlope(const VyrAircraft& a);

    Phase phase = Phase::SetUp;
    float side = 0.0f;     ///< ±1: the bomber's side the station is on; 0 until chosen
    float phaseTime = 0.0f; ///< s in the present phase
    Pursuit pursuit;
    const VyrAircraft* against = nullptr; ///< the bomber the phases are for

private:
    void Enter(Phase p);
};

/// The fight of a type that should not turn with its target (its wing carries much more
/// weight per square metre, so the other out-turns it): it attacks as any fighter does
/// (pursuit, head-on pass, the turn onto a target ahead), but once the other is on its tail
/// or behind its wing within extendDistance it does not turn with it: it extends, straight
/// away at full power, diving a little for speed, climbing when fast, and comes back in
/// from beyond the engage distance with the speed it gained (the slashing attacks of boom
/// and zoom, instead of a turning fight it would lose).
class EnergyFight : public Maneuver {
public:
    /// A wing loading this many times the target's makes an energy fighter of it, for a pilot
    /// of at least minSkill (the others turn with anyone).
    static constexpr float loadingShare = 1.15f;
    static constexpr float minSkill = 0.75f;
    /// It extends from a target nearer than this. unit: m
    static constexpr float extendDistance = 1000.0f;
    /// Rise over run while extending: down when defensive or slow, up when fast.
    static constexpr float extendDive = -0.12f;
    static constexpr float extendClimb = 0.15f;
    void Execute(const GeometricData& d) override;
    /// True when `ownLoading` (kg/m²) against a target of `targetLoading` should not turn-fight.
    static bool ShouldNotTurn(float ownLoading, float targetLoading);
    /// True where it extends instead of fighting: the target on its tail, or behind its wing, near.
    static bool Extends(const GeometricData& d);
};

class DefaultManeuver : public Maneuver {
public:
    /// Beyond the engage distance, a target within this angle of the nose is pursued. unit: degrees
    static constexpr float engageAhead = 60.0f;
    void Execute(const GeometricData& d) override;

    Turnfight turnfight;
    Pursuit pursuit;
    HeadOn headOn;
    Evasive evasive;
    FollowPair pair;
    /// Flown instead of the others by a fighter with forward guns against a bomber.
    BomberAttack bomberAttack;
    /// Flown where it extends, while energyFight is set (by the pilot, per target).
    EnergyFight energy;
    bool energyFight = false;
    /// True when `aircraft` attacks `target` with the bomber attack.
    static bool AttacksAsBomber(const VyrAircraft& aircraft, const VyrAircraft& target);
};

class ActiveManeuver : public Maneuver {
public:
    int phase = 0;
    bool done = false;
    float timeStart = 0.0f; ///< game time of the last Initialize, s

    /// Phase 0, not done, the start time, the references of `d`.
    virtual void Initialize(const GeometricData& d);
    virtual std::string Label() const = 0;
    /// Pick weight against `d`; 0 here.
    virtual float PickFactor(const GeometricData& d) const;
    /// Done when the target of `d` is not this maneuver's.
    void Execute(const GeometricData& d) override;

protected:
    /// The common start of a tactical step: false when done (now or before).
    bool Begin(const GeometricData& d);
    float Elapsed() const;
};

class BreakTurn : public ActiveManeuver {
public:
    static constexpr float maxDuration = 30.0f; ///< unit: s
    void Initialize(const GeometricData& d) override;
    std::string Label() const override { return "Break Turn"; }
    float PickFactor(const GeometricData& d) const override;
    void Execute(const GeometricData& d) override;

    engine::Vector3 initialDirection{0.0f};
    Turnfight turnFight;
};

class HammerHead : public ActiveManeuver {
public:
    /// Below this indicated speed the climb turns into the cartwheel. unit: m/s
    static constexpr float stallTurnSpeed = 41.666668f;
    std::string Label() const override { return "Hammer Head"; }
    float PickFactor(const GeometricData& d) const override;
    void Execute(const GeometricData& d) override;

    float way = 1.0f;
};

class Overshoot : public ActiveManeuver {
public:
    static constexpr float fullThrottleSpeedDelta = 30.0f; ///< unit: m/s
    std::string Label() const override { return "Overshoot"; }
    float PickFactor(const GeometricData& d) const override;
    void Execute(const GeometricData& d) override;

    float side = 1.0f;
    TurnData turn;
};

class RollingScissors : public ActiveManeuver {
public:
    static constexpr float minBank = 60.0f;      ///< unit: degrees
    static constexpr float maxBank = 110.0f;     ///< unit: degrees
    static constexpr float maxDuration = 40.0f;  ///< unit: s
    void Initialize(const GeometricData& d) override;
    std::string Label() const override { return "Shake off"; }
    float PickFactor(const GeometricData& d) const override;
    void Execute(const GeometricData& d) override;

    float angle = 0.0f;
    engine::Vector3 initialDirection{0.0f};
};

class Sliceback : public ActiveManeuver {
public:
    static constexpr float altitudeSafety = 200.0f; ///< unit: m
    static constexpr float minBank = 135.0f;        ///< unit: degrees
    bool MaxPitch() const override { return true; }
    void Initialize(const GeometricData& d) override;
    std::string Label() const override { return "Sliceback"; }
    float PickFactor(const GeometricData& d) const override;
    void Execute(const GeometricData& d) override;

    float angle = 0.0f;
    engine::Vector3 initialDirection{0.0f}, downDirection{0.0f}, initialDirectionNormalized{0.0f};
};

/// The turret fighter's attack on a bomber from below: it keeps station `distance` under
/// the target (at most 200 m above the ground under it) and `sideOffset` to its right,
/// flying the target's heading, the throttle regulated on the station's distance ahead.
/// Its gunner then has the bomber's belly above him.
class DefiantBellyAssault : public ActiveManeuver {
public:
    static constexpr float minDistance = 100.0f; ///< unit: m
    static constexpr float maxDistance = 300.0f; ///< unit: m
    static constexpr float maxOffsetCoeff = 0.5f;
    /// unit: m: the station keeps this much height above the ground under the target
    static constexpr float groundMargin = 200.0f;

    void Initialize(const GeometricData& d) override;
    std::string Label() const override { return "Strike From Below"; }
    /// 0 for a wing-man that pairs up; else 1 for a bomber × InverseLerp(400, 700, its height).
    float PickFactor(const GeometricData& d) const override;
    void Execute(const GeometricData& d) override;

    PID thrPID{engine::Vector3(0.01f, 0.0f, 0.2f)};
    float distance = 0.0f;   ///< unit: m
    float sideOffset = 0.0f; ///< unit: m

protected:
    /// Flies the station: the nose 600 m ahead of it along the target's heading, the throttle
    /// on its distance ahead of the own aircraft.
    void KeepStation(const engine::Vector3& station);
};

/// The turret fighter's attack from the side: station `distance` off the target's right
/// and `altitudeOffset` above it, as the belly assault keeps its own.
class DefiantSideAssault : public DefiantBellyAssault {
public:
    static constexpr float minDistance = 200.0f; ///< unit: m
    static constexpr float maxDistance = 400.0f; ///< unit: m
    static constexpr float maxOffsetCoeff = 0.15f;

    void Initialize(const GeometricData& d) override;
    std::string Label() const override { return "Strike From Side"; }
    /// 0 for a wing-man that pairs up; else 1 for a bomber × InverseLerp(100 g, 400 g, energyDelta).
    float PickFactor(const GeometricData& d) const override;
    void Execute(const GeometricData& d) override;

    float altitudeOffset = 0.0f; ///< unit: m
};

/// The tactical maneuvers of one pilot. An ordinary fighter defends with the break
/// turn, hammerhead, overshoot, rolling scissors and sliceback and has no offensive
/// ones; an aircraft without forward guns defends with the hammerhead and sliceback
/// and attacks bombers from below and from the side, where its turret bears.
class ManeuversLibrary {
public:
    static constexpr float nullManeuverRate = 1.0f;
    static constexpr size_t kMaxManeuvers = 5;

    explicit ManeuversLibrary(bool turretFighter = false);
    ManeuversLibrary(const ManeuversLibrary&) = delete;
    ManeuversLibrary& operator=(const ManeuversLibrary&) = delete;

    /// Defensive → a draw from the defensive list; Offensive, or Engage with crossAngle
    /// < 30° → from the offensive list; else none. Each member weighs its PickFactor, no
    /// maneuver weighs 1; the one drawn is initialized and returned.
    ActiveManeuver* PickManeuver(const GeometricData& d);

    BreakTurn breakTurn;
    HammerHead hammerHead;
    Overshoot overshoot;
    RollingScissors rollingScissors;
    Sliceback sliceback;
    DefiantBellyAssault bellyAssault;
    DefiantSideAssault sideAssault;

    std::array<ActiveManeuver*, kMaxManeuvers> defensive{};
    size_t defensiveCount = 0;
    std::array<ActiveManeuver*, kMaxManeuvers> offensive{};
    size_t offensiveCount = 0;

private:
    ActiveManeuver* Pick(const std::array<ActiveManeuver*, kMaxManeuvers>& list, size_t count,
                         const GeometricData& d);
};

} // namespace vyr

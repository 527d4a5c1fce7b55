#pragma once
// VyrAircraft: the complex that is one aircraft in flight. It takes its load-out,
// team, difficulty and start state from its squadron, finds its engines, tanks,
// guns, stores, stabilizers and bombardier station, and holds the state the
// aircraft's systems share: smoothed pitch/yaw/roll commands, throttle, boost,
// brake, the engines' combined state, landed, destroyed.
//
// Every system may be missing (gear, canopy, flaps, air brakes, bomb bay, guns,
// ordnance, crew, engines, tanks): the lists are then empty, the pointers null,
// and the actions on them do nothing and show no message.
//
// Commands: controlInput (x pitch, y yaw, z roll, each −1…1; positive pitch raises
// the nose, positive yaw turns the nose left, positive roll rolls right) moves
// each fixed step toward the last commands sent (SetControls) by at most
// controlSpeed × step; a pilot that stops sending lets the controls return to
// neutral at that rate.
//
// Actions (the static Set*/Fire*/Drop* operations) are the one entry point for
// the player's inputs and the artificial pilots; their status lines go to the
// message log only for the player's aircraft (`player`).
//
// Lists of members (engines, fuelTanks, guns, ordnance) lose the members of a
// piece torn off as debris (PruneDetached), so an engine never draws from a tank
// that has left the aircraft.

#include "aircraft/AircraftCard.h"
#include "aircraft/Squadron.h"
#include "aircraft/Station.h"
#include "core/AircraftSystem.h"
#include "core/VyrComplex.h"
#include "crew/CrewHost.h"
#include "crew/SeatPath.h"
#include "flight/AirframeHost.h"
#include "flight/EngineHost.h"
#include "flight/PID.h"
#include "flight/TrackingHost.h"
#include "flight/WheelHost.h"

#include "engine/math/Types.h"
#include "engine/scene/Ref.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Collider;
struct Collision;
class Transform;
}

namespace vyr {

class BombardierSeat;
class Engine;
class FuelTank;
class FuselageCore;
class Gun;
class OrdnanceLoad;
class Stabilizer;
class VyrAirframe;

class VyrAircraft : public VyrComplex,
                    public AirframeHost,
                    public EngineHost,
                    public WheelHost,
                    public TrackingHost,
                    public CrewHost {
public:
    /// The engines' combined state.
    enum class EnginesState { Destroyed = 0, Off = 1, On = 2, Mixed = 3 };

    /// What the aircraft takes from its squadron at initialization (set by the spawner
    /// before the first frame): team, difficulty, start, load-out. Without one the
    /// aircraft starts in the air as team Ally.
    using Squadron = GameState::Squadron;

    // Template settings.
    std::vector<Station> stations;    ///< load-out hard-points
    float wingSpan = 1.0f;            ///< unit: m (tip sections widen it)
    float maxG = 8.0f;                ///< structural load limit. unit: g
    float maxSpeed = 194.44444f;      ///< never-exceed speed (700 km/h). unit: m/s
    engine::Vector3 controlSpeed{2.0f, 1.5f, 2.0f}; ///< command rates (pitch, yaw, roll). unit: 1/s
    float cruiseSpeed = 111.111115f;  ///< (400 km/h). unit: m/s
    float convergeance = 500.0f;      ///< distance at which the fixed guns' lines meet. unit: m
    bool verticalConvergence = true;  ///< also aim up to cancel the drop at convergeance
    float bankTurnAngle = 15.0f;      ///< unit: degrees
    float optiAlpha = 12.0f;          ///< angle of attack a pitch command of 1 asks for. unit: degrees
    float turnRadius = 250.0f;        ///< unit: m
    float minCrashDelay = 6.0f;       ///< unit: s
    float minInvertAltitude = 200.0f; ///< unit: m
    PID pidPitch, pidRoll, pidElevator;
    bool hasPilot = true;             ///< cleared when the pilot is lost; commands are then ignored

    // Systems found or set before initialization (null / empty when missing).
    AircraftCard card;
    std::shared_ptr<const Squadron> squadron; ///< set by the spawner; null: air start, Ally
    /// Set by the spawner when its squadron's airfield had no parking place left: this
    /// aircraft starts in the air (engines on, gear up) although the squadron names an airfield.
    bool startInAir = false;
    AircraftSystem* gear = nullptr;
    AircraftSystem* cannopy = nullptr;
    AircraftSystem* flaps = nullptr;
    AircraftSystem* airBrakes = nullptr;
    AircraftSystem* bombBay = nullptr;
    std::vector<FuelTank*> fuelTanks;   ///< every FuelTank in the hierarchy, hierarchy order
    FuselageCore* fuselageCore = nullptr;
    std::vector<Engine*> engines;
    SeatPath bombardierPath;          ///< crew and seat of the bombardier station; unset for none
    BombardierSeat* bombSight = nullptr;
    std::vector<OrdnanceLoad*> bombs, rockets;
    std::vector<Gun*> primaries, secondaries;
    Stabilizer* hStab = nullptr;
    Stabilizer* vStab = nullptr;

    // Run-time state.
    engine::Vector3 controlInput{0.0f}; ///< smoothed commands (x pitch, y yaw, z roll), −1…1
    engine::Vector3 controlTarget{0.0f}; ///< the commands last sent
    bool controlSent = false;          ///< commands were sent during this fixed step
    EnginesState enginesState = EnginesState::Off;
    bool landed = false;
    int squadronId = 0;
    int placeInSquad = 0;              ///< 0 = leader
    float difficulty = 0.5f;
    engine::Transform* gunsPointer = nullptr; ///< child "Guns Pointer", created at initialization
    float throttle = 0.0f;             ///< highest throttle lever among the engines, 0…1
    bool boost = false;                ///< emergency power requested
    float brake = 0.0f;                ///< wheel brake command, 0…1

    /// The aircraft the player flies (set by the player manager); its actions print status
    /// lines in the message log.
    static inline engine::Ref<VyrAircraft> player;
    bool IsPlayer() const override { return player.Get() == this; }
    /// The aircraft of each side, in initialization order (entries may be dead).
    static inline std::vector<engine::Ref<VyrAircraft>> allyAircrafts, axisAircrafts;
    /// Asks the heads-up display for a marker; empty where there is none (VR, headless).
    static inline std::function<void(VyrAircraft&)> createMarker;

    // VyrObject / VyrComplex.
    VyrAircraft* AsAircraft() override { return this; }
    bool IsAircraft() const override { return true; }
    void SetReferences() override;
    void Initialize() override;
    void PruneDetached(VyrComplex& debris) override;

    // AirframeHost.
    engine::Vector3 ControlInput() const override { return controlInput; }
    float FlapsState() const override;
    float WingSpan() const override { return wingSpan; }
    void WidenWingSpan(float span) override;
    float MaxG() const override { return maxG; }
    float MaxSpeed() const override { return maxSpeed; }
    float LoadFactor() const override;

    // EngineHost.
    bool BoostInput() const override { return boost; }
    std::span<FuelTank* const> FuelTanks() const override { return fuelTanks; }

    // WheelHost (ControlInput and GroundSpeed are shared with the others).
    float BrakeInput() const override { return brake; }
    bool EnginesOff() const override { return int(enginesState) <= int(EnginesState::Off); }
    float ThrottleInput() const override { return throttle; }
    const AircraftSystem* Gear() const override { return gear; }

    // TrackingHost (MaxSpeed and SetControls are shared with the others).
    VyrComplex& TrackedComplex() override { return *this; }
    PID& PidRoll() override { return pidRoll; }
    PID& PidPitch() override { return pidPitch; }
    float BankTurnAngle() const override { return bankTurnAngle; }
    float CruiseSpeed() const override { return cruiseSpeed; }
    float MinCrashDelay() const override { return minCrashDelay; }
    float MinInvertAltitude() const override { return minInvertAltitude; }

    // CrewHost (IsPlayer and CanPairUp are the aircraft's own).
    void LosePilot() override { hasPilot = false; }
    float SquadronDifficulty() const override;
    float Convergeance() const override { return convergeance; }
    bool IsBomber() const override { return card.bomber; }

    /// Commands from the pilot seat or the AI, each fixed step: ignored without a pilot;
    /// else controlTarget = inputs (x pitch, y yaw, z roll); `instant` sets controlInput at
    /// once; `correctedPitch` regulates the pitch through UpdatePidElevator.
    void SetControls(const engine::Vector3& inputs, bool correctedPitch, bool instant) override;
    /// The pitch command as a demand of angle of attack (a fraction of optiAlpha) through
    /// pidElevator, weighted by `correction`, which falls to 0 on the ground and slow.
    /// t: step length (s).
    void UpdatePidElevator(float target, float t);
    /// The player's stick with the assisted pitch (his default stick mode): as SetControls
    /// without instant, the pitch regulated by UpdateAssistedElevator.
    void SetAssistedControls(const engine::Vector3& inputs);
    /// The assisted pitch: the regulator flies from a taxi speed on (below it the stick is the
    /// elevator). The stick adds to the trim, the angle of attack of straight flight (1 g when
    /// level; on the runway the attitude held), up to optiAlpha at full pull, or takes from it
    /// down to −optiAlpha; let go, it asks for the trim. On the runway a full pull asks for
    /// less (kRotationShare, or the tail-down attitude), short of the stall, and gets the whole
    /// of optiAlpha back over the climb-out. stick: −1…1; t: step length (s).
    void UpdateAssistedElevator(float stick, float t);
    float Correction() const { return correction; }
    /// The assisted pitch's trim, the angle of attack of straight flight as last found. unit: degrees
    float TrimAlpha() const { return trimAlpha_; }

    /// Harmonizes the fixed guns on the pilot's sight (the player takes the aircraft).
    /// Nothing without a pilot seat or guns.
    void PointGuns();
    /// Aims the fixed guns at `position` (world, m), `factor` 0…1 of the way from the
    /// convergence point, each turned by at most 10°.
    void PointGuns(const engine::Vector3& position, float factor);
    /// Flies as the second of a pair with the aircraft ahead in the squadron.
    bool CanPairUp() const override;

    // Air data the aircraft reads (the step-cached values of `data`).
    /// Ground speed. unit: m/s
    float GroundSpeed() const override;
    /// Height above the terrain. unit: m
    float RelativeAltitude() const;
    /// Angle of attack, positive nose up relative to the flow. unit: degrees
    float AngleOfAttack() const;

    // Aircraft actions.
    static void SetEngines(VyrAircraft& aircraft, bool on, bool instant);
    /// Toggle: on when the engines are all off, any other state turns them off.
    static void SetEngines(VyrAircraft& aircraft);
    static void SetThrottle(VyrAircraft& aircraft, float thr);
    static void SetFlaps(VyrAircraft& aircraft, float input);
    static void SetGear(VyrAircraft& aircraft);
    static void SetAirBrakes(VyrAircraft& aircraft);
    static void SetBombBay(VyrAircraft& aircraft);
    static void SetCanopy(VyrAircraft& aircraft);
    /// Pulls the trigger of every primary gun still attached; a gun whose preset is "MP40"
    /// fires only through an open bomb bay (BombBayOpenForGuns).
    static void FirePrimaries(VyrAircraft& aircraft);
    static void FireSecondaries(VyrAircraft& aircraft);
    /// One bomb (and its twin on the other wing) from the best bomb load, fuzed 5 s.
    static void DropBomb(VyrAircraft& aircraft);
    /// One rocket (and its twin) from the best rocket load.
    static void FireRocket(VyrAircraft& aircraft);
    /// The bombardier steering from the sight: the yaw command (−1…1) replaces the smoothed
    /// one for this fixed step, after the smoothing. Ignored without a pilot.
    void SteerFromSight(float yaw);

    /// The bomb bay is more than 0.8 open; false for an aircraft without one.
    bool BombBayOpenForGuns() const;
    /// The fuel tank at `index` of fuelTanks, or null when out of range.
    FuelTank* FuelTankAt(int index) const;

    /// Where the aircraft is in its life: on the ground before any flight (parked, or
    /// taxiing and rolling for take-off), flying (above 5 m, or faster than 0.7 × cruise),
    /// landed after a flight, destroyed, or left by its pilot (bailed out).
    enum class FlightState { Parked, Taxiing, Flying, Landed, Destroyed, BailedOut };
    FlightState State() const;
    static const char* StateName(FlightState state);

    /// Throttle, engines state, landed and destroyed; the player's messages when the gear
    /// or the aircraft is lost ("Aircraft Destroyed : ground impact").
    void Update() override;
    /// Airframe stress, water, command smoothing.
    void FixedUpdate() override;
    /// A contact impulse above 1e4 N·s rips the airframe section hit; a smaller one J
    /// takes (J / 1e4)² of its integrity (a belly landing dents the belly).
    void OnCollisionEnter(const engine::Collision& collision) override;
    /// The airframe section a collider of this aircraft belongs to: the first module on
    /// its object or up its parents (a wing's skin counts as its wing), when that is an
    /// airframe section; null otherwise.
    VyrAirframe* SectionOf(const engine::Collider& collider) const;

    /// Template fields: VyrComplex's and the settings above.
    static void DeclareFields(engine::FieldList& f);

private:
    void InitializeMarkersAndGameReferences();
    void InitializeGearAndEngines();
    void ChooseStations();
    /// bombSight and bombardierPath from the crew's seats (the last bombardier seat wins).
    void FindBombardier();
    void UpdateEnginesState();
    void UpdateLanded();
    /// Tells the player once when the gear stops working (shot off, torn off, broken).
    void ReportGearDamage();

    /// The regulator's output blended with the stick by `correction` into controlTarget.x;
    /// demand: the angle of attack asked for, a share of optiAlpha.
    void RegulatePitch(float stick, float demand, float t);

    float correction = 1.0f;
    float trimAlpha_ = 0.0f; // the assisted pitch's trim. unit: degrees
    float trimIas_ = 0.0f;   // the speed it was found at. unit: m/s
    float neutralFor_ = 0.0f; // how long the stick has rested. unit: s
    bool gearDamageReported_ = false;
    bool flown_ = false; // has been above the landed height
    bool lossReported_ = false;
    float sightYaw_ = 0.0f;
    bool sightSteering_ = false;
    std::vector<VyrAirframe*> stressScratch_; // snapshot of airframes per step; capacity kept
};

} // namespace vyr

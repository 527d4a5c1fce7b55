#pragma once
// CrewMember: a person aboard a complex — a damageable module (hit, killed and
// ripped like any other) that owns one or more seats and a HumanBody.
//
// Each frame (Update), in this order:
//   1. the player's crew member copies its seat's cockpit sound share;
//   2. nothing more when ripped, paused (time scale 0) or without an owner;
//   3. the body feels the owner's load factor (ObjectData::gForce);
//   4. nothing more for the player in VR, or while unconscious (the bail-out
//      countdown pauses too);
//   5. the bail-out countdown (see below);
//   6. the player's crew member runs its current seat's PlayerUpdate and stops;
//   7. an artificial crew member of a burning or destroyed aircraft that is not the
//      player's starts a bail-out with a 1…3 s delay;
//   8. the seat with the highest Priority() is taken (lowest index on ties, no
//      ResetSeat) and runs AiUpdate.
// Each fixed step the same seat runs PlayerFixed (player) or AiFixed, under the
// same conditions as steps 2 and 4.
//
// Bail-out: StartBailout opens the seat's canopy and sets the countdown to delay +
// 3 s. The count runs only while the predicted height (relativeAltitude + 2 s ×
// vsp) is above 30 m and the seat has no canopy, a disabled one or one more than
// half open. At 0 the crew member jumps (Bailout): the pilot's jump leaves the
// aircraft pilotless and destroyed, and a parachute takes the crew member away.
//
// Crew slots: the complex's `crew` array keeps each member at the index it had at
// initialization (seat paths and "crew member n" actions name them by index). A
// member who leaves — jumped or torn off with a cockpit — leaves a null slot, so
// crew[0] is the pilot still aboard or null; the aircraft's crash no longer reaches
// a parachutist.
//
// Player seam: `player` is set by the player manager to the crew member the player
// occupies; IsPlayer() compares with it. The VR test reads GameState::device.

#include "core/VyrModule.h"
#include "crew/HumanBody.h"
#include "crew/SeatInterface.h"

#include "engine/math/Types.h"
#include "engine/scene/Ref.h"

#include <string>
#include <vector>

namespace vyr {

/// Stations one crew member can occupy, at most.
inline constexpr int kMaxSeats = 16;

class CrewSeat;
class CrewHost;
class Parachute;
class VyrComplex;

class CrewMember : public VyrModule {
public:
    static constexpr float bailOutTime = 3.0f;          ///< added to every bail-out delay. unit: s
    static constexpr float minBailOutAltitude = 30.0f;  ///< predicted height needed to jump. unit: m
    static constexpr float minCrashTime = 2.0f;         ///< look-ahead on the vertical speed. unit: s
    static constexpr float eyeShift = 0.05f;            ///< unit: m

    /// The crew member the player occupies (set by the player manager), or null.
    static inline engine::Ref<CrewMember> player;
    bool IsPlayer() const { return player.Get() == this; }

    // Template settings.
    int currentSeat = 0;                ///< index into seats of the seat in use
    std::vector<CrewSeat*> seats;       ///< the stations this member can occupy; empty slots dropped at set-up
    std::string parachute = "parachutes/parachute"; ///< content id of the parachute template
    std::string specialPlayerParachute; ///< used instead for the player's crew member when set

    // Run-time state.
    float audioCockpitRatio = 1.0f;     ///< cockpit-sound share for the listener (player only)
    HumanBody humanBody;                ///< g-load physiology
    float bailingCount = 0.0f;          ///< s left before the jump
    bool bailingOut = false;            ///< a bail-out is under way
    engine::Vector3 headLookAt{0.0f, 0.0f, 1.0f}; ///< world point the head looks at (crew animation)

    /// The seat in use (currentSeat clamped to the list), or null without seats.
    CrewSeat* Seat() const;
    SeatInterface Interface() const;
    /// Status label of the seat in use; "Inactive" without one.
    std::string Action() const;
    /// World: own position + 0.05 m along the parent's up (first-person camera).
    engine::Vector3 EyesPosition() const;
    /// The player changes seat: old seat reset, index set, new seat reset. An index
    /// outside the list is refused.
    void SwitchSeat(int seat);

    /// With an aircraft, alive and not already bailing out: countdown = delay + 3 s and
    /// the seat's canopy commanded open.
    void StartBailout(float delay);
    /// With an aircraft and alive: the countdown stops and the canopy is commanded shut.
    void CancelBailout();
    /// With an aircraft and alive: the jump (see the banner). When no parachute can be
    /// spawned (a content error, reported once) the crew member stays aboard, in its seat.
    void Bailout();
    /// Death: the pilot rule of Bailout, then the module rip.
    void Rip() override;

    /// The aircraft's first crew member, i.e. its pilot.
    bool IsPilotOf(const VyrComplex& a) const;
    /// Still aboard an aircraft, not ripped: bail-out operations apply.
    bool CanBailOut() const;

    float Mass() const override { return HumanBody::Weight(); }
    float EmptyMass() const override { return 0.0f; }
    bool IsCrew() const override { return true; }
    CrewMember* AsCrewMember() override { return this; }

    /// Module set-up, then the body, then empty seat slots dropped (an error when
    /// none remains).
    /// Module references, then the aircraft's CrewHost (none off an aircraft).
    void SetReferences(VyrObject* vyrObj) override;
    void InitializeFirstTime(VyrObject* vyrObj) override;

    void Update() override;
    void FixedUpdate() override;

    /// Template fields: VyrModule's, currentSeat, seats, parachute, specialPlayerParachute.
    static void DeclareFields(engine::FieldList& f);

private:
    CrewHost* host_ = nullptr; // the aircraft; null in a parachute or on a piece torn off
    bool RunsSeats() const;
    bool CountdownRuns() const;
    void ChooseSeat();
    void ClearPilot(const char* cause);

    bool parachuteMissingReported_ = false;
};

} // namespace vyr

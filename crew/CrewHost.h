#pragma once
// CrewHost: the aircraft as its crew sees it: whether the player flies it, the
// loss of its pilot, the skill its squadron gives the pilot, where the fixed guns'
// lines meet, and what the pilot's station reports as its action (a bomber flies
// in formation; a wing-man pairs up with the aircraft ahead of it).
//
// The aircraft class implements it beside VyrComplex and answers from its own
// fields; crew members and seats find it once, when they set their references,
// with a dynamic_cast of their owner complex. On any other complex (a parachute)
// there is none.

namespace vyr {

class CrewHost {
public:
    /// The player flies this aircraft.
    virtual bool IsPlayer() const = 0;
    /// The pilot is lost: the aircraft ignores commands from now on.
    virtual void LosePilot() = 0;
    /// Skill of its crews, 0 novice … 1 expert: its squadron's, or its own without one.
    virtual float SquadronDifficulty() const = 0;
    /// Distance at which the fixed guns' lines meet. unit: m
    virtual float Convergeance() const = 0;
    /// The aircraft's card marks it a bomber.
    virtual bool IsBomber() const = 0;
    /// A wing-man with the aircraft ahead of it in its squadron still flying.
    virtual bool CanPairUp() const = 0;

protected:
    ~CrewHost() = default;
};

} // namespace vyr

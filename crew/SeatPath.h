#pragma once
// SeatPath: a plain value naming a seat inside an object — the crew member's index
// in the complex's `crew` array and the seat's index in that member's `seats`.
// Aircraft keep one for their bombardier station. Look-ups are bounds-checked: an
// index the object does not have (or an empty crew slot) gives null.

namespace vyr {

class CrewMember;
class CrewSeat;
class VyrComplex;

struct SeatPath {
    int crew = -1; ///< index into the complex's crew array; -1 for none
    int seat = -1; ///< index into that crew member's seats; -1 for none

    /// The crew member at `crew` of obj's crew array, or null.
    CrewMember* Crew(const VyrComplex& obj) const;
    /// The seat at `seat` of that crew member's seats, or null.
    CrewSeat* Seat(const VyrComplex& obj) const;
    /// Both indices set (not necessarily valid for a given object).
    bool IsSet() const { return crew >= 0 && seat >= 0; }
};

} // namespace vyr

#pragma once
// SystemsReadout: the pilot's block of aircraft systems under the flight read-outs —
// landing gear, flaps, canopy, the engines, the bombs and rockets left and the fuel left. A system the type does
// not have is left out. Words for the end positions of the two-position systems,
// whole percent while one travels or for flaps, "DAMAGED" when the system cannot move
// any more (its essential parts are gone). Fuel is the content of every tank still on
// the aircraft, in the player's mass unit, and its share of their capacity.
//
// Text() allocates only while its buffer grows (call it once a frame).

#include <string>

namespace vyr {

class AircraftSystem;
class VyrAircraft;

class SystemsReadout {
public:
    const std::string& Text(const VyrAircraft& aircraft);

    /// "<label> : " + `lowered` at state 1, `raised` at 0, whole percent in between (always
    /// percent when both words are empty), "DAMAGED" for a disabled hydraulic system.
    static void AppendSystem(std::string& out, const char* label, const AircraftSystem& system, const char* lowered,
                             const char* raised);

private:
    std::string text_;
};

} // namespace vyr

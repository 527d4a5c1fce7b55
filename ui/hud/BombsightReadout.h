#pragma once
// BombsightReadout: the bombardier's block on the flat screen, standing in for the
// sight's wheel and gauges — the sight angle against the release angle (the bomb
// goes when they meet), the sideways traverse, the height and ground speed the
// release angle is worked out for, the sight's mode, the stick's count and interval,
// the bay, the bombs left, and the running stick. The keys beside them (V, G, F, B,
// Enter, Space).
//
// Text() allocates only while its buffer grows (call it once a frame).

#include <string>

namespace vyr {

class VyrAircraft;

class BombsightReadout {
public:
    /// Empty for an aircraft without a bombardier's sight.
    const std::string& Text(const VyrAircraft& aircraft);

private:
    std::string text_;
};

/// Bombs, and rockets, still on an aircraft's loads.
int BombsLeft(const VyrAircraft& aircraft);
int RocketsLeft(const VyrAircraft& aircraft);

} // namespace vyr

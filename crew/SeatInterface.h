#pragma once
// SeatInterface: the kind of a crew station. It selects the player's control set
// and display when the player occupies the seat.

#include <cstdint>

namespace vyr {

enum class SeatInterface : int32_t {
    Empty = 0,
    Pilot = 1,
    Gunner = 2,
    Bombardier = 3,
};

} // namespace vyr

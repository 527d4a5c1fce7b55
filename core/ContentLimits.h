#pragma once
// Bounds shared by many content fields of the game's components (see FieldRange):
// a figure outside them is a typing error, not a design.

namespace vyr {

/// Fastest indicated or true airspeed any field may name (m/s): 1,440 km/h, far past
/// any propeller aircraft's dive.
inline constexpr double kMaxAirspeed = 400.0;

} // namespace vyr

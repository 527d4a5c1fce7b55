#pragma once
// The mission of a fresh install, on the Channel map: the player's two P-51Ds parked
// on Northcliffe airfield, engines off, as any airfield start leaves them, and two
// Bf 109 E-4s in the air 20 km beyond the end of its runway at 1500 m, heading for the
// airfield, in a war mission. A new player starts with the whole flight: engines
// on, take-off, climb, and the enemy ahead on the climb-out.
//
// The airfield is named by its index in the map's list (that is what a stored squadron
// keeps); the figures below are those of content/maps/channel/map.json, and a test
// holds them to it.

#include "aircraft/Squadron.h"

#include <span>

namespace engine {
class SettingsStore;
}

namespace vyr {

class AircraftCard;
class AircraftsList;

class DefaultMission {
public:
    /// Northcliffe, the Channel map's airfield 0: the player's squadron starts here.
    static constexpr int kAirfield = 0;
    /// m, world: the centre of its runway (x, z), and the runway's heading (degrees from
    /// +z towards +x), as the map gives them.
    static constexpr float kAirfieldX = -28807.7f, kAirfieldZ = 4464.7f, kRunwayHeading = 25.0f;
    /// m: the enemy's air start, this far from the runway centre along the take-off
    /// direction, at this altitude: far enough that the pair is off the ground and
    /// climbing towards it when it arrives.
    static constexpr float kEnemyDistance = 20000.0f, kEnemyAltitude = 1500.0f;

    /// Stores the mission through SaveSquadron when `store` holds none ("SquadronsAmount"
    /// missing); an existing mission, even an empty one, is left alone. A type missing from
    /// `list` is reported and nothing is stored. True when the mission was stored.
    static bool StoreIfMissing(engine::SettingsStore& store, const AircraftsList& list);

    /// The card of template `aircraft` in `list`, or null, reported as keeping `mission`
    /// from being stored.
    static const AircraftCard* CardOf(const AircraftsList& list, const char* aircraft, const char* mission);
    /// Writes `squadrons` as the stored mission (in order), a war mission in summer at `hour`.
    static void Write(engine::SettingsStore& store, std::span<const GameState::Squadron> squadrons, float hour);
};

} // namespace vyr

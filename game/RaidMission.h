#pragma once
// The quick mission "raid", on the Channel map: the player leads a Kette of three
// He 111 H-3s, each with eight SC 250 in its bay, from over Saint-Aubin towards
// Northcliffe at 3,000 m, with two Bf 109 E-4s as escort 500 m above and behind;
// two Spitfires take off from Northcliffe to meet them. The player flies the lead
// bomber and takes its bombardier's station (N) to aim; the followers drop with him.
//
// Figures of content/maps/channel/map.json, as DefaultMission names them.

namespace engine {
class SettingsStore;
}

namespace vyr {

class AircraftsList;

class RaidMission {
public:
    /// m: the bombers start this far from Northcliffe, on the line to Saint-Aubin.
    static constexpr float kStartDistance = 18000.0f;
    static constexpr float kBomberAltitude = 3000.0f; ///< m
    static constexpr float kEscortAbove = 500.0f;     ///< m
    static constexpr float kEscortBehind = 600.0f;    ///< m
    /// m, world (x, z): Saint-Aubin, where the raid comes from.
    static constexpr float kFromX = -7122.5f, kFromZ = -12151.4f;

    /// Writes the raid as the stored mission (replacing any), war, summer, 10 h. False
    /// (reported) when a type is missing from `list`; nothing is written then.
    static bool Store(engine::SettingsStore& store, const AircraftsList& list);
};

} // namespace vyr

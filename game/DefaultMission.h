#pragma once
// The mission of a fresh install: the player's two P-51Ds and two Bf 109 E-4s,
// 6 km apart at 1500 m over the Channel map's west coast, facing each other, in a
// war mission. They start in the air: an air start needs nothing of the airfield
// (gear, taxiing) to fly at once.

namespace engine {
class SettingsStore;
}

namespace vyr {

class AircraftsList;

class DefaultMission {
public:
    /// m, world: the player's squadron's air start; the enemy's is kSeparation ahead (+z).
    static constexpr float kAllyX = -28000.0f, kAllyZ = -2000.0f, kAltitude = 1500.0f;
    static constexpr float kSeparation = 6000.0f;

    /// Stores the mission through SaveSquadron when `store` holds none ("SquadronsAmount"
    /// missing); an existing mission, even an empty one, is left alone. A type missing from
    /// `list` is reported and nothing is stored. True when the mission was stored.
    static bool StoreIfMissing(engine::SettingsStore& store, const AircraftsList& list);
};

} // namespace vyr

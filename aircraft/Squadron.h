#pragma once
// Game::Squadron: one squadron of a mission — the aircraft type, side, number,
// skill, start (in the air or on an airfield) and load-out. The mission lives in
// the key-value settings store as these records; the mission creator writes them,
// the game manager reads them and spawns their aircraft, and each aircraft takes
// its team, difficulty, start and load-out from its squadron.
//
// The record sits with the aircraft, below the game layer: each aircraft holds
// its squadron and reads its team, skill, start, load-out and wing-mates from it,
// and the record's own rules (station counts, which aircraft a stored index names)
// are the aircraft cards' and templates'. It is declared in GameState and named
// Game::Squadron above the aircraft layer too.
//
// Stored form, squadron N under "Squadron" + N + suffix, written in this order:
//   Team, Aircraft, Amount, (PlayerSquadron when `player`), PosX, PosY, PosZ,
//   Heading, Difficulty, Airfield, Fuel, Convergeance, RocketsFuze, BombsFuze,
//   Station0 … Station(k−1) for the k stations of the type, TextureName.
// Read defaults: every key 0 except Fuel 1, Convergeance 250, BombsFuze 3,
// TextureName "". Note the asymmetry of "Airfield": a record made in code starts
// in the air (−1), but a stored squadron without the key reads 0, the first
// airfield; stored missions rely on that, so it stays.
//
// The stored data comes from a file the player can edit: LoadSquadron reports
// every value that cannot be flown, naming the key, and the game manager then
// skips that squadron while the rest of the mission flies.

#include "aircraft/AircraftCard.h"
#include "core/GameState.h"

#include "engine/math/Types.h"
#include "engine/scene/Ref.h"

#include <string>
#include <vector>

namespace engine {
class SettingsStore;
}

namespace vyr {

class AircraftsList;
class VyrAircraft;

struct GameState::Squadron {
    /// The plain record: defaults below, hiddenId = idCounter, which then grows.
    Squadron() : hiddenId(idCounter++) {}
    /// A squadron of `amount` aircraft of a type; stations = one 0 per station of the
    /// card's template.
    Squadron(const AircraftCard& card, Team team, int amount, float difficulty, bool player);

    AircraftCard aircraftCard;     ///< the aircraft type (its id is the index in the aircraft list)
    Team team = Team::Ally;
    int id = 0;                    ///< index in the stored mission (and in Game::squadrons), set on load
    int amount = 0;                ///< number of aircraft
    bool player = false;           ///< the player flies in it (mission editing only; never stored)
    int hiddenId;                  ///< unique during the run; the mission creator finds squadrons by it
    float startHeading = 0.0f;     ///< air start heading, degrees; the rotation about world up is −startHeading
    float difficulty = 0.0f;       ///< skill of the AI crews, 0 novice … 1 expert
    engine::Vector3 startPosition{0.0f, 0.0f, 2000.0f}; ///< air start, world m; y is the altitude
    int airfield = -1;             ///< index into the game manager's airfields; < 0: air start
    float fuel = 1.0f;             ///< fuel fraction chosen for the mission, 0…1 (carried, not flown)
    std::vector<int> stations;     ///< chosen option per station of the type (may be short)
    std::string textureName;       ///< custom paint scheme name; "" = the default paint
    float convergeance = 250.0f;   ///< gun convergence chosen for the mission, m (carried, not flown)
    float rocketsFuzeMeters = 0.0f; ///< carried, not flown
    float bombsFuzeSeconds = 3.0f; ///< carried, not flown

    /// Run time, never stored: the squadron's aircraft by place (0 = the leader), filled
    /// by the spawner. Entries may be dead.
    std::vector<engine::Ref<VyrAircraft>> aircrafts;

    /// Writes the keys of squadron number `id` (see the banner); a squadron with `player`
    /// set also stores "PlayerSquadron" = id. Difficulty and fuel are stored clamped to 0…1.
    void SaveSquadron(int id, engine::SettingsStore& store) const;
    /// The same into the game's bound store (Features::Store()); reported without one.
    void SaveSquadron(int id) const;

    /// Reads squadron `id` with the defaults of the banner; aircraftCard = list's card at the
    /// stored "Aircraft", stations as long as that card template's station list. A value that
    /// cannot be flown (an "Aircraft" index naming no card, a "Team" outside 0…2, a station
    /// option that does not exist) is written to `unflyable`, naming the key ("Squadron2Aircraft
    /// is 7, but the aircraft list has 3 types"); the record must then not be spawned. An
    /// "Amount" below 0 reads as 0 and one above kMaxAmount as kMaxAmount, reported (engine
    /// log, naming the key) but flown.
    static Squadron LoadSquadron(int id, const engine::SettingsStore& store, const AircraftsList& list,
                                 std::string* unflyable = nullptr);

    /// The stored key of squadron `id` with `suffix`: Key(2, "Station1") = "Squadron2Station1".
    static std::string Key(int id, const char* suffix);

    /// Largest stored "Amount" that is spawned; more would exhaust memory on a hand-edited store.
    static constexpr int kMaxAmount = 64;
};

/// Stations of an aircraft card's template (the "stations" field of its VyrAircraft); 0
/// when the template did not load.
int StationCount(const AircraftCard& card);
/// Options of station `station` of that template; 0 when there is no such station.
int StationOptionCount(const AircraftCard& card, int station);
/// The station's `name` ("" when there is no such station).
std::string StationName(const AircraftCard& card, int station);
/// Its options by name, in order: the option object's own name (the last part of its
/// path), "Empty" for an empty option; none when there is no such station.
std::vector<std::string> StationOptionNames(const AircraftCard& card, int station);

} // namespace vyr

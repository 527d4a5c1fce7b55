#pragma once
// MissionFile: a stored mission as a JSON file of its own, so that missions can be
// shared. Export writes the mission kept in the settings store; Import checks a file
// completely (every error names the file and the field) and only then replaces the
// stored mission, so a bad file leaves the current one as it was.
//
//     {"war": true, "winter": false, "hour": 12.5, "playerSquadron": 0,
//      "squadrons": [{"aircraft": "aircraft/spitfire1", "team": "Ally", "amount": 2,
//                     "position": [x, altitude, z], "heading": 0, "difficulty": 0.5,
//                     "airfield": -1, "fuel": 1, "convergeance": 250, "rocketsFuze": 0,
//                     "bombsFuze": 3, "stations": [0, 1], "textureName": ""}]}
//
// "aircraft" names the type by its content id, not by its place in this install's list;
// "airfield" −1 is an air start; "heading" is the stored start heading (the rotation
// about up is its opposite); "playerSquadron" is the index of the player's squadron.
// Fields after "difficulty" may be left out (their stored defaults).

#include "aircraft/Squadron.h"
#include "game/Game.h"

#include "engine/assets/ErrorReport.h"

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class SettingsStore;
}

namespace vyr {

class AircraftsList;

class MissionFile {
public:
    bool war = false;
    bool winter = false;
    float hour = 12.0f;
    int playerSquadron = 0;
    std::vector<Game::Squadron> squadrons;

    /// The mission kept in `store` (squadrons that cannot be read are reported and left out).
    static MissionFile FromStore(const engine::SettingsStore& store, const AircraftsList& list, engine::ErrorReport& report);
    /// Reads and checks `file`; false with every problem in `report` (file and field).
    bool Read(const std::filesystem::path& file, const AircraftsList& list, engine::ErrorReport& report);
    /// Writes the file atomically; false with `error`.
    bool Write(const std::filesystem::path& file, std::string& error) const;
    /// Replaces the stored mission with this one (keys of squadrons beyond it are ignored
    /// by the reader; "PlayerSquadron" set by the player's squadron).
    void Store(engine::SettingsStore& store) const;

    /// Read then, when the file is sound, Store. False (nothing stored) otherwise.
    static bool Import(const std::filesystem::path& file, engine::SettingsStore& store, const AircraftsList& list,
                       engine::ErrorReport& report);
    static bool Export(const std::filesystem::path& file, const engine::SettingsStore& store, const AircraftsList& list,
                       engine::ErrorReport& report);
};

} // namespace vyr

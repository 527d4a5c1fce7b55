#pragma once
// `vyr validate`: loads every content file and reports each error with its file
// and field. Each content folder may have a checker that knows its format
// (airfoils, input sets, maps and their height grids, templates...); every other file
// must at least parse. Then what the game spawns is spawned and must log nothing.

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ErrorReport.h"

#include <functional>
#include <string>
#include <vector>

namespace vyr::app {

/// Checks one parsed content file; problems go to the report.
using ContentChecker = std::function<void(const nlohmann::json& json, const std::string& file, engine::ErrorReport& report)>;

struct ContentFolderChecker {
    std::string folder; ///< top-level content folder, such as "airfoils"
    ContentChecker check;
};

/// The checkers of every content format the game knows.
std::vector<ContentFolderChecker> ContentCheckers();

struct ValidationResult {
    int files = 0;
    engine::ErrorReport report;
};

/// Validates every file under `root` (a content folder), then spawns what the game
/// spawns (CheckSpawnedContent); or the one file `root` names (its content folder
/// found above it, for the presets it refers to), without the spawn check.
ValidationResult ValidateContent(const std::string& root);

/// Spawns every aircraft type of the list (parked on the first airfield and in the
/// air), every parachute and every effect in the flying scene of `map` ("" for open
/// sea), flies them for a moment and reports each warning or error that logs under the
/// template's file: content the game would complain about fails validation.
void CheckSpawnedContent(const std::string& root, const std::string& map, engine::ErrorReport& report);

} // namespace vyr::app

#pragma once
// `vyr mission export FILE.json` and `vyr play --mission FILE.json`: the stored mission
// written to, or replaced from, a mission file (game/MissionFile.h). Problems are
// printed to stderr, naming the file and the field; a bad file changes nothing.

#include <filesystem>

namespace engine {
class SettingsStore;
}

namespace vyr::app {

/// 0 when written, 1 otherwise.
int ExportMission(const std::filesystem::path& file, const engine::SettingsStore& store,
                  const std::filesystem::path& contentDir);
/// True when the file was sound and is now the stored mission.
bool ImportMission(const std::filesystem::path& file, engine::SettingsStore& store,
                   const std::filesystem::path& contentDir);

} // namespace vyr::app

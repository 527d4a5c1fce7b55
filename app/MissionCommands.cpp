#include "app/MissionCommands.h"

#include "aircraft/AircraftsList.h"
#include "app/GameSetup.h"
#include "game/MissionFile.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/store/SettingsStore.h"

#include <cstdio>

namespace vyr::app {

namespace {

// Runs `command` (the list, a report) with the aircraft list of the content folder and
// prints what both reported.
template <class Command>
bool WithList(const std::filesystem::path& contentDir, Command command)
{
    RegisterAllComponents();
    SetContentRoot(contentDir);
    engine::AssetDatabase db(contentDir);
    engine::ErrorReport report;
    const AircraftsList list = AircraftsList::Load(db, "aircraft/list", report);
    const bool ok = command(list, report);
    for (const engine::ContentError& e : report.Errors()) std::fprintf(stderr, "vyr: %s\n", e.ToString().c_str());
    return ok;
}

} // namespace

int ExportMission(const std::filesystem::path& file, const engine::SettingsStore& store,
                  const std::filesystem::path& contentDir)
{
    const bool ok = WithList(contentDir, [&](const AircraftsList& list, engine::ErrorReport& report) {
        return MissionFile::Export(file, store, list, report);
    });
    if (ok) std::printf("vyr: wrote the stored mission to %s\n", file.string().c_str());
    return ok ? 0 : 1;
}

bool ImportMission(const std::filesystem::path& file, engine::SettingsStore& store,
                   const std::filesystem::path& contentDir)
{
    const bool ok = WithList(contentDir, [&](const AircraftsList& list, engine::ErrorReport& report) {
        return MissionFile::Import(file, store, list, report);
    });
    if (!ok) std::fprintf(stderr, "vyr: %s is not used; the stored mission is unchanged\n", file.string().c_str());
    return ok;
}

} // namespace vyr::app

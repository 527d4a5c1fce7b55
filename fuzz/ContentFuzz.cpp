// libFuzzer target: the content loaders and the settings store on arbitrary bytes.
// The first byte picks what the rest is fed to; the seeds (scripts/fuzz) are the
// shipped content files behind their byte. Whatever the bytes, a loader must report
// and go on: no crash, no hang, no sanitizer finding. The settings store must also
// read back after a save exactly what it had loaded.

#include "app/ContentValidation.h"
#include "app/GameSetup.h"
#include "crew/CrewBodyMesh.h"
#include "game/MapData.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ErrorReport.h"
#include "engine/scene/Debug.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/store/SettingsStore.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

/// What the first byte selects: a content file in `folder` named `id`, or the settings store.
struct Target {
    char selector;
    const char* id; ///< content id the bytes are stored under; null for the settings store
};

constexpr Target kTargets[] = {
    {'T', "aircraft/fuzz"},       // aircraft template: loaded, then instantiated
    {'C', "aircraft/cards/fuzz"}, // aircraft card
    {'L', "aircraft/list"},       // the list of types
    {'A', "airfoils/fuzz"},       {'E', "engines/fuzz"},   {'P', "propellers/fuzz"},
    {'I', "input/fuzz"},          {'F', "formations/fuzz"}, {'R', "parachutes/fuzz"},
    {'M', "maps/fuzz/map"},       // map metadata (its height grid is named inside)
    {'B', "crew/fuzz"},           // the crew body: read, then its meshes built
    {'S', nullptr},               // settings store
};

// This process's scratch folder, removed when it exits.
fs::path WorkPath() { return fs::temp_directory_path() / ("vyr-fuzz-" + std::to_string(::getpid())); }

const fs::path& Work()
{
    static const fs::path work = [] {
        fs::path p = WorkPath();
        fs::create_directories(p / "content");
        // Not through `work`, which is destroyed before this runs.
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(WorkPath(), ec);
        });
        return p;
    }();
    return work;
}

void WriteFile(const fs::path& file, std::string_view bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

void Content(const std::string& id, std::string_view bytes)
{
    static engine::AssetDatabase db(Work() / "content");
    static const auto checkers = vyr::app::ContentCheckers();
    WriteFile(Work() / "content" / (id + ".json"), bytes);
    engine::ErrorReport report;
    const nlohmann::json* json = db.Reload(id, report);
    if (!json) return;
    const std::string file = db.FileOf(id);
    const std::string folder = id.substr(0, id.find('/'));
    for (const auto& c : checkers)
        if (c.folder == folder) c.check(*json, file, report);
    if (folder == "maps") {
        vyr::MapData map;
        map.Load(*json, file, report);
    }
    if (id == "crew/fuzz") {
        // Whatever the file let through, the meshes are built from it.
        engine::ErrorReport ignored;
        (void)vyr::BuildCrewBodyMeshes(vyr::CrewBodyDesc::FromJson(*json, file, ignored));
    }
    if (id == "aircraft/fuzz") {
        const engine::Template t = engine::Template::Load(*json, file, report);
        engine::Scene scene;
        if (engine::SceneObject* o = t.Instantiate(scene, {0.0f, 1000.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}))
            engine::Template::Serialize(*o);
    }
    (void)report.ToString();
}

void Settings(std::string_view bytes)
{
    const fs::path file = Work() / "config" / "settings.json";
    fs::remove_all(file.parent_path());
    WriteFile(file, bytes);
    const auto quiet = [](const std::string&) {};
    engine::SettingsStore first(file, quiet);
    first.SetInt("FuzzMarker", 1); // forces a save of everything loaded
    if (!first.Save()) std::abort();
    engine::SettingsStore second(file, quiet);
    // Every key of the input that loaded reads back the same after the save.
    const nlohmann::json keys = nlohmann::json::parse(bytes, nullptr, false);
    if (!keys.is_object()) return;
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        const std::string& key = it.key();
        if (first.HasKey(key) != second.HasKey(key) || first.GetString(key) != second.GetString(key) ||
            first.GetInt(key) != second.GetInt(key) || first.GetNumber(key) != second.GetNumber(key))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    engine::Debug::SetSink([](const engine::Debug::Message&) {}); // loaders report on every input
    vyr::app::RegisterAllComponents();
    vyr::app::SetContentRoot(VYR_CONTENT_DIR); // presets named by templates come from the shipped content
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    for (const Target& t : kTargets)
        if (t.selector == char(data[0])) {
            if (t.id) Content(t.id, bytes);
            else Settings(bytes);
        }
    return 0;
}

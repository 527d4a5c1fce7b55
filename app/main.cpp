// vyr: the game's one executable. Each sub-command is a mode of the same program.
#include "app/Arena.h"
#include "app/BenchMode.h"
#include "app/ContentValidation.h"
#include "app/FlightTest.h"
#include "app/HeadlessMission.h"
#include "app/MissionCommands.h"
#include "app/NumberArgument.h"
#include "app/WindowMode.h"
#include "engine/assets/ContentFolder.h"
#include "engine/store/SettingsStore.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>

namespace {

int Validate(const std::string& path, const std::string& origin)
{
    std::printf("content: %s (%s)\n", path.c_str(), origin.c_str());
    const auto result = vyr::app::ValidateContent(path);
    for (const auto& e : result.report.Errors()) std::printf("%s\n", e.ToString().c_str());
    std::printf("%d content files checked, %zu errors\n", result.files, result.report.Count());
    return result.report.Empty() ? 0 : 1;
}

// A numeric flag taken as text and read after parsing, so that its message says what
// was wrong with it (see NumberArgument.h).
struct NumberFlag {
    CLI::Option* option = nullptr;
    std::string text;
    vyr::app::NumberRange range;
    std::function<void(double)> set;
};

CLI::Option* AddNumber(std::deque<NumberFlag>& flags, CLI::App* app, const char* name, const char* help,
                       vyr::app::NumberRange range, std::function<void(double)> set)
{
    flags.push_back({nullptr, "", range, std::move(set)});
    NumberFlag& f = flags.back();
    const std::string unit = range.unit[0] ? std::string(" ") + range.unit : "";
    f.option = app->add_option(name, f.text,
                               std::string(help) + " (" + vyr::app::FormatNumber(range.lo) + " to " +
                                   vyr::app::FormatNumber(range.hi) + unit + ")");
    f.option->type_name("NUMBER");
    return f.option;
}

// How the content folder is found, for --help and the manual page.
constexpr const char* kContentRule =
    "Content: the game's data folder is the first of\n"
    "  1. --content DIR;\n"
    "  2. the VYR_CONTENT environment variable;\n"
    "  3. the source tree's content/, for a vyr run from its build tree;\n"
    "  4. share/games/vyr/content under the install prefix, beside the program's own folder.\n"
    "The working folder plays no part. vyr --version and vyr validate name the folder in use.\n"
    "Files: the settings in $XDG_CONFIG_HOME/vyr/settings.json (~/.config/vyr/settings.json),\n"
    "what the game saves for the player in $XDG_DATA_HOME/vyr (~/.local/share/vyr).";

} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Vyr: a Second World War air-combat flight simulation", "vyr"};
    bool showVersion = false;
    app.add_flag("--version", showVersion, "print the version and the content folder in use, then exit");
    app.require_subcommand(0, 1);

    std::string prefsFile;
    // Global: accepted before or after the sub-command.
    app.add_option("--prefs", prefsFile, "settings file to use instead of the one in the user's config folder")
        ->configurable(false);
    std::string contentDir;
    app.add_option("--content", contentDir, "content folder to use instead of the one found (see Content below)")
        ->type_name("DIR")
        ->configurable(false);
    app.fallthrough();

    std::deque<NumberFlag> numbers; // the options keep pointers to the texts: entries never move
    auto* play = app.add_subcommand("play", "fly the stored mission, or a quick mission on first run");
    bool headless = false;
    uint64_t seed = 1;
    double duration = 60.0;
    std::string report;
    play->add_flag("--headless", headless, "run without window, GL or audio, as fast as the CPU allows");
    std::string seedText;
    auto* seedOption = play->add_option("--seed", seedText, "seed of the mission's random generator (a whole number ≥ 0)");
    AddNumber(numbers, play, "--duration", "simulated seconds to run headless", {0.0, 86400.0, "s", false},
              [&](double v) { duration = v; });
    play->add_option("--report", report, "write a JSON report of the headless mission to this file");
    vyr::app::WindowModeOptions window;
    play->add_flag("--fullscreen", window.fullscreen, "open the window fullscreen (F11 toggles)");
    AddNumber(numbers, play, "--width", "window width", {64.0, 16384.0, "pixels", true},
              [&](double v) { window.width = int(v); });
    AddNumber(numbers, play, "--height", "window height", {64.0, 16384.0, "pixels", true},
              [&](double v) { window.height = int(v); });
    AddNumber(numbers, play, "--frames", "render this many frames on a fixed clock, then close",
              {0.0, 1000000.0, "frames", true}, [&](double v) { window.frames = int(v); });
    play->add_option("--screenshot", window.screenshot, "write the last frame as PNG (alone: after one frame)");
    play->add_option("--hold", window.heldKeys, "keys held down from the first frame (SDL key names)");
    play->add_flag("--vr", window.vr,
                   "fly in a VR headset (OpenXR); without a runtime, in the simulated headset side by side in the window");
    play->add_flag("--touch", window.touch, "the touch screen's controls over the picture (the mouse is a finger)");
    AddNumber(numbers, play, "--quality", "rendering quality level", {0.0, 3.0, "", true},
              [&](double v) { window.quality = int(v); });
    std::string missionFile;
    play->add_option("--mission", missionFile, "fly this mission file (it becomes the stored mission)")
        ->type_name("FILE.json");
    std::string page;
    play->add_option("--page", page, "open the menu at this page: main, quick, creator, settings, controls")
        ->check(CLI::IsMember({"main", "quick", "creator", "settings", "controls"}));

    auto* flightTest = app.add_subcommand("flight-test", "fly an aircraft through standard test points");
    vyr::app::FlightTestOptions flightTestOptions;
    flightTest->add_option("AIRCRAFT", flightTestOptions.aircraft, "aircraft id, such as p51d")->required();
    flightTest->add_option("--out", flightTestOptions.outDir, "folder for the table and the charts");
    flightTest->add_flag("--json", flightTestOptions.json, "print the results as JSON");
    flightTest->add_flag("--quick", flightTestOptions.quick, "fewer test points and coarser searches");

    auto* validate = app.add_subcommand("validate", "load every content file and report each error");
    std::string contentPath;
    validate->add_option("PATH", contentPath, "content folder or file (default: the content folder in use)");

    auto* bench = app.add_subcommand("bench", "run aircraft headless and report the cost per aircraft-step");
    vyr::app::BenchOptions benchOptions;
    bench->add_option("--aircraft", benchOptions.aircraft, "aircraft id (a template under content/aircraft/)");
    AddNumber(numbers, bench, "--count", "number of aircraft", {1.0, 4096.0, "", true},
              [&](double v) { benchOptions.count = int(v); });
    AddNumber(numbers, bench, "--seconds", "simulated seconds", {0.1, 3600.0, "s", false},
              [&](double v) { benchOptions.seconds = v; });
    bench->add_flag("--json", benchOptions.json, "print the results as JSON");
    bench->add_flag("--guns", benchOptions.guns, "also run with every gun firing and report the rounds' cost");
    bench->add_flag("--battle", benchOptions.battle,
                    "also run under artificial pilots (the sides fight) and report the cost next to hands-off");

    auto* arena = app.add_subcommand("arena", "seeded engagements under artificial pilots");
    vyr::app::ArenaOptions arenaOptions;
    arena->add_option("--a", arenaOptions.a, "side A: aircraft id, optionally :SKILL (0 novice to 1 expert)");
    arena->add_option("--b", arenaOptions.b, "side B: aircraft id, optionally :SKILL");
    AddNumber(numbers, arena, "--runs", "number of engagements", {1.0, 100000.0, "", true},
              [&](double v) { arenaOptions.runs = int(v); });
    std::string arenaSeedText;
    auto* arenaSeedOption =
        arena->add_option("--seed", arenaSeedText, "seed of the first engagement, run r uses seed + r (a whole number ≥ 0)");
    AddNumber(numbers, arena, "--range", "distance at the start", {200.0, 20000.0, "m", false},
              [&](double v) { arenaOptions.range = float(v); });
    AddNumber(numbers, arena, "--altitude", "altitude at the start", {300.0, 10000.0, "m", false},
              [&](double v) { arenaOptions.altitude = float(v); });
    AddNumber(numbers, arena, "--count", "aircraft per side, in their squadron's formation", {1.0, 16.0, "", true},
              [&](double v) { arenaOptions.count = int(v); });
    AddNumber(numbers, arena, "--seconds", "simulated limit of one engagement", {1.0, 7200.0, "s", false},
              [&](double v) { arenaOptions.seconds = v; });
    AddNumber(numbers, arena, "--jobs", "worker processes (the results do not depend on it)", {1.0, 256.0, "", true},
              [&](double v) { arenaOptions.jobs = int(v); });
    arena->add_flag("--json", arenaOptions.json, "print the results as JSON");

    auto* mission = app.add_subcommand("mission", "share the stored mission as a file");
    auto* missionExport = mission->add_subcommand("export", "write the stored mission to a file");
    std::string exportFile;
    missionExport->add_option("FILE", exportFile, "the mission file to write")->required()->type_name("FILE.json");
    mission->require_subcommand(1);

    app.footer(kContentRule);

    CLI11_PARSE(app, argc, argv);
    for (NumberFlag& f : numbers) {
        if (!f.option->count()) continue;
        double value = 0.0;
        if (const std::string error = vyr::app::ParseNumber(f.option->get_name(), f.text, f.range, value); !error.empty()) {
            std::fprintf(stderr, "vyr: %s\n", error.c_str());
            return 2;
        }
        f.set(value);
    }
    if (seedOption->count())
        if (const std::string error = vyr::app::ParseSeed("--seed", seedText, seed); !error.empty()) {
            std::fprintf(stderr, "vyr: %s\n", error.c_str());
            return 2;
        }
    if (arenaSeedOption->count())
        if (const std::string error = vyr::app::ParseSeed("--seed", arenaSeedText, arenaOptions.seed); !error.empty()) {
            std::fprintf(stderr, "vyr: %s\n", error.c_str());
            return 2;
        }
    // A screenshot alone is of the first frame.
    if (!window.screenshot.empty() && window.frames == 0) window.frames = 1;
    // The settings file may be new, its folder must not be: a mistyped path is not created.
    if (!prefsFile.empty()) {
        const std::filesystem::path folder = std::filesystem::absolute(prefsFile).parent_path();
        if (!std::filesystem::is_directory(folder)) {
            std::fprintf(stderr, "vyr: --prefs: no folder %s\n", folder.string().c_str());
            return 2;
        }
    }

    if (*validate && !contentPath.empty()) return Validate(contentPath, "given");
    const engine::ContentSearch content = engine::FindContentFolder(engine::ContentPlaces::OfThisProcess(contentDir));
    if (showVersion) std::printf("vyr %s\ncontent: %s\n", VYR_VERSION, content.Describe().c_str());
    if (!content.Found()) {
        std::fprintf(stderr, "vyr: %s\n", content.Error().c_str());
        return 1;
    }
    if (showVersion) return 0;
    engine::UseContentFolder(content.folder);
    flightTestOptions.contentDir = benchOptions.contentDir = arenaOptions.contentDir = content.folder;

    if (*flightTest) return vyr::app::RunFlightTest(flightTestOptions);
    if (*bench) return vyr::app::RunBench(benchOptions);
    if (*arena) return vyr::app::RunArena(arenaOptions);
    if (*validate) return Validate(content.folder.string(), content.origin);

    // A broken store is reported, kept aside and replaced by defaults: the game starts.
    engine::SettingsStore settings(prefsFile.empty() ? engine::SettingsStore::DefaultPath() : std::filesystem::path(prefsFile));

    if (*mission) return vyr::app::ExportMission(exportFile, settings, content.folder);
    if (!missionFile.empty() && !vyr::app::ImportMission(missionFile, settings, content.folder)) return 1;

    vyr::app::HeadlessOptions options;
    options.seed = seed;
    options.duration = duration;
    options.reportFile = report;
    options.settings = &settings;
    options.contentDir = window.contentDir = content.folder;
    window.settings = &settings;
    // The menu comes first, except for a mission file given to fly and a run of fixed frames
    // with no page named (it shows the flight, as it always has).
    window.menuPage = !page.empty() ? page : window.frames > 0 || !missionFile.empty() ? "" : "main";
    int rc = vyr::app::kWindowUnavailable;
    if (!headless) {
        rc = vyr::app::RunWindowMode(window);
        if (rc == vyr::app::kWindowUnavailable)
            std::fprintf(stderr, "vyr: no window can be opened here; running the headless mission\n");
    }
    if (rc == vyr::app::kWindowUnavailable) rc = vyr::app::RunHeadlessMission(options);
    settings.Save();
    return rc;
}

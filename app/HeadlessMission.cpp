#include "app/HeadlessMission.h"

#include "app/GroundReport.h"

#include "aircraft/Squadron.h"
#include "aircraft/VyrAircraft.h"
#include "app/GameSetup.h"
#include "crew/ai/ArtificialPilot.h"
#include "core/Features.h"
#include "core/VyrModule.h"
#include "environment/World.h"
#include "game/BattleReport.h"
#include "game/FlyingScene.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "game/MapData.h"
#include "engine/math/Vector.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "ui/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

namespace vyr::app {

int RunHeadlessMission(const HeadlessOptions& options)
{
    if (!options.settings) {
        std::fprintf(stderr, "vyr: the headless mission needs a settings store\n");
        return 1;
    }
    RegisterAllComponents();
    // Every aircraft the player does not fly has an artificial pilot.
    std::optional<ArtificialPilotsInstalled> artificialPilots;
    if (options.artificialPilots) artificialPilots.emplace();
    SetContentRoot(options.contentDir);
    engine::Random::Shared().Seed(options.seed);
    engine::SettingsStore* previousStore = Features::Store();
    Features::SetStore(options.settings);
    Game::Reset();

    int rc = 0;
    {
        engine::Scene scene("Mission");
        engine::PhysicsWorld world(scene);

        // No display to draw the message log: its new lines go to the terminal.
        vyr::Log::SetClock(&scene.GetTime());
        const auto echo = vyr::Log::Printed().Subscribe(
            [](const vyr::Log::Message& m) { std::printf("[%.1f s] %s\n", m.spawnTime, m.content.c_str()); });

        FlyingSceneSetup setup;
        setup.contentRoot = options.contentDir;
        setup.map = options.map;
        GameManager* gm = CreateFlyingScene(scene, setup);
        const MapData* map = gm ? gm->mapData : nullptr;
        // The window's clouds, undrawn: the pilots lose each other in them just the same.
        environment::WorldOptions sky;
        sky.map = map;
        sky.mapRoot = gm ? gm->mapTr : nullptr;
        environment::AddClouds(scene, sky, 0);

        // Every aircraft of the mission, watched for the map's edge once a second.
        const BattleReport battle = BattleReport::OfMission();
        std::vector<double> leftMapAt(battle.entries.size(), -1.0); ///< s; < 0 while inside

        // A long run shows how far it got, on a terminal only (logs and pipes stay clean).
        const bool progress = isatty(fileno(stderr)) != 0;
        const auto begin = std::chrono::steady_clock::now();
        auto shown = begin;
        constexpr float kStep = 1.0f / 60.0f;
        long frames = 0;
        while (scene.GetTime().unscaledTime + 1e-9 < options.duration) {
            scene.Frame(kStep);
            if (++frames % 60 != 0) continue;
            const double now = scene.GetTime().time;
            for (size_t i = 0; i < battle.entries.size(); ++i) {
                const BattleReport::Entry& w = battle.entries[i];
                const VyrAircraft* a = w.aircraft.Get();
                if (!a || !map || leftMapAt[i] >= 0.0) continue;
                const engine::Vector3 p = a->GetTransform().Position() - Game::refPos;
                if (p.x >= map->leftRef && p.x <= map->rightRef && p.z >= map->downRef && p.z <= map->upRef) continue;
                leftMapAt[i] = now;
                // Artificial pilots turn back before the edge; a hands-off aircraft (or one
                // pushed across it) is reported once.
                std::printf("[%.1f s] squadron %d wing %zu (%s) crossed the map's edge at (%.0f, %.0f) m\n", now,
                            w.squadron, w.wing, w.type.c_str(), p.x, p.z);
            }
            if (progress && std::chrono::steady_clock::now() - shown > std::chrono::seconds(1)) {
                shown = std::chrono::steady_clock::now();
                std::fprintf(stderr, "\r%.0f of %.0f s simulated (%.0f %%)", now, options.duration,
                             100.0 * now / std::max(options.duration, 1e-9));
                std::fflush(stderr);
            }
        }
        if (progress) std::fprintf(stderr, "\r\033[K");
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();

        vyr::Log::Printed().Unsubscribe(echo);
        vyr::Log::SetClock(nullptr);

        const auto& time = scene.GetTime();
        std::printf("headless mission: seed %llu, %.1f s simulated in %ld fixed steps (%.3f s of wall time)\n",
                    (unsigned long long)options.seed, time.time, time.fixedStepCount, wall);
        nlohmann::json battleJson = battle.Json();
        nlohmann::json states = nlohmann::json::array();
        for (size_t i = 0; i < battle.entries.size(); ++i) {
            const BattleReport::Entry& w = battle.entries[i];
            const VyrAircraft* a = w.aircraft.Get();
            if (!a) continue;
            const engine::Vector3 p = a->GetTransform().Position() - Game::refPos;
            const float speed = a->rb ? engine::Magnitude(a->rb->Velocity()) : 0.0f;
            const char* state = VyrAircraft::StateName(a->State());
            // What the damage model tore off or broke, in hierarchy order.
            std::vector<std::string> damage;
            for (const VyrModule* m : a->Object().GetComponentsInChildren<VyrModule>())
                if (m->ripped) damage.push_back(m->Name());
            std::string line = state;
            if (a->destroyed) {
                char loss[160];
                std::snprintf(loss, sizeof loss, " at %.1f s (%s)", a->lossTime, a->lossCause.c_str());
                line += loss;
            }
            if (!damage.empty()) {
                line += "; lost:";
                for (size_t k = 0; k < damage.size(); ++k) line += (k ? ", " : " ") + damage[k];
            }
            if (leftMapAt[i] >= 0.0) {
                char edge[64];
                std::snprintf(edge, sizeof edge, "; off the map since %.1f s", leftMapAt[i]);
                line += edge;
            }
            std::printf("  squadron %d wing %zu  %-7s %-9s position (%.1f, %.1f, %.1f) m, speed %.1f m/s, "
                        "altitude %.0f m, %s\n",
                        w.squadron, w.wing, w.team.c_str(), w.type.c_str(), p.x, p.y, p.z, speed, p.y, line.c_str());
            // The battle's fields of this aircraft, with where it is and what it lost.
            nlohmann::json entry = battleJson["aircraft"][i];
            entry.update({{"position", {p.x, p.y, p.z}},
                          {"speed", speed},
                          {"altitude", p.y},
                          {"state", state},
                          {"destroyed", a->destroyed},
                          {"damage", damage},
                          {"insideMap", leftMapAt[i] < 0.0}});
            if (leftMapAt[i] >= 0.0) entry["leftMapAt"] = leftMapAt[i];
            states.push_back(entry);
        }
        battle.PrintSummary(stdout);

        PrintGroundTally();

        if (!options.reportFile.empty()) {
            const nlohmann::json report = {
                {"seed", options.seed},           {"simulatedSeconds", time.time},
                {"fixedSteps", time.fixedStepCount}, {"wallSeconds", wall},
                {"aircraft", states},             {"squadrons", battleJson["squadrons"]},
                {"ground", GroundTallyJson()},
            };
            std::ofstream out(options.reportFile);
            if (!out) {
                std::fprintf(stderr, "vyr: cannot write the report to %s\n", options.reportFile.c_str());
                rc = 1;
            } else {
                out << report.dump(2) << "\n";
            }
        }
    }
    // The scene is gone: drop the lists that referred to it.
    Game::Reset();
    Features::SetStore(previousStore);
    return rc;
}

} // namespace vyr::app

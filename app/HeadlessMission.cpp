#include "app/HeadlessMission.h"

#include "aircraft/Squadron.h"
#include "aircraft/VyrAircraft.h"
#include "app/GameSetup.h"
#include "core/Features.h"
#include "game/FlyingScene.h"
#include "game/Game.h"
#include "engine/math/Vector.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "ui/Log.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

namespace vyr::app {

int RunHeadlessMission(const HeadlessOptions& options)
{
    if (!options.settings) {
        std::fprintf(stderr, "vyr: the headless mission needs a settings store\n");
        return 1;
    }
    RegisterAllComponents();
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
        CreateFlyingScene(scene, setup);

        const auto begin = std::chrono::steady_clock::now();
        scene.RunHeadless(options.duration, 60.0f);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();

        vyr::Log::Printed().Unsubscribe(echo);
        vyr::Log::SetClock(nullptr);

        const auto& time = scene.GetTime();
        std::printf("headless mission: seed %llu, %.1f s simulated in %ld fixed steps (%.3f s of wall time)\n",
                    (unsigned long long)options.seed, time.time, time.fixedStepCount, wall);
        nlohmann::json states = nlohmann::json::array();
        for (const auto& squadron : Game::squadrons) {
            const std::string& type = squadron->aircraftCard.fileName;
            const char* team = Game::TeamTag(squadron->team);
            for (size_t wing = 0; wing < squadron->aircrafts.size(); ++wing) {
                const VyrAircraft* a = squadron->aircrafts[wing].Get();
                if (!a) continue;
                const engine::Vector3 p = a->GetTransform().Position();
                const float speed = a->rb ? engine::Magnitude(a->rb->Velocity()) : 0.0f;
                std::printf("  squadron %d wing %zu  %-7s %-9s position (%.1f, %.1f, %.1f) m, speed %.1f m/s, "
                            "altitude %.0f m, %s\n",
                            squadron->id, wing, team, type.c_str(), p.x, p.y, p.z, speed, p.y,
                            a->destroyed ? "destroyed" : "flying");
                states.push_back({{"squadron", squadron->id},
                                  {"wing", wing},
                                  {"team", team},
                                  {"aircraft", type},
                                  {"position", {p.x, p.y, p.z}},
                                  {"speed", speed},
                                  {"altitude", p.y},
                                  {"destroyed", a->destroyed}});
            }
        }

        if (!options.reportFile.empty()) {
            const nlohmann::json report = {
                {"seed", options.seed},           {"simulatedSeconds", time.time},
                {"fixedSteps", time.fixedStepCount}, {"wallSeconds", wall},
                {"aircraft", states},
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

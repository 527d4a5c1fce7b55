#include "app/BenchMode.h"

#include "aircraft/VyrAircraft.h"
#include "app/AirStart.h"
#include "app/GameSetup.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Random.h"
#include "engine/scene/Profiler.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <vector>

namespace vyr::app {

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

/// Scopes below this share of the profiled time are summed into one line.
constexpr double kOwnLineShare = 0.005;

} // namespace

int RunBench(const BenchOptions& options)
{
    RegisterAllComponents();
    SetContentRoot(options.contentDir);
    engine::Random::Shared().Seed(1);

    engine::Scene scene("Bench");
    engine::PhysicsWorld world(scene);
    AirStart start(scene, options.contentDir);
    engine::ErrorReport report;
    std::vector<VyrAircraft*> aircraft = start.SpawnSide(options.aircraft, (options.count + 1) / 2, true, report);
    if (!aircraft.empty()) {
        const auto axis = start.SpawnSide(options.aircraft, options.count / 2, false, report);
        aircraft.insert(aircraft.end(), axis.begin(), axis.end());
    }
    for (const auto& e : report.Errors()) std::fprintf(stderr, "%s\n", e.ToString().c_str());
    if (int(aircraft.size()) != options.count) {
        std::fprintf(stderr, "vyr bench: cannot fly \"%s\"\n", options.aircraft.c_str());
        return 1;
    }

    const float step = scene.GetTime().fixedDeltaTime;
    const long steps = long(std::ceil(options.seconds / step));
    double physics = 0.0;
    const auto begin = Clock::now();
    for (long s = 0; s < steps; ++s) {
        scene.Frame(step); // one fixed step and one frame, on the simulated clock
        physics += world.LastBulletStepSeconds();
    }
    const double wall = Seconds(Clock::now() - begin);

    // Where the time goes: a shorter second pass with the named profile scopes on (the
    // systems' phases and every class's hooks). The clock reads add their own cost, so
    // only the shares of this pass are reported, not its time.
    const long profiledSteps = std::max(1L, std::min(steps, long(5.0 / step)));
    engine::Profiler::Clear();
    engine::Profiler::SetEnabled(true);
    const auto profiledStart = Clock::now();
    for (long s = 0; s < profiledSteps; ++s) scene.Frame(step);
    const double profiledWall = Seconds(Clock::now() - profiledStart);
    engine::Profiler::SetEnabled(false);
    std::vector<std::pair<std::string, double>> lines;
    double scoped = 0.0, small = 0.0;
    int smallCount = 0;
    for (const auto& e : engine::Profiler::Results()) {
        scoped += e.seconds;
        if (profiledWall > 0.0 && e.seconds / profiledWall >= kOwnLineShare) {
            lines.push_back({e.name, e.seconds});
        } else {
            small += e.seconds;
            ++smallCount;
        }
    }
    if (smallCount > 0) lines.push_back({std::to_string(smallCount) + " smaller scopes", small});
    const double rest = std::max(0.0, profiledWall - scoped);
    lines.push_back({"the rest (outside every scope)", rest});

    int destroyed = 0;
    for (const VyrAircraft* a : aircraft) destroyed += a->destroyed ? 1 : 0;
    const double aircraftSteps = double(steps) * double(options.count);
    const double usPerAircraftStep = wall / aircraftSteps * 1e6;
    const double realTime = options.seconds / wall;

    if (options.json) {
        const nlohmann::json out = {
            {"aircraft", options.aircraft},        {"count", options.count},
            {"simulatedSeconds", options.seconds}, {"fixedSteps", steps},
            {"wallSeconds", wall},                 {"usPerAircraftStep", usPerAircraftStep},
            {"realTimeFactor", realTime},          {"physicsStepShare", physics / wall},
            {"destroyed", destroyed},
        };
        nlohmann::json shares = nlohmann::json::object();
        for (const auto& e : engine::Profiler::Results())
            shares[e.name] = profiledWall > 0.0 ? e.seconds / profiledWall : 0.0;
        shares["the rest"] = profiledWall > 0.0 ? rest / profiledWall : 0.0;
        nlohmann::json full = out;
        full["timeShares"] = shares;
        full["profiledSteps"] = profiledSteps;
        full["profiledUsPerAircraftStep"] = profiledWall / (double(profiledSteps) * double(options.count)) * 1e6;
        std::printf("%s\n", full.dump(2).c_str());
    } else {
        std::printf("vyr bench: %d x %s, %.0f s simulated in %ld fixed steps\n", options.count, options.aircraft.c_str(),
                    options.seconds, steps);
        std::printf("  %.2f us per aircraft-step, %.1f x real time (%.2f s of wall time)\n", usPerAircraftStep, realTime,
                    wall);
        std::printf("  where the time goes (a profiled pass of %ld steps at %.2f us per aircraft-step, the clock reads\n"
                    "  included; each scope's own time, without the scopes opened inside it):\n",
                    profiledSteps, profiledWall / (double(profiledSteps) * double(options.count)) * 1e6);
        for (const auto& [name, seconds] : lines)
            std::printf("    %-44s %5.1f %%\n", name.c_str(), profiledWall > 0.0 ? 100.0 * seconds / profiledWall : 0.0);
        std::printf("  %d aircraft destroyed\n", destroyed);
    }
    return 0;
}

} // namespace vyr::app

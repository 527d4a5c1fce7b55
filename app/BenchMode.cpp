#include "app/BenchMode.h"

#include "aircraft/VyrAircraft.h"
#include "app/AirStart.h"
#include "app/GameSetup.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/StepProfiler.h"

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

/// The benchmark's cost groups, by the registered name of each stepping class.
const char* CostGroup(const std::string& typeName)
{
    static const char* const aero[] = {"VyrAirframe", "ShapedAirframe", "BoundedAirframe", "Wing", "Stabilizer",
                                       "ControlSurface", "Flap", "Slat", "Fuselage", "FuselageCore", "Nose",
                                       "LinkSpar", "WingSkin"};
    static const char* const engines[] = {"PistonEngine", "JetEngine", "Propeller", "LiquidTank", "FuelTank",
                                          "Radiator", "FuelPump", "FuelValve", "Starter"};
    for (const char* n : aero)
        if (typeName == n) return "aerodynamics";
    for (const char* n : engines)
        if (typeName == n) return "engines and fuel";
    return "other components";
}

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

    // Where the time goes: a shorter second pass with every FixedUpdate timed by class.
    // The clock reads add their own cost, so only the shares of this pass are reported.
    engine::StepProfiler profiler;
    scene.SetStepProfiler(&profiler);
    const long profiledSteps = std::max(1L, std::min(steps, long(5.0 / step)));
    double profiledPhysics = 0.0;
    const auto profiledStart = Clock::now();
    for (long s = 0; s < profiledSteps; ++s) {
        scene.Frame(step);
        profiledPhysics += world.LastBulletStepSeconds();
    }
    const double profiledWall = Seconds(Clock::now() - profiledStart);
    scene.SetStepProfiler(nullptr);
    std::vector<std::pair<std::string, double>> groups = {
        {"aerodynamics", 0.0}, {"engines and fuel", 0.0}, {"other components", 0.0}};
    for (const auto& [type, seconds] : profiler.ByType()) {
        const std::string* name = engine::ComponentRegistry::Instance().NameOf(type);
        const std::string group = CostGroup(name ? *name : std::string());
        for (auto& g : groups)
            if (g.first == group) g.second += seconds;
    }
    double hooks = 0.0;
    for (const auto& g : groups) hooks += g.second;
    groups.push_back({"physics step (Bullet)", profiledPhysics});
    groups.push_back({"the rest (scene, frame hooks, contacts)", std::max(0.0, profiledWall - hooks - profiledPhysics)});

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
        for (const auto& g : groups) shares[g.first] = profiledWall > 0.0 ? g.second / profiledWall : 0.0;
        nlohmann::json full = out;
        full["timeShares"] = shares;
        std::printf("%s\n", full.dump(2).c_str());
    } else {
        std::printf("vyr bench: %d x %s, %.0f s simulated in %ld fixed steps\n", options.count, options.aircraft.c_str(),
                    options.seconds, steps);
        std::printf("  %.2f us per aircraft-step, %.1f x real time (%.2f s of wall time)\n", usPerAircraftStep, realTime,
                    wall);
        std::printf("  where the time goes (a profiled pass of %ld steps):\n", profiledSteps);
        for (const auto& g : groups)
            std::printf("    %-40s %5.1f %%\n", g.first.c_str(), profiledWall > 0.0 ? 100.0 * g.second / profiledWall : 0.0);
        std::printf("  %d aircraft destroyed\n", destroyed);
    }
    return 0;
}

} // namespace vyr::app

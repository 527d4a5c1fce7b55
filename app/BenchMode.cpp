#include "app/BenchMode.h"

#include "aircraft/AircraftsList.h"
#include "aircraft/VyrAircraft.h"
#include "app/AirStart.h"
#include "app/GameSetup.h"
#include "crew/ai/ArtificialPilot.h"
#include "game/Game.h"
#include "weapons/AmmoContainer.h"
#include "weapons/Gun.h"
#include "weapons/ProjectilePool.h"
#include "engine/assets/AssetDatabase.h"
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
#include <optional>
#include <vector>

namespace vyr::app {

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

/// Scopes below this share of the profiled time are summed into one line.
constexpr double kOwnLineShare = 0.005;

/// One run of the bench in a scene of its own.
struct Pass {
    long steps = 0;
    double wall = 0.0, physics = 0.0;
    long profiledSteps = 0;
    double profiledWall = 0.0;
    std::vector<engine::Profiler::Entry> scopes; // of the profiled pass
    int destroyed = 0;
    // With guns:
    ProjectilePool::Stats rounds;
    double roundSeconds = 0.0;   // the pool's own step, in the profiled pass
    long profiledRoundSteps = 0; // round-steps in the profiled pass
    int peakInFlight = 0;
};

/// guns: every gun held down. With options.guns both passes fly line abreast. pilots:
/// every aircraft under an artificial pilot.
bool RunPass(const BenchOptions& options, bool guns, bool pilots, Pass& out)
{
    std::optional<ArtificialPilotsInstalled> installed;
    if (pilots) installed.emplace();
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
    if (pilots) {
        // The pilots read the type's card (a fighter searches for targets); the air start
        // has none of its own.
        engine::AssetDatabase assets(options.contentDir);
        const AircraftsList list = AircraftsList::Load(assets, "aircraft/list", report);
        for (const auto& card : list.list)
            if (card && card->aircraft == "aircraft/" + options.aircraft)
                for (VyrAircraft* a : aircraft) a->card = *card;
    }
    for (const auto& e : report.Errors()) std::fprintf(stderr, "%s\n", e.ToString().c_str());
    if (int(aircraft.size()) != options.count) {
        std::fprintf(stderr, "vyr bench: cannot fly \"%s\"\n", options.aircraft.c_str());
        return false;
    }
    if (options.guns) {
        // Line abreast, 100 m apart, and the sides 20 km apart, so that nobody flies in another's
        // line of fire or path: the rounds cost what rounds cost away from any aircraft.
        for (size_t i = 0; i < aircraft.size(); ++i) {
            VyrAircraft& a = *aircraft[i];
            const bool ally = a.squadron && a.squadron->team == Game::Team::Ally;
            const float slot = float(ally ? i : i - (aircraft.size() + 1) / 2);
            engine::Vector3 p = a.GetTransform().Position();
            p.x = (slot - 16.0f) * 100.0f;
            p.z = ally ? 0.0f : 20000.0f; // the sides do not meet in a minute
            a.rb->MovePosition(p);
        }
    }
    ProjectilePool& pool = ProjectilePool::Of(scene);
    // Every gun held down for the whole run (until its belt runs dry).
    auto frame = [&](float step) {
        if (guns)
            for (VyrAircraft* a : aircraft) {
                VyrAircraft::FirePrimaries(*a);
                VyrAircraft::FireSecondaries(*a);
            }
        scene.Frame(step);
        out.peakInFlight = std::max(out.peakInFlight, int(pool.Rounds().size()));
    };

    const float step = scene.GetTime().fixedDeltaTime;
    out.steps = long(std::ceil(options.seconds / step));
    const auto begin = Clock::now();
    for (long s = 0; s < out.steps; ++s) {
        frame(step); // one fixed step and one frame, on the simulated clock
        out.physics += world.LastBulletStepSeconds();
    }
    out.wall = Seconds(Clock::now() - begin);
    out.rounds = pool.GetStats();

    // Where the time goes: a shorter second pass with the named profile scopes on (the
    // systems' phases and every class's hooks). The clock reads add their own cost, so
    // only the shares of this pass are reported, not its time. With guns the belts are
    // filled again first (and the triggers let go for a frame) so that rounds fly in it.
    if (guns) {
        for (VyrAircraft* a : aircraft)
            for (VyrComponent* c : a->components)
                if (dynamic_cast<Gun*>(c) || dynamic_cast<AmmoContainer*>(c)) c->Rearm();
        scene.Frame(step);
    }
    out.profiledSteps = std::max(1L, std::min(out.steps, long(5.0 / step)));
    const long roundStepsBefore = pool.GetStats().roundSteps;
    engine::Profiler::Clear();
    engine::Profiler::SetEnabled(true);
    const auto profiledStart = Clock::now();
    for (long s = 0; s < out.profiledSteps; ++s) frame(step);
    out.profiledWall = Seconds(Clock::now() - profiledStart);
    engine::Profiler::SetEnabled(false);
    out.profiledRoundSteps = pool.GetStats().roundSteps - roundStepsBefore;
    out.scopes = engine::Profiler::Results();
    for (const auto& e : out.scopes)
        if (e.name == "ProjectilePool hooks") out.roundSeconds += e.seconds;
    for (const VyrAircraft* a : aircraft) out.destroyed += a->destroyed ? 1 : 0;
    return true;
}

} // namespace

int RunBench(const BenchOptions& options)
{
    RegisterAllComponents();
    SetContentRoot(options.contentDir);

    Pass plain, armed, battle;
    if (!RunPass(options, false, false, plain)) return 1;
    if (options.guns && !RunPass(options, true, false, armed)) return 1;
    if (options.battle && !RunPass(options, false, true, battle)) return 1;
    const Pass& shown = options.battle ? battle : options.guns ? armed : plain;

    std::vector<std::pair<std::string, double>> lines;
    double scoped = 0.0, small = 0.0;
    int smallCount = 0;
    for (const auto& e : shown.scopes) {
        scoped += e.seconds;
        if (shown.profiledWall > 0.0 && e.seconds / shown.profiledWall >= kOwnLineShare) {
            lines.push_back({e.name, e.seconds});
        } else {
            small += e.seconds;
            ++smallCount;
        }
    }
    if (smallCount > 0) lines.push_back({std::to_string(smallCount) + " smaller scopes", small});
    const double rest = std::max(0.0, shown.profiledWall - scoped);
    lines.push_back({"the rest (outside every scope)", rest});

    const double aircraftSteps = double(plain.steps) * double(options.count);
    const double usPerAircraftStep = plain.wall / aircraftSteps * 1e6;
    const double realTime = options.seconds / plain.wall;
    const double usArmed = armed.wall / aircraftSteps * 1e6;
    const double usBattle = battle.wall / aircraftSteps * 1e6;
    const double usPerRoundStep =
        armed.profiledRoundSteps > 0 ? armed.roundSeconds / double(armed.profiledRoundSteps) * 1e6 : 0.0;
    const double profiledUs = shown.profiledWall / (double(shown.profiledSteps) * double(options.count)) * 1e6;

    if (options.json) {
        nlohmann::json out = {
            {"aircraft", options.aircraft},        {"count", options.count},
            {"simulatedSeconds", options.seconds}, {"fixedSteps", plain.steps},
            {"wallSeconds", plain.wall},           {"usPerAircraftStep", usPerAircraftStep},
            {"realTimeFactor", realTime},          {"physicsStepShare", plain.physics / plain.wall},
            {"destroyed", shown.destroyed},
        };
        nlohmann::json shares = nlohmann::json::object();
        for (const auto& e : shown.scopes)
            shares[e.name] = shown.profiledWall > 0.0 ? e.seconds / shown.profiledWall : 0.0;
        shares["the rest"] = shown.profiledWall > 0.0 ? rest / shown.profiledWall : 0.0;
        out["timeShares"] = shares;
        out["profiledSteps"] = shown.profiledSteps;
        out["profiledUsPerAircraftStep"] = profiledUs;
        if (options.guns)
            out["guns"] = {{"usPerAircraftStep", usArmed},
                           {"usPerAircraftStepWithoutGuns", usPerAircraftStep},
                           {"usPerRoundStep", usPerRoundStep},
                           {"roundsFired", armed.rounds.launched},
                           {"roundsDropped", armed.rounds.dropped},
                           {"roundSteps", armed.rounds.roundSteps},
                           {"peakRoundsInFlight", armed.peakInFlight},
                           {"aircraftHits", armed.rounds.aircraftHits},
                           {"bubbleWakes", armed.rounds.bubbleWakes},
                           {"walks", armed.rounds.walks},
                           {"realTimeFactor", options.seconds / armed.wall}};
        if (options.battle)
            out["battle"] = {{"usPerAircraftStep", usBattle},
                             {"usPerAircraftStepHandsOff", usPerAircraftStep},
                             {"roundsFired", battle.rounds.launched},
                             {"aircraftHits", battle.rounds.aircraftHits},
                             {"destroyed", battle.destroyed},
                             {"realTimeFactor", options.seconds / battle.wall}};
        std::printf("%s\n", out.dump(2).c_str());
        return 0;
    }
    std::printf("vyr bench: %d x %s, %.0f s simulated in %ld fixed steps\n", options.count, options.aircraft.c_str(),
                options.seconds, plain.steps);
    std::printf("  %.2f us per aircraft-step, %.1f x real time (%.2f s of wall time)\n", usPerAircraftStep, realTime,
                plain.wall);
    if (options.guns) {
        std::printf("  with every gun firing: %.2f us per aircraft-step (%.2f without guns), %.1f x real time\n", usArmed,
                    usPerAircraftStep, options.seconds / armed.wall);
        std::printf("  rounds: %.4f us per round-step, %ld fired, %d at most in flight, %ld round-steps, %ld near an "
                    "aircraft, %ld walks, %ld hits on aircraft, %ld dropped (pool full)\n",
                    usPerRoundStep, armed.rounds.launched, armed.peakInFlight, armed.rounds.roundSteps,
                    armed.rounds.bubbleWakes, armed.rounds.walks, armed.rounds.aircraftHits, armed.rounds.dropped);
    }
    if (options.battle)
        std::printf("  under artificial pilots, two sides fighting: %.2f us per aircraft-step (%.2f hands-off), "
                    "%.1f x real time; %ld rounds fired, %ld hits on aircraft, %d aircraft destroyed\n",
                    usBattle, usPerAircraftStep, options.seconds / battle.wall, battle.rounds.launched,
                    battle.rounds.aircraftHits, battle.destroyed);
    std::printf("  where the time goes (a profiled pass of %ld steps%s at %.2f us per aircraft-step, the clock reads\n"
                "  included; each scope's own time, without the scopes opened inside it):\n",
                shown.profiledSteps, options.battle ? ", in the battle," : options.guns ? ", guns firing," : "", profiledUs);
    for (const auto& [name, seconds] : lines)
        std::printf("    %-44s %5.1f %%\n", name.c_str(), shown.profiledWall > 0.0 ? 100.0 * seconds / shown.profiledWall : 0.0);
    if (options.guns)
        std::printf("  %d aircraft destroyed (%d without guns)\n", armed.destroyed, plain.destroyed);
    else
        std::printf("  %d aircraft destroyed\n", plain.destroyed);
    return 0;
}

} // namespace vyr::app

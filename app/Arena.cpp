/*
 * Flies a batch of seeded fights between two aircraft types and adds up who won. RunArena parses
 * both sides, finds their cards, and hands the runs to FlyAll, which flies them in this process or
 * spreads them over forked workers. Fly builds one fight from scratch, steps it until a side is
 * gone or time is up, and returns a flat Engagement. The settings store, the game state and the
 * random generator are shared by the whole process, so Fly sets them up anew for each run and two
 * fights must not overlap in one process.
 */
#include "app/Arena.h"

#include "aircraft/AircraftsList.h"
#include "aircraft/Squadron.h"
#include "aircraft/VyrAircraft.h"
#include "app/GameSetup.h"
#include "core/Features.h"
#include "core/ObjectData.h"
#include "crew/ai/ArtificialPilot.h"
#include "game/BattleReport.h"
#include "game/FlyingScene.h"
#include "game/Game.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/math/Scalar.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "engine/store/SettingsStore.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vyr::app {

namespace {

// One side as typed on the command line. The card is borrowed from the list loaded in RunArena,
// which must outlive the runs.
struct Side {
    std::string type;
    float skill = 0.5f;
    const AircraftCard* card = nullptr;
};

/// "TYPE[:SKILL]"; nothing (reported) for a skill that is not a number in 0…1.
std::optional<Side> ParseSide(const std::string& text)
{
    Side side;
    // Without a colon, find gives npos and substr takes the whole text as the type; the skill then
    // stays 0.5.
    const size_t colon = text.find(':');
    side.type = text.substr(0, colon);
    if (colon != std::string::npos) {
        try {
            size_t used = 0;
            side.skill = std::stof(text.substr(colon + 1), &used);
            // Catches leftovers that stof would ignore: in "p51d:0.7x" it reads 3 of the 4
            // characters after the colon, so the text is refused.
            if (used != text.size() - colon - 1) throw std::invalid_argument("trailing");
        } catch (const std::exception&) {
            std::fprintf(stderr, "vyr arena: \"%s\": the skill after ':' must be a number from 0 to 1\n", text.c_str());
            return std::nullopt;
        }
        // Written as a negated range so that NaN, which stof accepts and which fails both
        // comparisons, is refused as well.
        if (!(side.skill >= 0.0f && side.skill <= 1.0f)) {
            std::fprintf(stderr, "vyr arena: \"%s\": the skill must be from 0 to 1\n", text.c_str());
            return std::nullopt;
        }
    }
    return side;
}

// Seen from side A: Win means that side B lost its last aircraft first.
enum class Outcome : int { Win, Loss, Draw };

/// One engagement's result: plain numbers, so a worker process can send it through a pipe.
struct Engagement {
    // Tells the parent which slot of the results this belongs to, as workers finish in no fixed
    // order.
    int run = 0;
    Outcome outcome = Outcome::Draw;
    double time = 0.0;      ///< s until one side was all lost, or the limit
    int groundImpacts = 0;  ///< losses to the ground or the sea
    int unhitImpacts = 0;   ///< of those, aircraft that had not taken a single hit
    int lost[2] = {0, 0};   ///< aircraft lost by side A and side B
    long rounds[2] = {0, 0}; ///< rounds fired by each side
    long hits[2] = {0, 0};   ///< hits each side gave the other
};

// Flies one fight to its end. The seed is set before anything is built, so that random draws made
// during setup repeat along with those made in flight.
Engagement Fly(const ArenaOptions& o, const Side& a, const Side& b, uint64_t seed)
{
    engine::Random::Shared().Seed(seed);
    engine::SettingsStore store{std::filesystem::path()};
    // Kept so the caller's store can be put back at the end.
    engine::SettingsStore* previous = Features::Store();
    Features::SetStore(&store);
    Game::Reset();
    // A range of 3000 puts side A at z = -1500 heading 0 and side B at z = 1500 heading 180, nose
    // to nose. The x offsets of -75 and 75 keep their tracks 150 m apart.
    const float half = 0.5f * o.range;
    Game::Squadron sa(*a.card, Game::Team::Ally, o.count, a.skill, false);
    sa.startPosition = {-75.0f, o.altitude, -half};
    sa.startHeading = 0.0f;
    Game::Squadron sb(*b.card, Game::Team::Axis, o.count, b.skill, false);
    sb.startPosition = {75.0f, o.altitude, half};
    sb.startHeading = 180.0f;
    // The index given here is the one the report entries carry later: 0 is side A and 1 is side B,
    // both in sideLost and in the tallies.
    sa.SaveSquadron(0, store);
    sb.SaveSquadron(1, store);
    store.SetInt("SquadronsAmount", 2);
    store.SetInt("War", 1);

    // The inner block destroys the physics world and then the scene before the game state is reset
    // and the store is swapped back.
    Engagement e;
    {
        engine::Scene scene("Arena");
        engine::PhysicsWorld world(scene);
        FlyingSceneSetup setup;
        setup.contentRoot = o.contentDir;
        setup.map = "";
        setup.storeDefaultMission = false;
        CreateFlyingScene(scene, setup);
        const BattleReport battle = BattleReport::OfMission();
        // A side is lost once none of its entries still has a live aircraft; an entry whose
        // aircraft object is gone counts as lost too.
        const auto sideLost = [&](int squadron) {
            for (const BattleReport::Entry& entry : battle.entries) {
                const VyrAircraft* ac = entry.aircraft.Get();
                if (entry.squadron == squadron && ac && !ac->destroyed) return false;
            }
            return true;
        };
        const float step = scene.GetTime().fixedDeltaTime;
        // The cast drops a part step, so a fight does not run past the limit by one.
        const long steps = long(o.seconds / step);
        for (long s = 0; s < steps; ++s) {
            scene.Frame(step);
            const bool lostA = sideLost(0), lostB = sideLost(1);
            if (!lostA && !lostB) continue;
            // Both sides are checked after the same step, so losing the last two aircraft together
            // is a draw. Running out of steps leaves the default, which is a draw as well.
            e.outcome = lostA && lostB ? Outcome::Draw : lostB ? Outcome::Win : Outcome::Loss;
            break;
        }
        e.time = scene.GetTime().time;
        for (const BattleReport::Entry& entry : battle.entries) {
            const VyrAircraft* ac = entry.aircraft.Get();
            if (!ac) continue;
            const int side = entry.squadron == 0 ? 0 : 1;
            // The bool adds 1 for a destroyed aircraft and 0 for a survivor.
            e.lost[side] += ac->destroyed;
            e.rounds[side] += ac->combat.roundsFired;
            e.hits[side] += ac->combat.hitsGiven;
            // A loss to the ground or the sea (rather than to the structure or a collision).
            e.groundImpacts += BattleReport::GroundImpact(*ac);
            e.unhitImpacts += BattleReport::UnhitImpact(*ac);
        }
    }
    Game::Reset();
    // Must happen before the function returns: the local store dies here, and Features would be
    // left pointing at it.
    Features::SetStore(previous);
    return e;
}

/// Flies runs `first`, `first` + `stride`, … below `runs`, handing each result to `done`.
template <typename Done>
void FlyShare(const ArenaOptions& o, const Side& a, const Side& b, int first, int stride, Done&& done)
{
    // With 10 runs and a stride of 3, the share that starts at 1 flies runs 1, 4, 7. The seed
    // depends on the run number alone, so it does not matter which worker flies it.
    for (int r = first; r < o.runs; r += stride) {
        Engagement e = Fly(o, a, b, o.seed + uint64_t(r));
        e.run = r;
        done(e);
    }
}

/// Every run, on `jobs` worker processes (forked: the generator and the scene lists are
/// process-wide, so runs cannot share one), each result back through one pipe; or in this
/// process for one job. `progress` is called with the number done after each result.
/// Empty when a worker failed.
template <typename Progress>
std::vector<Engagement> FlyAll(const ArenaOptions& o, const Side& a, const Side& b, Progress&& progress)
{
    std::vector<Engagement> results(size_t(o.runs));
    int done = 0;
    // More workers than runs would leave some with nothing to fly.
    const int jobs = std::min(o.jobs, o.runs);
    if (jobs <= 1) {
        FlyShare(o, a, b, 0, 1, [&](const Engagement& e) {
            results[size_t(e.run)] = e;
            progress(++done);
        });
        return results;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        std::fprintf(stderr, "vyr arena: no pipe for the workers: %s\n", std::strerror(errno));
        return {};
    }
    // Flushed before forking, because a child gets a copy of unwritten output and could print it a
    // second time.
    std::fflush(stdout);
    std::fflush(stderr);
    std::vector<pid_t> workers;
    for (int w = 0; w < jobs; ++w) {
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            // Each result is one write smaller than PIPE_BUF: workers' writes never interleave.
            static_assert(sizeof(Engagement) <= PIPE_BUF);
            bool ok = true;
            FlyShare(o, a, b, w, jobs, [&](const Engagement& e) {
                // After one failed or short write, ok stays false and nothing more is sent; the
                // exit status then tells the parent.
                ok = ok && write(fds[1], &e, sizeof e) == ssize_t(sizeof e);
            });
            // Leaves without running exit handlers or static destructors, which belong to the
            // parent.
            _exit(ok ? 0 : 1);
        }
        if (pid < 0) {
            std::fprintf(stderr, "vyr arena: cannot start a worker: %s\n", std::strerror(errno));
            // Workers already started are still drained and waited for below; the short count then
            // marks the batch as failed.
            break;
        }
        workers.push_back(pid);
    }
    // The parent has to drop its own write end. While it stays open, read would wait forever after
    // the last worker exits instead of reporting the end.
    close(fds[1]);
    Engagement e;
    std::vector<bool> seen(size_t(o.runs), false);
    for (;;) {
        const ssize_t n = read(fds[0], &e, sizeof e);
        if (n < 0 && errno == EINTR) continue;
        // Zero means that every write end is closed, the normal end. A failed or partial read
        // stops the loop too, and the count check below notices missing runs.
        if (n != ssize_t(sizeof e)) break;
        // A bad index would write outside the results, and a repeated one would be counted twice
        // in done.
        if (e.run < 0 || e.run >= o.runs || seen[size_t(e.run)]) continue;
        seen[size_t(e.run)] = true;
        results[size_t(e.run)] = e;
        progress(++done);
    }
    close(fds[0]);
    bool failed = int(workers.size()) < jobs;
    for (const pid_t pid : workers) {
        int status = 0;
        // Waits for each worker, so none is left as a zombie, and tries again when a signal
        // interrupts the wait.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        failed = failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    }
    if (failed || done != o.runs) {
        std::fprintf(stderr, "vyr arena: a worker failed: %d of %d runs came back\n", done, o.runs);
        return {};
    }
    return results;
}

} // namespace

int RunArena(const ArenaOptions& options)
{
    std::optional<Side> a = ParseSide(options.a), b = ParseSide(options.b);
    if (!a || !b) return 1;
    // With at least one run, an empty result can mean nothing but failure, and the sortie count
    // used as a divisor below is above zero.
    if (options.runs < 1 || options.jobs < 1 || options.count < 1) {
        std::fprintf(stderr, "vyr arena: --runs, --jobs and --count must be at least 1\n");
        return 1;
    }
    // Registration and the content root are set before FlyAll forks, so each worker inherits them.
    RegisterAllComponents();
    SetContentRoot(options.contentDir);
    engine::AssetDatabase assets(options.contentDir);
    engine::ErrorReport report;
    const AircraftsList list = AircraftsList::Load(assets, "aircraft/list", report);
    for (Side* side : {&*a, &*b}) {
        for (const auto& card : list.list)
            if (card && (card->aircraft == "aircraft/" + side->type)) side->card = &*card;
        // A type named by the start of its id ("he111" for he111h3) when only one fits.
        const AircraftCard* only = nullptr;
        // The prefix is tried when no card matched exactly. An empty type is left out, since it
        // would fit each id in the list; two or more fits count as unknown.
        int fits = 0;
        for (const auto& card : list.list)
            if (!side->card && card && card->aircraft.rfind("aircraft/" + side->type, 0) == 0 && !side->type.empty()) {
                only = &*card;
                ++fits;
            }
        if (!side->card && fits == 1) side->card = only;
        if (!side->card) {
            std::fprintf(stderr, "vyr arena: no aircraft \"%s\" in the aircraft list\n", side->type.c_str());
            return 1;
        }
    }

    // Held until the function returns, and created before the fork so that workers have the pilots
    // too.
    const ArtificialPilotsInstalled pilots;
    // The bar redraws one line with a carriage return, which would clutter a file, a pipe or the
    // JSON.
    const bool bar = !options.json && isatty(fileno(stdout));
    const std::vector<Engagement> results = FlyAll(options, *a, *b, [&](int done) {
        if (!bar) return;
        // Scales to 30 characters: 3 of 10 runs fill 9.
        const int filled = done * 30 / options.runs;
        std::printf("\r[%-30s] %d/%d", std::string(size_t(filled), '#').c_str(), done, options.runs);
        std::fflush(stdout);
    });
    if (bar) std::printf("\n");
    if (results.empty()) return 1;

    // Summed in run order: the same figures whatever the number of jobs.
    int wins = 0, losses = 0, draws = 0, impacts = 0, unhit = 0;
    long lost[2] = {0, 0}, rounds[2] = {0, 0}, hits[2] = {0, 0};
    double killTime = 0.0;
    nlohmann::json runs = nlohmann::json::array();
    for (const Engagement& e : results) {
        wins += e.outcome == Outcome::Win;
        losses += e.outcome == Outcome::Loss;
        draws += e.outcome == Outcome::Draw;
        impacts += e.groundImpacts;
        unhit += e.unhitImpacts;
        for (int side = 0; side < 2; ++side) {
            lost[side] += e.lost[side];
            rounds[side] += e.rounds[side];
            hits[side] += e.hits[side];
        }
        // Draws stay out of the mean. Wins at 60 s and 100 s beside a draw at 300 s give 80 s.
        if (e.outcome != Outcome::Draw) killTime += e.time;
        const char* outcome = e.outcome == Outcome::Win ? "win" : e.outcome == Outcome::Loss ? "loss" : "draw";
        runs.push_back({{"seed", options.seed + uint64_t(e.run)}, {"outcome", outcome}, {"time", e.time},
                        {"lost", {e.lost[0], e.lost[1]}}, {"rounds", {e.rounds[0], e.rounds[1]}},
                        {"hits", {e.hits[0], e.hits[1]}}});
    }
    const int decided = wins + losses;
    const double meanKill = decided > 0 ? killTime / decided : 0.0;
    // One sortie is one aircraft in one run: 4 a side over 10 runs make 80.
    const int sorties = 2 * options.count * options.runs;
    if (options.json) {
        const nlohmann::json out = {{"a", options.a},
                                    {"b", options.b},
                                    {"count", options.count},
                                    {"runs", options.runs},
                                    {"seed", options.seed},
                                    {"seconds", options.seconds},
                                    {"wins", wins},
                                    {"losses", losses},
                                    {"draws", draws},
                                    {"meanTimeToKill", meanKill},
                                    {"groundImpacts", impacts},
                                    {"unhitGroundImpacts", unhit},
                                    {"sorties", sorties},
                                    {"lost", {lost[0], lost[1]}},
                                    {"roundsFired", {rounds[0], rounds[1]}},
                                    {"hitsGiven", {hits[0], hits[1]}},
                                    {"engagements", runs}};
        std::printf("%s\n", out.dump(2).c_str());
    } else {
        std::printf("vyr arena: %d %s against %d %s, %d runs from seed %llu, head-on at %.0f m and %.0f m, "
                    "%.0f s at most\n",
                    options.count, options.a.c_str(), options.count, options.b.c_str(), options.runs,
                    (unsigned long long)options.seed, options.range, options.altitude, options.seconds);
        std::printf("  A wins %d, loses %d, draws %d; mean time to decide %.1f s\n", wins, losses, draws, meanKill);
        // The percentage is unhit impacts per sortie, not per impact: 2 in 80 sorties print as 2.5
        // %.
        std::printf("  %d ground impacts, %d of them unhit, in %d sorties (%.1f %%)\n", impacts, unhit, sorties,
                    100.0 * unhit / sorties);
        for (int side = 0; side < 2; ++side)
            std::printf("  %s: %ld lost, %ld rounds fired, %ld hits given\n", side == 0 ? "A" : "B", lost[side],
                        rounds[side], hits[side]);
    }
    return 0;
}

} // namespace vyr::app

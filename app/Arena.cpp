#include "app/Arena.h"

#include "aircraft/AircraftsList.h"
#include "aircraft/Squadron.h"
#include "aircraft/VyrAircraft.h"
#include "app/GameSetup.h"
#include "core/Features.h"
#include "core/ObjectData.h"
#include "crew/ai/ArtificialPilot.h"
#include "game/FlyingScene.h"
#include "game/Game.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/math/Scalar.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "engine/store/SettingsStore.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <unistd.h>

namespace vyr::app {

namespace {

struct Side {
    std::string type;
    float skill = 0.5f;
    const AircraftCard* card = nullptr;
};

/// "TYPE[:SKILL]"; nothing (reported) for a skill that is not a number in 0…1.
std::optional<Side> ParseSide(const std::string& text)
{
    Side side;
    const size_t colon = text.find(':');
    side.type = text.substr(0, colon);
    if (colon != std::string::npos) {
        try {
            size_t used = 0;
            side.skill = std::stof(text.substr(colon + 1), &used);
            if (used != text.size() - colon - 1) throw std::invalid_argument("trailing");
        } catch (const std::exception&) {
            std::fprintf(stderr, "vyr arena: \"%s\": the skill after ':' must be a number from 0 to 1\n", text.c_str());
            return std::nullopt;
        }
        if (!(side.skill >= 0.0f && side.skill <= 1.0f)) {
            std::fprintf(stderr, "vyr arena: \"%s\": the skill must be from 0 to 1\n", text.c_str());
            return std::nullopt;
        }
    }
    return side;
}

enum class Outcome { Win, Loss, Draw };

struct Engagement {
    Outcome outcome = Outcome::Draw;
    double time = 0.0;    ///< s until the first loss, or the limit
    int groundImpacts = 0;
};

Engagement Fly(const ArenaOptions& o, const Side& a, const Side& b, uint64_t seed)
{
    engine::Random::Shared().Seed(seed);
    engine::SettingsStore store{std::filesystem::path()};
    engine::SettingsStore* previous = Features::Store();
    Features::SetStore(&store);
    Game::Reset();
    const float half = 0.5f * o.range;
    Game::Squadron sa(*a.card, Game::Team::Ally, 1, a.skill, false);
    sa.startPosition = {-75.0f, o.altitude, -half};
    sa.startHeading = 0.0f;
    Game::Squadron sb(*b.card, Game::Team::Axis, 1, b.skill, false);
    sb.startPosition = {75.0f, o.altitude, half};
    sb.startHeading = 180.0f;
    sa.SaveSquadron(0, store);
    sb.SaveSquadron(1, store);
    store.SetInt("SquadronsAmount", 2);
    store.SetInt("War", 1);

    Engagement e;
    {
        engine::Scene scene("Arena");
        engine::PhysicsWorld world(scene);
        FlyingSceneSetup setup;
        setup.contentRoot = o.contentDir;
        setup.map = "";
        setup.storeDefaultMission = false;
        CreateFlyingScene(scene, setup);
        const auto aircraftOf = [](int squadron) -> VyrAircraft* {
            if (squadron >= int(Game::squadrons.size()) || !Game::squadrons[size_t(squadron)]) return nullptr;
            const auto& list = Game::squadrons[size_t(squadron)]->aircrafts;
            return list.empty() ? nullptr : list.front().Get();
        };
        const float step = scene.GetTime().fixedDeltaTime;
        const long steps = long(o.seconds / step);
        for (long s = 0; s < steps; ++s) {
            scene.Frame(step);
            VyrAircraft* ownA = aircraftOf(0);
            VyrAircraft* ownB = aircraftOf(1);
            const bool lostA = !ownA || ownA->destroyed, lostB = !ownB || ownB->destroyed;
            if (!lostA && !lostB) continue;
            e.time = scene.GetTime().time;
            e.outcome = lostA && lostB ? Outcome::Draw : lostB ? Outcome::Win : Outcome::Loss;
            // A loss to the ground or the sea (rather than to the structure or a collision).
            for (const VyrAircraft* lost : {lostA ? ownA : nullptr, lostB ? ownB : nullptr})
                if (lost && lost->lossCause.find("impact") != std::string::npos) ++e.groundImpacts;
            break;
        }
        if (e.time == 0.0) e.time = scene.GetTime().time;
    }
    Game::Reset();
    Features::SetStore(previous);
    return e;
}

} // namespace

int RunArena(const ArenaOptions& options)
{
    std::optional<Side> a = ParseSide(options.a), b = ParseSide(options.b);
    if (!a || !b) return 1;
    if (options.runs < 1) {
        std::fprintf(stderr, "vyr arena: --runs must be at least 1\n");
        return 1;
    }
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

    const ArtificialPilotsInstalled pilots;
    const bool bar = !options.json && isatty(fileno(stdout));
    int wins = 0, losses = 0, draws = 0, impacts = 0;
    double killTime = 0.0;
    for (int r = 0; r < options.runs; ++r) {
        const Engagement e = Fly(options, *a, *b, options.seed + uint64_t(r));
        wins += e.outcome == Outcome::Win;
        losses += e.outcome == Outcome::Loss;
        draws += e.outcome == Outcome::Draw;
        impacts += e.groundImpacts;
        if (e.outcome != Outcome::Draw) killTime += e.time;
        if (bar) {
            const int filled = (r + 1) * 30 / options.runs;
            std::printf("\r[%-30s] %d/%d", std::string(size_t(filled), '#').c_str(), r + 1, options.runs);
            std::fflush(stdout);
        }
    }
    if (bar) std::printf("\n");
    const int kills = wins + losses;
    const double meanKill = kills > 0 ? killTime / kills : 0.0;
    if (options.json) {
        const nlohmann::json out = {{"a", options.a},         {"b", options.b},       {"runs", options.runs},
                                    {"seed", options.seed},   {"wins", wins},         {"losses", losses},
                                    {"draws", draws},         {"meanTimeToKill", meanKill},
                                    {"groundImpacts", impacts}};
        std::printf("%s\n", out.dump(2).c_str());
    } else {
        std::printf("vyr arena: %s against %s, %d runs from seed %llu, head-on at %.0f m and %.0f m\n",
                    options.a.c_str(), options.b.c_str(), options.runs, (unsigned long long)options.seed,
                    options.range, options.altitude);
        std::printf("  A wins %d, loses %d, draws %d; mean time to a kill %.1f s; %d ground impacts\n", wins, losses,
                    draws, meanKill, impacts);
    }
    return 0;
}

} // namespace vyr::app

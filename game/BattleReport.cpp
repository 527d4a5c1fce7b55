#include "game/BattleReport.h"

#include "aircraft/Squadron.h"
#include "aircraft/VyrAircraft.h"
#include "core/VyrObject.h"
#include "flight/FuelTank.h"
#include "game/Game.h"

#include "engine/scene/SceneObject.h"

namespace vyr {

namespace {

bool DryTanks(const VyrAircraft& a)
{
    for (const FuelTank* t : a.fuelTanks)
        if (t && t->CurrentAmount() > 0.0f) return false;
    return true;
}

bool Impact(const std::string& cause) { return cause == "ground impact" || cause == "sea impact"; }

} // namespace

BattleReport BattleReport::OfMission()
{
    BattleReport r;
    for (const auto& squadron : Game::squadrons) {
        if (!squadron) continue;
        for (size_t wing = 0; wing < squadron->aircrafts.size(); ++wing)
            if (squadron->aircrafts[wing])
                r.entries.push_back({squadron->aircrafts[wing], squadron->id, wing, squadron->aircraftCard.fileName,
                                     Game::TeamTag(squadron->team)});
    }
    return r;
}

std::string BattleReport::LossCause(const VyrAircraft& a)
{
    if (!a.destroyed) return "";
    if (a.combat.killer) return "shot down";
    if ((Impact(a.lossCause) || a.lossCause == "engines lost") && !a.fuelTanks.empty() && DryTanks(a))
        return "out of fuel";
    return a.lossCause.empty() ? "destroyed" : a.lossCause;
}

bool BattleReport::GroundImpact(const VyrAircraft& a) { return a.destroyed && Impact(a.lossCause); }

bool BattleReport::UnhitImpact(const VyrAircraft& a) { return GroundImpact(a) && a.combat.hitsTaken == 0; }

const BattleReport::Entry* BattleReport::EntryOf(const VyrObject* o) const
{
    if (!o) return nullptr;
    for (const Entry& e : entries)
        if (const VyrAircraft* a = e.aircraft.Get(); a && static_cast<const VyrObject*>(a) == o) return &e;
    return nullptr;
}

std::string BattleReport::Describe(const VyrObject* o) const
{
    if (const Entry* e = EntryOf(o))
        return "squadron " + std::to_string(e->squadron) + " wing " + std::to_string(e->wing) + " (" + e->type + ")";
    return o ? o->Object().Name() : "unknown";
}

std::vector<BattleReport::Tally> BattleReport::Squadrons() const
{
    std::vector<Tally> tallies;
    for (const Entry& e : entries) {
        if (tallies.empty() || tallies.back().squadron != e.squadron) tallies.push_back({e.squadron, e.type, e.team});
        Tally& t = tallies.back();
        ++t.aircraft;
        const VyrAircraft* a = e.aircraft.Get();
        if (!a) continue;
        t.lost += a->destroyed;
        t.kills += a->combat.kills;
        t.roundsFired += a->combat.roundsFired;
        t.hitsTaken += a->combat.hitsTaken;
        t.hitsGiven += a->combat.hitsGiven;
        t.friendlyHits += a->combat.friendlyHits;
    }
    return tallies;
}

nlohmann::json BattleReport::AircraftJson(const Entry& e) const
{
    const VyrAircraft* a = e.aircraft.Get();
    if (!a) return nlohmann::json::object();
    const CombatRecord& c = a->combat;
    nlohmann::json j = {{"kills", c.kills},         {"lost", a->destroyed},        {"roundsFired", c.roundsFired},
                        {"hitsTaken", c.hitsTaken}, {"hitsGiven", c.hitsGiven}, {"friendlyHits", c.friendlyHits}};
    if (a->destroyed) {
        nlohmann::json loss = {{"time", a->lossTime}, {"cause", LossCause(*a)}, {"detail", a->lossCause}};
        if (const VyrObject* killer = c.killer.Get()) {
            if (const Entry* k = EntryOf(killer))
                loss["by"] = {{"squadron", k->squadron}, {"wing", k->wing}, {"aircraft", k->type}, {"team", k->team}};
            else
                loss["by"] = {{"object", Describe(killer)}};
        }
        j["loss"] = loss;
    }
    return j;
}

nlohmann::json BattleReport::Json() const
{
    nlohmann::json aircraft = nlohmann::json::array();
    for (const Entry& e : entries) {
        nlohmann::json j = {{"squadron", e.squadron}, {"wing", e.wing}, {"team", e.team}, {"aircraft", e.type}};
        j.update(AircraftJson(e));
        aircraft.push_back(j);
    }
    nlohmann::json squadrons = nlohmann::json::array();
    for (const Tally& t : Squadrons())
        squadrons.push_back({{"squadron", t.squadron},     {"team", t.team},
                             {"aircraft", t.type},         {"amount", t.aircraft},
                             {"lost", t.lost},             {"kills", t.kills},
                             {"roundsFired", t.roundsFired}, {"hitsTaken", t.hitsTaken},
                             {"hitsGiven", t.hitsGiven},   {"friendlyHits", t.friendlyHits}});
    return {{"aircraft", aircraft}, {"squadrons", squadrons}};
}

void BattleReport::PrintSummary(std::FILE* out) const
{
    std::fprintf(out, "battle:\n");
    for (const Tally& t : Squadrons()) {
        const std::string friendly = t.friendlyHits ? ", " + std::to_string(t.friendlyHits) + " on its own side" : "";
        std::fprintf(out, "  squadron %d (%s, %s): %d of %d lost, %d kills; %ld rounds fired, %ld hits given, %ld taken%s\n",
                     t.squadron, t.team.c_str(), t.type.c_str(), t.lost, t.aircraft, t.kills, t.roundsFired, t.hitsGiven,
                     t.hitsTaken, friendly.c_str());
    }
    for (const Entry& e : entries) {
        const VyrAircraft* a = e.aircraft.Get();
        if (!a || !a->destroyed) continue;
        std::string line = LossCause(*a);
        if (const VyrObject* killer = a->combat.killer.Get()) line += " by " + Describe(killer) + " (" + a->lossCause + ")";
        std::fprintf(out, "  squadron %d wing %zu (%s) lost at %.1f s: %s\n", e.squadron, e.wing, e.type.c_str(),
                     a->lossTime, line.c_str());
    }
}

} // namespace vyr

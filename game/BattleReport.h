#pragma once
// BattleReport: how a mission's fight went, from the combat records the aircraft kept
// (core/CombatRecord.h). One entry per aircraft of the mission's squadrons, in squadron
// and wing order: its kills, whether it was lost (its death) and why, who shot it down,
// the rounds it fired and the hits it took and gave; then one tally per squadron.
//
// The cause of a loss, in the report's words: "shot down" when an enemy is credited
// with it (the immediate cause is kept beside it as the detail: a pilot hit and spinning
// into the sea was shot down); else "out of fuel" for an aircraft that hit the ground or
// the sea, or lost its engines, with every tank dry; else the immediate cause itself
// ("structural failure", "ground impact", "sea impact", "bailed out", "collision",
// "pilot killed", "engines lost").
//
// The JSON form is an object with the sections "aircraft" and "squadrons"; other tallies
// (ground targets…) go beside them as sections of their own, and their summary lines
// after the squadrons'.

#include "engine/scene/Ref.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace vyr {

class VyrAircraft;
class VyrObject;

class BattleReport {
public:
    struct Entry {
        engine::Ref<VyrAircraft> aircraft;
        int squadron = 0;
        size_t wing = 0;
        std::string type; ///< the card's fileName ("p51d")
        std::string team; ///< "Ally", "Axis" or "Neutral"
    };

    /// A squadron's totals.
    struct Tally {
        int squadron = 0;
        std::string type, team;
        int aircraft = 0, lost = 0, kills = 0;
        long roundsFired = 0, hitsTaken = 0, hitsGiven = 0, friendlyHits = 0;
    };

    /// Every aircraft of the mission's squadrons (Game::squadrons) as they are now.
    static BattleReport OfMission();

    /// The report's word for why `a` was lost (see the banner); "" while it is not.
    static std::string LossCause(const VyrAircraft& a);
    /// True when the aircraft was lost to the ground or the sea (whatever brought it down).
    static bool GroundImpact(const VyrAircraft& a);
    /// True when a lost aircraft hit the ground or the sea without a single hit taken
    /// before: a loss the pilot flew into himself.
    static bool UnhitImpact(const VyrAircraft& a);

    /// The entry of `o`, or null (an object outside the mission, or gone).
    const Entry* EntryOf(const VyrObject* o) const;
    /// "squadron 1 wing 0 (bf109e4)", or a plain description for an object outside the mission.
    std::string Describe(const VyrObject* o) const;
    std::vector<Tally> Squadrons() const;

    /// One aircraft's combat fields: kills, lost, loss {time, cause, detail, by}, roundsFired,
    /// hitsTaken, hitsGiven, friendlyHits. Empty for an aircraft that is gone.
    nlohmann::json AircraftJson(const Entry& e) const;
    /// {"aircraft": [AircraftJson…], "squadrons": [...]}.
    nlohmann::json Json() const;
    /// A line per squadron, then a line per lost aircraft with its cause.
    void PrintSummary(std::FILE* out) const;

    std::vector<Entry> entries;
};

} // namespace vyr

#include "app/GroundReport.h"

#include "game/Game.h"
#include "game/GroundTargets.h"

#include <cstdio>

namespace vyr::app {

void PrintGroundTally()
{
    const auto tally = GroundTargets::Tally();
    if (tally.empty()) return;
    std::printf("ground targets destroyed:\n");
    for (const GroundTargets::TallyLine& l : tally) {
        std::printf("  %-7s %-16s %d of %d", Game::TeamTag(l.team), l.label.c_str(), l.destroyed, l.placed);
        if (l.gun) std::printf("  (rounds %ld, hits %ld, own side %ld, kills %d)", l.roundsFired, l.hitsGiven, l.friendlyHits, l.kills);
        std::printf("\n");
    }
}

nlohmann::json GroundTallyJson()
{
    nlohmann::json out = nlohmann::json::array();
    for (const GroundTargets::TallyLine& l : GroundTargets::Tally()) {
        nlohmann::json j = {{"team", Game::TeamTag(l.team)}, {"kind", l.label}, {"placed", l.placed}, {"destroyed", l.destroyed}};
        if (l.gun) j.update({{"roundsFired", l.roundsFired}, {"hitsGiven", l.hitsGiven}, {"friendlyHits", l.friendlyHits}, {"kills", l.kills}});
        out.push_back(std::move(j));
    }
    return out;
}

} // namespace vyr::app

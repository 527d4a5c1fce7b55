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
    for (const GroundTargets::TallyLine& l : tally)
        std::printf("  %-7s %-16s %d of %d\n", Game::TeamTag(l.team), l.label.c_str(), l.destroyed, l.placed);
}

nlohmann::json GroundTallyJson()
{
    nlohmann::json out = nlohmann::json::array();
    for (const GroundTargets::TallyLine& l : GroundTargets::Tally())
        out.push_back({{"team", Game::TeamTag(l.team)}, {"kind", l.label}, {"placed", l.placed}, {"destroyed", l.destroyed}});
    return out;
}

} // namespace vyr::app

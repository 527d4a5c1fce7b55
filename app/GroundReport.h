#pragma once
// The battle report's ground section: for each side, how many of each kind of ground
// object stood on its airfields and how many were destroyed (GroundTargets::Tally),
// and what the anti-aircraft guns' rounds did.
// Nothing when the map has no ground targets.

#include <nlohmann/json.hpp>

namespace vyr::app {

/// "ground targets destroyed: …" lines on stdout, one per side and kind.
void PrintGroundTally();
/// [{"team", "kind", "placed", "destroyed"}, …] (anti-aircraft guns also "roundsFired",
/// "hitsGiven", "friendlyHits", "kills"); empty without ground targets.
nlohmann::json GroundTallyJson();

} // namespace vyr::app

#pragma once
// `vyr arena`: seeded engagements between two aircraft types under artificial pilots,
// over open sea, each from a neutral merge (a head-on pass, 150 m apart sideways, at
// the given range and altitude): one against one, or squadrons of `count` in their
// formations; each ended when a side has lost every aircraft, or after `seconds`
// simulated seconds. Prints wins, losses and draws of side A, the mean time to decide,
// the ground impacts (losses to the ground or the sea) and those of aircraft that had
// not been hit, and each side's losses, rounds fired and hits given.
//
// Run r flies with seed `seed` + r. The engine's generator and the scene's lists are
// process-wide, so runs in parallel each get a process of their own: `jobs` forked
// workers take every jobs-th run and send each result back through one pipe; the
// results are summed in run order, so a seed gives the same figures whatever `jobs`.

#include "engine/assets/ContentFolder.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace vyr::app {

struct ArenaOptions {
    std::string a = "p51d", b = "bf109e4"; ///< TYPE or TYPE:SKILL (skill 0 novice … 1 expert, default 0.5)
    int runs = 10;
    int jobs = 1;      ///< worker processes
    int count = 1;     ///< aircraft per side
    uint64_t seed = 1;
    float range = 3000.0f;    ///< m between the two at the start
    float altitude = 3000.0f; ///< m
    double seconds = 300.0;   ///< simulated limit of one engagement. unit: s
    bool json = false;
    std::filesystem::path contentDir = engine::ContentFolder();
};

int RunArena(const ArenaOptions& options);

} // namespace vyr::app

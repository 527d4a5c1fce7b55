#pragma once
// `vyr arena`: seeded one-against-one engagements between two aircraft types under
// artificial pilots, over open sea, each from a neutral merge (a head-on pass, 150 m
// apart sideways, at the given range and altitude), ended by a loss or after 5
// simulated minutes. Prints wins, losses and draws of side A, the mean time to a
// kill and the ground impacts (losses to the ground or the sea; until guns exist,
// the other losses are structural failures and collisions). Run r flies with seed `seed` + r, so the same seed gives
// the same results. Runs are sequential: the engine's generator and the scene's
// lists are process-wide.

#include "engine/assets/ContentFolder.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace vyr::app {

struct ArenaOptions {
    std::string a = "p51d", b = "bf109e4"; ///< TYPE or TYPE:SKILL (skill 0 novice … 1 expert, default 0.5)
    int runs = 10;
    uint64_t seed = 1;
    float range = 3000.0f;    ///< m between the two at the start
    float altitude = 3000.0f; ///< m
    double seconds = 300.0;   ///< simulated limit of one engagement
    bool json = false;
    std::filesystem::path contentDir = engine::ContentFolder();
};

int RunArena(const ArenaOptions& options);

} // namespace vyr::app

#pragma once
// `vyr play --headless`: the stored mission with no window, GL or audio device,
// stepped as fast as the CPU allows on a simulated clock. The flying scene is
// built by the game manager from the settings store (a fresh store gets the
// default mission first), with no camera or heads-up display. Prints each new
// message-log line, then a summary of every aircraft (squadron, place, type,
// position, speed, altitude, destroyed) and the battle (game/BattleReport.h: kills,
// losses and their causes, rounds and hits, squadron totals), and can write both as
// a JSON report.
// Identical seeds give identical output.

#include <cstdint>
#include "engine/assets/ContentFolder.h"

#include <filesystem>
#include <string>

namespace engine {
class SettingsStore;
}

namespace vyr::app {

struct HeadlessOptions {
    uint64_t seed = 1;
    double duration = 60.0; ///< simulated seconds
    std::string reportFile; ///< "" for none
    std::filesystem::path contentDir = engine::ContentFolder();
    /// The store the mission is read from (and the default mission written to); required.
    engine::SettingsStore* settings = nullptr;
    /// Folder under content/maps/ to fly over; "" for open sea.
    std::string map = "channel";
    /// Every aircraft has an artificial pilot (no one sits in the player's); false: all
    /// fly hands-off.
    bool artificialPilots = true;
};

int RunHeadlessMission(const HeadlessOptions& options);

} // namespace vyr::app

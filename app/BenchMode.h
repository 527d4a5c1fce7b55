#pragma once
// `vyr bench`: spawns N aircraft of one type in the air (half per side, in
// formation, engines on), runs S simulated seconds headless, and prints the cost
// per aircraft-step, the real-time factor and where the time goes. With guns, the same
// run again with every gun held down: the cost per aircraft-step beside the first,
// and the cost per round-step of the rounds in flight. With battle, the same run again
// under artificial pilots (the two sides meet and fight, guns live): its cost beside
// the hands-off one.

#include "engine/assets/ContentFolder.h"

#include <filesystem>
#include <string>

namespace vyr::app {

struct BenchOptions {
    std::string aircraft = "p51d"; ///< template id under content/aircraft/
    int count = 64;
    double seconds = 60.0;        ///< simulated
    bool json = false;
    bool guns = false;            ///< a second run with every gun firing, beside the first
    bool battle = false;          ///< a run under artificial pilots, beside the hands-off one
    std::filesystem::path contentDir = engine::ContentFolder();
};

int RunBench(const BenchOptions& options);

} // namespace vyr::app

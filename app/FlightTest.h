#pragma once
// `vyr flight-test AIRCRAFT [--out DIR] [--json]`: flies the aircraft's own flight
// model headless through the standard test points (TestPoints.h) and reports
// maximum level speed and best climb by altitude up to the service ceiling, time
// to 5,000 m, stall speeds, turn rates at 1,000 m and roll rate at 300 km/h: a
// table on the terminal (or JSON with --json), beside the differences from the
// reference figures of the type's card, and PNG charts in the output folder.

#include "app/flighttest/ReferenceFigures.h"
#include "app/flighttest/TestPoints.h"

#include "engine/assets/ContentFolder.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace vyr::app {

struct FlightTestOptions {
    std::string aircraft;                       ///< template id under content/aircraft/
    std::filesystem::path outDir = "flight-test"; ///< charts, table and JSON go here
    bool json = false;                          ///< print JSON instead of the table
    std::filesystem::path contentDir = engine::ContentFolder();
    bool quick = false; ///< altitudes every 3,000 m, coarse searches (for tests)
};

/// Runs the flight test; 0 on success, 1 when the aircraft cannot be flown, 2 when the
/// charts cannot be written.
int RunFlightTest(const FlightTestOptions& options);

/// The results as the --json object: "aircraft", "level_speed", "climb",
/// "time_to_5000m_s", "stall_kmh", "turn_1000m", "roll_rate_300kmh_deg_s", ...,
/// "weight_kg", "inertia_kgm2" and "compared" (each single figure against its reference).
nlohmann::json FlightTestJson(const std::string& aircraft, const FlightTestResults& results,
                              const ReferenceFigures& reference = {});

/// The terminal table, with the reference figures and the differences in percent.
std::string FlightTestTable(const std::string& title, const FlightTestResults& results, const ReferenceFigures& reference);

} // namespace vyr::app

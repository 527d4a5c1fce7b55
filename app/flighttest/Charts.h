#pragma once
// Charts of a flight test as PNG files, drawn with PLplot's Cairo PNG device:
// "speed.png" (maximum level speed against altitude), "climb.png" (best climb rate
// against altitude) and "turn.png" (sustained and instantaneous turn rate against
// speed at 1,000 m). Model figures are lines, reference figures points.

#include "app/flighttest/ReferenceFigures.h"
#include "app/flighttest/TestPoints.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vyr::app {

/// Writes the three charts into `folder` (created when missing). False, with the
/// reason in `error`, when the folder cannot be made or PLplot has no PNG device.
bool WriteCharts(const std::filesystem::path& folder, const std::string& title, const FlightTestResults& results,
                 const ReferenceFigures& reference, std::vector<std::filesystem::path>& written, std::string& error);

} // namespace vyr::app

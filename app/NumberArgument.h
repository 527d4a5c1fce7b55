#pragma once
// Numbers from the command line, each with its stated range: "abc" is not a number,
// "-1" for a count is not a whole number ≥ 0, and a number outside the range names it
// ("--duration must be between 0 and 86,400 s, got -5").

#include <cstdint>
#include <string>

namespace vyr::app {

struct NumberRange {
    double lo = 0.0, hi = 0.0;
    const char* unit = ""; ///< "s", "pixels"; "" for none
    bool whole = false;    ///< only whole numbers
};

/// Reads `text` for `flag` into `out`; "" on success, else the message to print.
std::string ParseNumber(const std::string& flag, const std::string& text, const NumberRange& range, double& out);
/// A seed: any whole number from 0 to 2^64 − 1.
std::string ParseSeed(const std::string& flag, const std::string& text, uint64_t& out);
/// 86400 → "86,400"; 0.1 → "0.1".
std::string FormatNumber(double value);

} // namespace vyr::app

/*
 * Words the messages for values and counts outside a FieldRange, with the bounds and the found
 * value going through FormatRangeNumber so that they read alike.
 */
#include "engine/assets/FieldRange.h"

#include <charconv>

namespace engine {

std::string FormatRangeNumber(double v)
{
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "infinity" : "-infinity";
    char buffer[64];
    const double magnitude = std::abs(v);
    // Fixed form is kept to moderate sizes: 1e30 would take 31 digits, and the largest doubles
    // would not fit the buffer.
    const bool plain = magnitude == 0.0 || (magnitude >= 1e-4 && magnitude < 1e15);
    const auto format = plain ? std::chars_format::fixed : std::chars_format::general;
    // A value that came from a float prints as that float's shortest form (0.1, not 0.100000001).
    const float f = float(v);
    const auto result = std::isfinite(f) && double(f) == v ? std::to_chars(buffer, buffer + sizeof buffer, f, format)
                                                           : std::to_chars(buffer, buffer + sizeof buffer, v, format);
    return std::string(buffer, result.ptr);
}

std::string FieldRange::Explain(double found) const
{
    std::string bounds;
    // An infinite bound means that side is open and is left out of the message. Positive(5) given
    // 0 reads "must be between 0 and 5 (above 0), found 0".
    const bool low = std::isfinite(min), high = std::isfinite(max);
    if (low && high)
        bounds = "between " + FormatRangeNumber(min) + " and " + FormatRangeNumber(max);
    else if (low)
        bounds = "at least " + FormatRangeNumber(min);
    else if (high)
        bounds = "at most " + FormatRangeNumber(max);
    else
        bounds = "a finite number";
    if (!zeroAllowed) bounds += (min == 0.0 ? " (above 0)" : ", not 0");
    return "must be " + bounds + ", found " + FormatRangeNumber(found);
}

std::string FieldRange::ExplainCount(size_t found) const
{
    return "has " + std::to_string(found) + " elements, at most " + std::to_string(maxCount) + " are allowed";
}

} // namespace engine

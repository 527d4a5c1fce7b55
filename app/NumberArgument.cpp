#include "app/NumberArgument.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vyr::app {

std::string FormatNumber(double value)
{
    char buffer[64];
    if (value != std::floor(value) || std::fabs(value) >= 1e15) {
        std::snprintf(buffer, sizeof buffer, "%g", value);
        return buffer;
    }
    std::snprintf(buffer, sizeof buffer, "%.0f", std::fabs(value));
    const std::string digits = buffer;
    std::string grouped = value < 0.0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

std::string ParseNumber(const std::string& flag, const std::string& text, const NumberRange& range, double& out)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(begin, &end);
    if (text.empty() || end == begin || *end != '\0' || !std::isfinite(value) || errno == ERANGE)
        return flag + ": not a number (got \"" + text + "\")";
    if (range.whole && value != std::floor(value))
        return flag + ": not a whole number" + (range.lo >= 0.0 ? " ≥ 0" : "") + " (got " + text + ")";
    if (value < range.lo || value > range.hi) {
        std::string unit = range.unit[0] ? std::string(" ") + range.unit : "";
        return flag + " must be between " + FormatNumber(range.lo) + " and " + FormatNumber(range.hi) + unit +
               ", got " + text;
    }
    out = value;
    return "";
}

std::string ParseSeed(const std::string& flag, const std::string& text, uint64_t& out)
{
    bool digits = !text.empty();
    for (char c : text) digits &= c >= '0' && c <= '9';
    errno = 0;
    const unsigned long long value = digits ? std::strtoull(text.c_str(), nullptr, 10) : 0;
    if (!digits || errno == ERANGE) return flag + ": not a whole number ≥ 0 (got \"" + text + "\")";
    out = uint64_t(value);
    return "";
}

} // namespace vyr::app

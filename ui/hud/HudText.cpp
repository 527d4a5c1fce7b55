/*
 * Appends formatted numbers to a string the caller owns, so nothing here clears it. AppendRounded
 * and AppendPlace both end up in AppendInt.
 */
#include "ui/hud/HudText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vyr::hud {

void AppendRounded(std::string& out, double value)
{
    // The magnitude limit also keeps llround within long long, whose range ends near 9.2e18.
    if (!std::isfinite(value) || std::abs(value) > 1e15) {
        out += "--";
        return;
    }
    AppendInt(out, std::llround(value));
}

void AppendFixed(std::string& out, double value, int decimals)
{
    if (!std::isfinite(value) || std::abs(value) > 1e15) {
        out += "--";
        return;
    }
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(decimals, 0, 6), value);
    // "-0.0" for a small negative value reads oddly on a display.
    if (buffer[0] == '-' && std::strtod(buffer, nullptr) == 0.0) {
        // For example, -0.04 with one decimal prints "-0.0", which parses as zero, so the text is
        // taken from its second character.
        out += buffer + 1;
        return;
    }
    out += buffer;
}

void AppendInt(std::string& out, long long value)
{
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%lld", value);
    out += buffer;
}

void AppendPlace(std::string& out, int squadronId, int place, const char* squadron, const char* leader, const char* wing)
{
    out += squadron;
    // Widened before the addition, so the largest int cannot overflow.
    AppendInt(out, (long long)squadronId + 1);
    if (place == 0) {
        out += leader;
        return;
    }
    out += wing;
    AppendInt(out, place);
}

} // namespace vyr::hud

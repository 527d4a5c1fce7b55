/*
 * Formats a float for an editable field and parses one back, leaving `out` untouched on refusal.
 */
#include "ui/hud/NumberField.h"

#include "engine/widgets/TextField.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vyr {

std::string FixedText(float v, int decimals)
{
    char text[32];
    // + 0 turns a negative zero into a plain one.
    std::snprintf(text, sizeof text, "%.*f", decimals, double(v) + 0.0);
    return text;
}

bool ReadNumberField(const engine::TextField* field, float limit, float& out)
{
    if (!field) return false;
    const std::string& text = field->Value();
    if (text.empty()) return false;
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    // strtof stops at the first character it cannot use, so "12a" is refused. It also accepts
    // "inf" and "nan", hence the finite test.
    if (!end || *end != '\0' || !std::isfinite(v) || std::fabs(v) > limit) return false;
    out = v;
    return true;
}

} // namespace vyr

#pragma once
// Number formatting shared by the display's text blocks: whole numbers and fixed
// decimals appended to a reused string; a value that is not finite (broken air data,
// a NaN from a device) reads "--" instead of a number.

#include <string>

namespace vyr::hud {

/// The value rounded to a whole number (halves away from zero).
void AppendRounded(std::string& out, double value);
/// The value with `decimals` digits after the point (0…6).
void AppendFixed(std::string& out, double value, int decimals);
/// The integer.
void AppendInt(std::string& out, long long value);
/// A place in a squadron as the player counts it: `squadron` + (squadronId + 1), then
/// `leader` for place 0, else `wing` + place (the first wingman is wing 1).
void AppendPlace(std::string& out, int squadronId, int place, const char* squadron, const char* leader, const char* wing);

} // namespace vyr::hud

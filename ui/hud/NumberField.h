#pragma once
// The numbers typed into the cameras editor's and the photo mode's text fields:
// shown with a fixed number of decimals, and read back only when the whole field is
// a finite number within its limit (anything else leaves the value as it was).

#include <string>

namespace engine {
class TextField;
}

namespace vyr {

/// `v` with `decimals` decimals; never "-0.00".
std::string FixedText(float v, int decimals);
/// True, with `out` set, when `field` holds a finite number of magnitude at most `limit`.
bool ReadNumberField(const engine::TextField* field, float limit, float& out);

} // namespace vyr

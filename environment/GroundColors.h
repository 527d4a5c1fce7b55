#pragma once
// The colour of the ground at a height sample, from its land-use class, height and
// slope: the patchwork of fields, woods, towns, beaches, chalk cliffs and downs as
// seen from the air, browner and barer in winter. Steep faces show rock or chalk
// whatever covers them; RGB 0…1, alpha 1.

#include "engine/math/Types.h"

#include <cstdint>

namespace vyr::environment {

/// `variation` 0…1 (noise) shifts the shade within a class.
engine::Vector4 GroundColor(uint8_t landUse, float height, float normalUp, float variation, bool winter);

} // namespace vyr::environment

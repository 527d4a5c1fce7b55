#pragma once
// Smooth two-dimensional gradient noise with values in about 0…1 (0.5 on average),
// varying over one unit: the artificial pilots' slow drifts (aim lead, bursts). Pure
// function of its inputs: no state, no random draws.

namespace vyr {

float PerlinNoise(float x, float y);

} // namespace vyr

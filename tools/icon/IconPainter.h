#pragma once
// The game's icon, painted in code: a fighter in plan view climbing across a round
// patch of sky, with roundels on its wings. Every size is painted from the same
// shapes (no scaling of a finished picture), with 4 × 4 samples per pixel for smooth
// edges; outside the sky disc the picture is transparent.

#include "engine/render/Bitmap.h"

namespace vyr::tools {

/// The icon at size × size pixels (size ≥ 1); the same picture for the same size.
engine::Bitmap PaintIcon(int size);

} // namespace vyr::tools

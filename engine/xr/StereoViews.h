#pragma once
// StereoViews: the two eyes of a head pose, and where each is drawn. A real headset
// gives its own views; the simulated one draws the left eye in the window's left half
// and the right eye in its right half (side by side, uncrossed).

#include "engine/xr/XrDevice.h"

#include <array>

namespace engine {

struct StereoViews {
    struct View {
        XrPose eye;     ///< the eye in tracking space
        int x = 0;      ///< pixels from the window's left edge
        int width = 1;  ///< pixels
        int height = 1; ///< pixels
    };
    std::array<View, 2> views; ///< left, right

    /// Eyes `eyeDistance` m apart across the head's right axis; a window of
    /// width × height pixels split into two halves (at least 1 pixel each).
    static StereoViews SideBySide(const XrPose& head, float eyeDistance, int width, int height);
};

} // namespace engine

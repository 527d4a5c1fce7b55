#include "engine/xr/StereoViews.h"

#include <algorithm>

namespace engine {

StereoViews StereoViews::SideBySide(const XrPose& head, float eyeDistance, int width, int height)
{
    StereoViews s;
    const Vector3 right = head.rotation * Vector3(1.0f, 0.0f, 0.0f);
    const int half = std::max(1, width / 2);
    for (int i = 0; i < 2; ++i) {
        View& v = s.views[size_t(i)];
        v.eye.rotation = head.rotation;
        v.eye.position = head.position + right * (i == 0 ? -0.5f : 0.5f) * eyeDistance;
        v.x = i == 0 ? 0 : half;
        v.width = i == 0 ? half : std::max(1, width - half);
        v.height = std::max(1, height);
    }
    return s;
}

} // namespace engine

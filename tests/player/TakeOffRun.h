#pragma once
// The take-off run the interface tests fly (the touch screen, the VR stick): full
// throttle set already, the stick pulled for 1.5 s from 200 km/h (or once the aircraft
// flies itself off, 5 m up), then let go, until 100 m up (2 minutes at most).

#include "aircraft/VyrAircraft.h"
#include "core/ObjectData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace vyrtest {

struct TakeOffRun {
    float pulledAt = -1.0f;  ///< s from the start of the run
    float climbedAt = -1.0f; ///< s: 100 m up; −1 never
    float maxBank = 0.0f;    ///< degrees
};

/// `pull(on)` is called before each frame with whether the stick is to be pulled back;
/// `frame()` runs one frame. Prints the outcome under `label`.
inline TakeOffRun FlyTakeOff(vyr::VyrAircraft& a, const std::function<void(bool)>& pull,
                             const std::function<void()>& frame, const char* label)
{
    TakeOffRun r;
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 60 * 120 && r.climbedAt < 0.0f && !a.destroyed; ++i) {
        const float t = float(i) * dt;
        if (r.pulledAt < 0.0f && (a.data->ias.Get() >= 200.0f / 3.6f || a.data->relativeAltitude.Get() > 5.0f))
            r.pulledAt = t;
        pull(r.pulledAt >= 0.0f && t < r.pulledAt + 1.5f);
        frame();
        r.maxBank = std::max(r.maxBank, std::fabs(a.data->bankAngle.Get()));
        if (a.data->relativeAltitude.Get() > 100.0f) r.climbedAt = t;
    }
    std::printf("%s: pulled at %.1f s, 100 m at %.1f s, widest bank %.1f deg\n", label, double(r.pulledAt),
                double(r.climbedAt), double(r.maxBank));
    return r;
}

} // namespace vyrtest

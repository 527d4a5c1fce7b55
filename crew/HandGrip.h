#pragma once
// HandGrip: a named place in the cockpit where a hand holds on (stick, throttle,
// gun handle, magazine), or a free VR hand. Its transform is the hand's target; the
// four finger poses (0 open … 1 closed) say how the hand closes there — set by the
// cockpit controls and, for a free VR hand, by the controller's readings.

#include "engine/scene/Component.h"

#include <algorithm>
#include <cmath>

namespace engine {
class FieldList;
}

namespace vyr {

class HandGrip : public engine::Component {
public:
    float grip = 0.0f;      ///< the three lower fingers
    float trigger = 0.0f;   ///< the index finger
    float thumbDown = 0.0f; ///< the thumb pressed down
    float thumbIn = 0.0f;   ///< the thumb across the palm

    void SetGrip(float gr) { grip = Pose(gr); }
    void SetTrigger(float tr) { trigger = Pose(tr); }
    void SetThumbDown(float tDown) { thumbDown = Pose(tDown); }
    void SetThumbIn(float tIn) { thumbIn = Pose(tIn); }

    /// No template fields yet.
    static void DeclareFields(engine::FieldList&) {}

private:
    /// A pose within 0…1; a broken reading opens the finger.
    static float Pose(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
};

} // namespace vyr

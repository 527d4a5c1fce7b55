#pragma once
// HandGrip: a named place in the cockpit where a hand holds on (stick, throttle,
// gun handle, magazine, bolt), or a free VR hand. The hand's target is the grip's
// transform moved by the offset for that hand (right or left: one grip can take both
// hands, as a flexible gun's pistol grip and fore grip do), turned by the grip's own
// axes or, with `fixedRotation`, by the axes of the object it is on (a throttle lever
// that swings while the hand stays level). The four finger poses (0 open … 1 closed)
// say how the hand closes there — set by the cockpit controls and, for a free VR
// hand, by the controller's readings.
//
// Frames: the offsets and hints are in the grip's (or the root's) axes, metres and
// Euler degrees; Target and Hint answer in world space.

#include "engine/math/Types.h"
#include "engine/scene/Component.h"

#include <algorithm>
#include <cmath>

namespace engine {
class FieldList;
}

namespace vyr {

class HandGrip : public engine::Component {
public:
    /// Where a hand goes, world space.
    struct Pose {
        engine::Vector3 position{0.0f};
        engine::Quaternion rotation{engine::kIdentityRotation};
    };

    // Template settings.
    engine::Vector3 rightPosOffset{0.0f};   ///< m: the right hand's place from the grip
    engine::Vector3 rightEulerOffset{0.0f}; ///< degrees: the right hand's turn from the grip's axes
    engine::Vector3 leftPosOffset{0.0f};
    engine::Vector3 leftEulerOffset{0.0f};
    engine::Vector3 rightHintPos{0.5f, -0.5f, -0.3f};  ///< m: where the right elbow points, from the grip
    engine::Vector3 leftHintPos{-0.5f, -0.5f, -0.3f};
    bool fixedRotation = false; ///< the offsets turn with the root object, not with the grip

    // Finger poses, 0…1.
    float grip = 0.0f;      ///< the three lower fingers
    float trigger = 0.0f;   ///< the index finger
    float thumbDown = 0.0f; ///< the thumb pressed down
    float thumbIn = 0.0f;   ///< the thumb across the palm

    void SetGrip(float gr) { grip = Pose01(gr); }
    void SetTrigger(float tr) { trigger = Pose01(tr); }
    void SetThumbDown(float tDown) { thumbDown = Pose01(tDown); }
    void SetThumbIn(float tIn) { thumbIn = Pose01(tIn); }

    /// The world place and rotation of the right (or left) hand on this grip.
    Pose Target(bool right) const;
    /// The world point the right (or left) elbow bends towards.
    engine::Vector3 Hint(bool right) const;

    /// Template fields: the four offsets, the two hints, fixedRotation and the finger poses.
    static void DeclareFields(engine::FieldList& f);

private:
    /// The rotation the offsets are taken in: the grip's, or its root's with fixedRotation.
    engine::Quaternion Axes() const;
    /// A pose within 0…1; a broken reading opens the finger.
    static float Pose01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
};

} // namespace vyr

#pragma once
// XrDevice: a VR headset with two hand controllers, as the game reads it. Two back
// ends: OpenXrRuntime (a real headset through the OpenXR loader) and SimulatedHeadset
// (scripted poses, or the mouse and keyboard, drawn side by side in a window), so that
// everything above this interface runs the same with or without a headset.
//
// Frames: poses are in the tracking space, the rig's own frame (the engine's: x right,
// y up, z forward, metres), the head's origin at the seat's eye point when the user
// sat straight at recentring. Values: grip and trigger 0…1, the thumbstick −1…1.
// Main thread only.

#include "engine/math/Types.h"

#include <array>

namespace engine {

struct XrPose {
    Vector3 position{0.0f};                  ///< m, tracking space
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

enum class XrHand { Left = 0, Right = 1 };

/// One hand controller: what the "XR Actions" hand maps read.
struct XrHandState {
    XrPose pose;
    bool tracked = false;
    float grip = 0.0f;             ///< "Grip Value", 0…1
    float trigger = 0.0f;          ///< "Trigger Value", 0…1
    bool triggerTouched = false;
    Vector2 stick{0.0f};           ///< "Stick", −1…1 each
    bool stickTouched = false;
    bool buttonIn = false;         ///< primary button ("Button In")
    bool buttonOut = false;        ///< secondary button ("Button Out")
    bool menu = false;

    bool GripPressed() const { return grip > 0.5f; }
    bool TriggerPressed() const { return trigger > 0.5f; }
};

struct XrFrame {
    XrPose head;
    std::array<XrHandState, 2> hands; ///< indexed by XrHand
    const XrHandState& Hand(XrHand h) const { return hands[size_t(h)]; }
    XrHandState& Hand(XrHand h) { return hands[size_t(h)]; }
};

class XrDevice {
public:
    virtual ~XrDevice() = default;
    /// "OpenXR: <runtime name>" or "simulated headset".
    virtual const char* Name() const = 0;
    /// Reads this frame's poses and controls; false when the session has ended (the
    /// user quit from the headset's menu).
    virtual bool Update(float dt) = 0;
    virtual const XrFrame& Frame() const = 0;
    /// Haptics: amplitude 0…1 for `seconds` on one hand.
    virtual void Vibrate(XrHand hand, float amplitude, float seconds) = 0;
    /// Metres between the eyes.
    virtual float EyeDistance() const { return 0.064f; }
};

} // namespace engine

#pragma once
// OnScreenThrottle: a vertical scrollbar for the throttle. Below noBoostMax the bar is
// the throttle (full throttle at noBoostMax); only the very top (1) is boost: a bar let
// go between them snaps back to noBoostMax. It writes clamp(bar / noBoostMax, 0, 1).
// OnScreenThrottleBoost writes 1 while its throttle is at the top, else 0.

#include "engine/touch/OnScreenControl.h"

namespace engine {

class OnScreenThrottle : public OnScreenControl {
public:
    float noBoostMax = 0.8f; ///< 0…1
    float scrollbar = 0.0f;  ///< the bar, 0…1
    bool boosting = false;

    void PointerDown(const Vector2& p) override { pressed_ = true, Drag(p); }
    void Drag(const Vector2& p) override;
    void PointerUp(const Vector2&) override { pressed_ = false; }
    /// Snap, boost and write (after the frame's drags).
    void LateFrame() override;
    void Draw(const Painter& painter) const override;
};

class OnScreenThrottleBoost : public OnScreenControl {
public:
    const OnScreenThrottle* throttle = nullptr;
    void LateFrame() override { Write(throttle && throttle->boosting ? 1.0f : 0.0f); }
    void Draw(const Painter&) const override {}
};

} // namespace engine

#pragma once
// OnScreenDragger: a pad that turns finger motion into a per-frame motion, as a mouse's
// delta (the camera look): each drag writes (pointer − previous pointer) × coefficient,
// and once the frame's actions have read it the motion goes back to (0, 0), so a finger
// resting on the pad stops the look (a value left standing would turn the camera for
// ever); release writes (0, 0).

#include "engine/touch/OnScreenControl.h"

namespace engine {

class OnScreenDragger : public OnScreenControl {
public:
    float coefficient = 1.0f;
    Vector2 previousPos{0.0f};

    void PointerDown(const Vector2& p) override;
    void Drag(const Vector2& p) override;
    void PointerUp(const Vector2& p) override;
    void LateFrame() override;
    void Draw(const Painter& painter) const override;

private:
    bool written_ = false;  // a drag wrote this frame
};

} // namespace engine

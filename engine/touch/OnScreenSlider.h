#pragma once
// OnScreenSlider: a knob that slides along one axis (up and down when `vertical`, else
// sideways) by up to m_MovementRange pixels each way from its rest place, writing its
// offset as −1…1; with `reset` it springs back (and writes 0) when let go.
// OnScreenStick: the same in both axes (a thumb stick), the knob kept within a circle of
// m_MovementRange, writing a 2-vector.

#include "engine/touch/OnScreenControl.h"

namespace engine {

class OnScreenSlider : public OnScreenControl {
public:
    float m_MovementRange = 50.0f; ///< pixels each way
    bool vertical = false;
    bool reset = true;
    float startValue = 0.0f;       ///< −1…1: where the knob starts
    Vector2 m_StartPos{0.0f};      ///< the knob's rest place, pixels
    Vector2 knob{0.0f};            ///< where the knob is, pixels

    /// The rest place is the middle of the rect; the knob starts at startValue.
    void Layout(const Vector2& screen) override;
    void PointerDown(const Vector2& p) override { pressed_ = true, Drag(p); }
    void Drag(const Vector2& p) override;
    void PointerUp(const Vector2& p) override;
    void Draw(const Painter& painter) const override;

private:
    Vector2 Axis() const { return vertical ? Vector2(0.0f, 1.0f) : Vector2(1.0f, 0.0f); }
    bool placed_ = false;
};

class OnScreenStick : public OnScreenControl {
public:
    float m_MovementRange = 80.0f; ///< pixels: the knob's circle
    bool rangeFromRect = false;    ///< the circle fills the rect (set at each layout)
    Vector2 m_StartPos{0.0f};
    Vector2 knob{0.0f};

    void Layout(const Vector2& screen) override;
    void PointerDown(const Vector2& p) override { pressed_ = true, Drag(p); }
    void Drag(const Vector2& p) override;
    void PointerUp(const Vector2& p) override;
    void Draw(const Painter& painter) const override;
};

} // namespace engine

#pragma once
// The touch screen's buttons, each writing 0 or 1:
//   OnScreenButton     1 while pressed (the guns button, engines, gear)
//   OnScreenGunTrigger 1 while pressed, only while its toggle is on
//   OnScreenDoubleTap  1 on a press that comes within minTapInterval of the one before

#include "engine/touch/OnScreenControl.h"

#include <string>

namespace engine {

class OnScreenButton : public OnScreenControl {
public:
    std::string label;
    void PointerDown(const Vector2&) override;
    void PointerUp(const Vector2&) override;
    void Draw(const Painter& painter) const override;
};

class OnScreenGunTrigger : public OnScreenButton {
public:
    bool toggle = true; ///< the switch that arms the button
    void PointerDown(const Vector2& p) override;
};

class OnScreenDoubleTap : public OnScreenButton {
public:
    static constexpr float minTapInterval = 0.27f; ///< s
    float lastTap = 0.0f; ///< s left in the double-tap window
    void PointerDown(const Vector2& p) override;
    void Frame(float dt) override;
};

} // namespace engine

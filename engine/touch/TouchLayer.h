#pragma once
// TouchLayer: the touch screen's controls and the pointers working them. SDL's finger
// events (several at once), and on a desktop the left mouse button, press, drag and
// lift the controls; a press captures the control under it (the topmost: the last
// added) until it is lifted, so a thumb sliding off the stick still steers. Mouse events
// that SDL makes up from touches are ignored (they would press twice).
//
// Each frame, after the input service's update has read the values, Update() runs the
// controls' frame work and the tilt (when the device has an accelerometer and tilt is
// on): motions written by drags then go back to rest, and values settled after the
// frame's drags (the throttle's snap) are read in the next frame. The layer owns its
// controls; TouchOverlay draws them.

#include "engine/touch/OnScreenControl.h"
#include "engine/touch/TiltInput.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

union SDL_Event;

namespace engine {

class InputDevices;
class Painter;

class TouchLayer {
public:
    static constexpr int kMousePointer = -1;

    /// Adds a control (laid out on the current screen); the layer owns it.
    template <typename T>
    T* Add(std::unique_ptr<T> control)
    {
        T* raw = control.get();
        raw->Layout(screen_);
        controls_.push_back(std::move(control));
        return raw;
    }
    const std::vector<std::unique_ptr<OnScreenControl>>& Controls() const { return controls_; }

    /// Screen size in pixels; lays every control out again.
    void SetScreenSize(const Vector2& size);
    Vector2 ScreenSize() const { return screen_; }

    /// Finger events, and mouse events when `mouse` is on; others are ignored.
    void HandleEvent(const SDL_Event& event);
    /// Pointer events in screen pixels (y up): what HandleEvent turns events into.
    void PointerDown(int64_t pointer, const Vector2& p);
    void PointerMove(int64_t pointer, const Vector2& p);
    void PointerUp(int64_t pointer, const Vector2& p);

    /// Each frame: the controls' frame work, then the tilt from `devices`' accelerometer.
    void Update(float dt, const InputDevices* devices);
    void Draw(const Painter& painter) const;

    bool mouse = true;              ///< the left mouse button is a finger (desktops)
    TiltInput* tilt = nullptr;      ///< the tilt control, when one was added and tilt is on

private:
    struct Capture {
        int64_t pointer = 0;
        OnScreenControl* control = nullptr;
    };
    Capture* Find(int64_t pointer);

    std::vector<std::unique_ptr<OnScreenControl>> controls_;
    std::array<Capture, 10> captures_{};
    Vector2 screen_{1.0f, 1.0f};
    bool mouseDown_ = false;
};

} // namespace engine

#pragma once
// OnScreenControl: a widget of the touch screen that writes one value into one control
// of the virtual input device (VirtualInputDevice), so that the input actions read it
// as they read a gamepad: a stick writing "<Gamepad>/rightStick" steers through the
// Pitch and Roll bindings unchanged. A value written stays until the next write.
//
// Controls are laid out in fractions of the screen (`area`, 0…1 from the bottom left)
// and receive pointer events in screen pixels (y up) from the TouchLayer: a press
// inside the control captures that pointer until it is lifted.

#include "engine/input/InputControlPath.h"
#include "engine/math/Types.h"
#include "engine/widgets/ScreenRect.h"

#include <optional>
#include <string>

namespace engine {

class Painter;
class VirtualInputDevice;

class OnScreenControl {
public:
    virtual ~OnScreenControl() = default;

    std::string m_ControlPath; ///< the control it writes ("<Gamepad>/rightStick")
    Rect area;                 ///< fractions of the screen, y up
    Rect rect;                 ///< pixels, y up: `area` on the current screen

    /// Parses the control path and keeps the device; false with `error` when the path
    /// names no writable control (the control then writes nothing).
    bool Bind(VirtualInputDevice& device, std::string& error);
    /// `area` on a screen of width × height pixels; controls with a rest place keep it.
    virtual void Layout(const Vector2& screen);

    virtual void PointerDown(const Vector2& /*p*/) {}
    virtual void Drag(const Vector2& /*p*/) {}
    virtual void PointerUp(const Vector2& /*p*/) {}
    /// Each frame: `dt` unscaled seconds; `touching` whether any pointer is down.
    virtual void Frame(float /*dt*/) {}
    /// After the frame's other updates.
    virtual void LateFrame() {}
    virtual void Draw(const Painter& painter) const = 0;

    bool Pressed() const { return pressed_; }

protected:
    void Write(float value);
    void Write(const Vector2& value);

    bool pressed_ = false;

private:
    VirtualInputDevice* device_ = nullptr;
    std::optional<InputControlPath> control_;
};

} // namespace engine

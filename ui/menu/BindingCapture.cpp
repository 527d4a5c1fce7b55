/*
 * Finds the control that changed by comparing two passes over the same list of inputs. Begin
 * stores the start value of each watched control in rest_; Poll later walks the controls again and
 * pairs each value with its start value by position. Both passes go through Scan, whose visiting
 * order is therefore what ties them together. The first control in that order to pass the test for
 * the wanted kind becomes the result and ends the capture, after which Poll returns nothing until
 * Begin runs again.
 */
#include "ui/menu/BindingCapture.h"

#include "engine/input/InputControlPath.h"
#include "engine/input/InputDeviceState.h"
#include "engine/input/VirtualInputDevice.h"

#include <SDL_scancode.h>

#include <cmath>

namespace vyr::menu {

namespace {

using Path = engine::InputControlPath;
using GC = Path::GamepadControl;

// The path carries no device number, so the same button on two pads, or on a real and a virtual
// device, gives the same path.
Path Make(Path::Layout layout, int control, Path::Component component = Path::Component::Whole)
{
    Path p;
    p.layout = layout;
    p.control = uint16_t(control);
    p.component = component;
    return p;
}

constexpr GC kPadButtons[] = {GC::ButtonSouth,    GC::ButtonEast,      GC::ButtonWest,      GC::ButtonNorth,
                              GC::LeftShoulder,   GC::RightShoulder,   GC::LeftStickPress,  GC::RightStickPress,
                              GC::Start,          GC::Select};

template <class Visit>
void ScanKeyboard(const engine::KeyboardState& k, Visit& visit)
{
    // Starts at 1 because scancode 0 is SDL_SCANCODE_UNKNOWN, which is no key.
    for (int code = 1; code < Path::kKeyCount; ++code)
        visit(Make(Path::Layout::Keyboard, code), k.keys[size_t(code)].Read(), false);
}

template <class Visit>
void ScanGamepad(const engine::GamepadState& g, Visit& visit)
{
    for (GC c : kPadButtons) visit(Make(Path::Layout::Gamepad, int(c)), g.buttons[size_t(c)].Read(), false);
    visit(Make(Path::Layout::Gamepad, int(GC::Dpad), Path::Component::Up), g.dpadUp.Read(), false);
    visit(Make(Path::Layout::Gamepad, int(GC::Dpad), Path::Component::Down), g.dpadDown.Read(), false);
    visit(Make(Path::Layout::Gamepad, int(GC::Dpad), Path::Component::Left), g.dpadLeft.Read(), false);
    visit(Make(Path::Layout::Gamepad, int(GC::Dpad), Path::Component::Right), g.dpadRight.Read(), false);
    // Triggers are passed as axes with the Whole component, which lets Poll accept them for a
    // button too; the stick axes below carry X or Y and are refused there.
    visit(Make(Path::Layout::Gamepad, int(GC::LeftTrigger)), g.leftTrigger, true);
    visit(Make(Path::Layout::Gamepad, int(GC::RightTrigger)), g.rightTrigger, true);
    visit(Make(Path::Layout::Gamepad, int(GC::LeftStick), Path::Component::X), g.leftStick.x, true);
    visit(Make(Path::Layout::Gamepad, int(GC::LeftStick), Path::Component::Y), g.leftStick.y, true);
    visit(Make(Path::Layout::Gamepad, int(GC::RightStick), Path::Component::X), g.rightStick.x, true);
    visit(Make(Path::Layout::Gamepad, int(GC::RightStick), Path::Component::Y), g.rightStick.y, true);
}

template <class Visit>
void ScanJoystick(const engine::JoystickState& j, Visit& visit)
{
    for (int b = 0; b < Path::kJoystickButtonCount; ++b)
        visit(Make(Path::Layout::Joystick, Path::kJoystickButton + b), j.buttons[size_t(b)].Read(), false);
    visit(Make(Path::Layout::Joystick, Path::kJoystickHat, Path::Component::Up), j.hat.y > 0.5f ? 1.0f : 0.0f, false);
    visit(Make(Path::Layout::Joystick, Path::kJoystickHat, Path::Component::Down), j.hat.y < -0.5f ? 1.0f : 0.0f, false);
    visit(Make(Path::Layout::Joystick, Path::kJoystickHat, Path::Component::Left), j.hat.x < -0.5f ? 1.0f : 0.0f, false);
    visit(Make(Path::Layout::Joystick, Path::kJoystickHat, Path::Component::Right), j.hat.x > 0.5f ? 1.0f : 0.0f, false);
    for (int a = 0; a < Path::kJoystickAxisCount; ++a)
        visit(Make(Path::Layout::Joystick, Path::kJoystickAxis + a), j.axes[size_t(a)], true);
}

// The whole stick a moved axis belongs to, for a binding that takes a 2-D value.
std::optional<Path> StickOf(const Path& axis)
{
    if (axis.layout == Path::Layout::Gamepad && (axis.control == uint16_t(GC::LeftStick) || axis.control == uint16_t(GC::RightStick)))
        return Make(Path::Layout::Gamepad, axis.control);
    // Only the first two axes form the stick; a move of a later axis gives nothing, so a 2-D
    // capture goes on listening.
    if (axis.layout == Path::Layout::Joystick && (axis.control == Path::kJoystickAxis || axis.control == Path::kJoystickAxis + 1))
        return Make(Path::Layout::Joystick, Path::kJoystickStick);
    return std::nullopt;
}

} // namespace

template <class Visit>
void BindingCapture::Scan(const engine::InputDevices& devices, Visit&& visit)
{
    ScanKeyboard(devices.keyboard, visit);
    ScanKeyboard(devices.Virtual().keyboard, visit);
    for (int b = 0; b < Path::kMouseButtonCount; ++b) {
        visit(Make(Path::Layout::Mouse, b), devices.mouse.buttons[size_t(b)].Read(), false);
        visit(Make(Path::Layout::Mouse, b), devices.Virtual().mouse.buttons[size_t(b)].Read(), false);
    }
    for (const auto& pad : devices.Gamepads()) ScanGamepad(pad.state, visit);
    ScanGamepad(devices.Virtual().gamepad, visit);
    for (const auto& stick : devices.Joysticks()) ScanJoystick(stick.state, visit);
    ScanJoystick(devices.Virtual().joystick, visit);
}

void BindingCapture::Begin(const engine::InputDevices& devices, Wants wants)
{
    wants_ = wants;
    active_ = true;
    skip_ = 1;
    rest_.clear();
    // A non-finite value is stored as 0 rather than left out, since a gap would shift the start
    // value of each control after it.
    Scan(devices, [&](const Path&, float value, bool) { rest_.push_back(std::isfinite(value) ? value : 0.0f); });
}

std::optional<BindingCapture::Result> BindingCapture::Poll(const engine::InputDevices& devices)
{
    if (!active_) return std::nullopt;
    if (skip_ > 0) {
        --skip_;
        return std::nullopt;
    }
    std::optional<Result> found;
    size_t i = 0;
    Scan(devices, [&](const Path& path, float value, bool isAxis) {
        const float rest = i < rest_.size() ? rest_[i] : 0.0f;
        // Advances before the early returns below: skipped controls have to be counted too, or the
        // ones after them would be compared with the wrong start values.
        ++i;
        if (found || !std::isfinite(value)) return;
        if (!isAxis) {
            // The start values are not updated during a capture, so a button held at the start
            // stays ignored even if it is released and pressed again.
            if (rest > 0.5f || value <= 0.5f) return; // held from the start, or not pressed
            // Tested before the wanted kind, so Escape cancels axis and stick captures as well and
            // cannot itself be captured.
            if (path.layout == Path::Layout::Keyboard && path.control == SDL_SCANCODE_ESCAPE) {
                found = Result{"", true};
                return;
            }
            if (wants_ == Wants::Button) {
                const std::string text = path.ToString();
                if (text.find('?') == std::string::npos) found = Result{text, false};
            }
            return;
        }
        // Measured from the start value, not from zero: a lever resting at -1 counts at -0.4
        // (moved 0.6), while a stick resting at 0.2 does not count at 0.6 (moved 0.4).
        if (std::abs(value - rest) <= 0.5f) return;
        if (wants_ == Wants::Vector) {
            if (const auto stick = StickOf(path)) found = Result{stick->ToString(), false};
        } else if (wants_ == Wants::Axis) {
            // A stick's own axes are read through the stick, with +y up as on every device.
            Path named = path;
            // The joystick's first axis becomes the stick's X and its second the stick's Y; later
            // axes belong to no stick and keep their own name.
            if (const auto stick = StickOf(path); stick && path.layout == Path::Layout::Joystick) {
                named = *stick;
                named.component = path.control == Path::kJoystickAxis ? Path::Component::X : Path::Component::Y;
            }
            found = Result{named.ToString(), false};
        } else if (path.component == Path::Component::Whole) {
            found = Result{path.ToString(), false}; // a trigger or lever pulled for a button
        }
    });
    if (found) active_ = false;
    return found;
}

} // namespace vyr::menu

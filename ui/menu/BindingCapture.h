#pragma once
// BindingCapture: listens for the control the player presses or moves while the
// controls page waits for a new binding, and names it as a control path. Keys and
// buttons count when pressed; axes (gamepad sticks and triggers, joystick axes) when
// moved more than half their travel from where they rested at the start, so that a
// throttle lever resting at one end is not taken for a move. What was held at the
// start, and the first update (the click that opened the capture), are ignored. Esc
// cancels. Real devices and the virtual device are both watched. A joystick's first
// two axes are named as its stick's x and y, which read +y up (pushed forward) as
// gamepad sticks do, so a captured stick flies the same way round as the keys.

#include "engine/input/InputDevices.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace vyr::menu {

class BindingCapture {
public:
    /// What the binding takes: a button (keys, buttons, trigger or hat directions), an
    /// axis (one stick axis, a trigger, a joystick axis) or a 2-D stick.
    enum class Wants { Button, Axis, Vector };

    struct Result {
        std::string path; ///< "" when cancelled
        bool cancelled = false;
    };

    void Begin(const engine::InputDevices& devices, Wants wants);
    /// The captured control once there is one (capturing stops), else nothing.
    std::optional<Result> Poll(const engine::InputDevices& devices);
    bool Active() const { return active_; }
    void Cancel() { active_ = false; }
    Wants Wanted() const { return wants_; }

private:
    struct Rest {
        std::vector<float> values; ///< every watched 1-D value at the start, in scan order
    };
    /// Calls visit(path, value, isAxis) for every watched control, in a fixed order.
    template <class Visit>
    static void Scan(const engine::InputDevices& devices, Visit&& visit);

    bool active_ = false;
    int skip_ = 0;
    Wants wants_ = Wants::Button;
    std::vector<float> rest_;
};

} // namespace vyr::menu

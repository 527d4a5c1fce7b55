#pragma once
// XrControllerWriter: a headset's hand controllers as the input actions read them. Each
// frame it writes both hands' grip, trigger, thumbstick and buttons into the virtual
// device's <XRController>{LeftHand} and {RightHand} controls, so that bindings such as
// "<XRController>{LeftHand}/menu" (the "XR Actions" set, the General map's seat keys)
// work with either back end. The paths are parsed once, at Bind.

#include "engine/input/InputControlPath.h"
#include "engine/xr/XrDevice.h"

#include <array>
#include <optional>

namespace engine {

class VirtualInputDevice;

class XrControllerWriter {
public:
    void Bind(VirtualInputDevice& device);
    void Write(const XrFrame& frame);
    bool Bound() const { return device_ != nullptr; }

private:
    enum Slot { Grip, GripPressed, Trigger, TriggerPressed, TriggerTouched, Stick, StickTouched, Primary, Secondary, Menu, Count };
    VirtualInputDevice* device_ = nullptr;
    std::array<std::array<std::optional<InputControlPath>, Count>, 2> paths_{};
};

} // namespace engine

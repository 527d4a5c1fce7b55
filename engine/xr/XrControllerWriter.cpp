/*
 * Turns an XrFrame into writes on a virtual input device. Bind parses the paths for two hands of
 * ten controls; Write sends each hand's values through them and does nothing until Bind has run.
 */
#include "engine/xr/XrControllerWriter.h"

#include "engine/input/VirtualInputDevice.h"

#include <string>

namespace engine {

void XrControllerWriter::Bind(VirtualInputDevice& device)
{
    device_ = &device;
    // The names stand in the order of Slot, because Write uses the enumerators as indices into the
    // same row.
    const char* names[Count] = {"grip", "gripPressed", "trigger", "triggerPressed", "triggerTouched",
                                "thumbstick", "thumbstickTouched", "primaryButton", "secondaryButton", "menu"};
    for (int h = 0; h < 2; ++h)
        for (int s = 0; s < Count; ++s) {
            std::string error;
            const std::string path = std::string("<XRController>{") + (h == 0 ? "LeftHand" : "RightHand") + "}/" + names[s];
            paths_[size_t(h)][size_t(s)] = VirtualInputDevice::FindControl(path, error);
        }
}

void XrControllerWriter::Write(const XrFrame& frame)
{
    if (!device_) return;
    for (int h = 0; h < 2; ++h) {
        const XrHandState& s = frame.hands[size_t(h)];
        auto& p = paths_[size_t(h)];
        auto put = [&](Slot slot, float v) {
            // An entry without a path is skipped, so the hand's other controls are still written.
            if (p[size_t(slot)]) device_->Write(*p[size_t(slot)], v);
        };
        put(Grip, s.grip);
        put(GripPressed, s.GripPressed() ? 1.0f : 0.0f);
        put(Trigger, s.trigger);
        put(TriggerPressed, s.TriggerPressed() ? 1.0f : 0.0f);
        put(TriggerTouched, s.triggerTouched ? 1.0f : 0.0f);
        // The stick is a Vector2, which the float parameter of put cannot carry.
        if (p[Stick]) device_->Write(*p[Stick], s.stick);
        put(StickTouched, s.stickTouched ? 1.0f : 0.0f);
        put(Primary, s.buttonIn ? 1.0f : 0.0f);
        put(Secondary, s.buttonOut ? 1.0f : 0.0f);
        put(Menu, s.menu ? 1.0f : 0.0f);
    }
}

} // namespace engine

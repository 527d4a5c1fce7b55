#include "engine/touch/OnScreenControl.h"

#include "engine/input/VirtualInputDevice.h"

namespace engine {

bool OnScreenControl::Bind(VirtualInputDevice& device, std::string& error)
{
    device_ = &device;
    control_ = VirtualInputDevice::FindControl(m_ControlPath, error);
    if (!control_) error = "on-screen control \"" + m_ControlPath + "\": " + error;
    return control_.has_value();
}

void OnScreenControl::Layout(const Vector2& screen)
{
    rect.min = area.min * screen;
    rect.max = area.max * screen;
}

void OnScreenControl::Write(float value)
{
    if (device_ && control_) device_->Write(*control_, value);
}

void OnScreenControl::Write(const Vector2& value)
{
    if (device_ && control_) device_->Write(*control_, value);
}

} // namespace engine

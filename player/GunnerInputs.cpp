#include "player/GunnerInputs.h"

#include "aircraft/GunnerSeat.h"

#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"

#include <cmath>

namespace vyr {

namespace {

struct Actions {
    const engine::InputAction* fire = nullptr;
    const engine::InputAction* specialAxis = nullptr;
    const engine::InputAction* hydraulics = nullptr;
};
Actions actions_;

float Read(const engine::InputAction* a)
{
    if (!a || !a->Enabled()) return 0.0f;
    const float v = a->ReadValue<float>();
    return std::isfinite(v) ? v : 0.0f; // a device's NaN reads as rest
}

GunnerSeat::PlayerInputs ReadInputs()
{
    return {Read(actions_.fire), Read(actions_.specialAxis), Read(actions_.hydraulics)};
}

} // namespace

void GunnerInputs::Bind(const engine::InputActionAsset& actions)
{
    actions_.fire = actions.FindAction("Gunner/Fire");
    actions_.specialAxis = actions.FindAction("Gunner/SpecialAxis");
    actions_.hydraulics = actions.FindAction("Gunner/Hydraulics");
    GunnerSeat::playerInputs = &ReadInputs;
}

void GunnerInputs::Unbind()
{
    actions_ = Actions{};
    GunnerSeat::playerInputs = nullptr;
}

} // namespace vyr

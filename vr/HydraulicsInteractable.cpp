#include "vr/HydraulicsInteractable.h"

#include "aircraft/VyrAircraft.h"
#include "flight/HydraulicSystem.h"

#include "engine/scene/ComponentRegistry.h"

#include <algorithm>
#include <cmath>

namespace vyr {

void HydraulicsInteractable::Setup()
{
    AnalogInteractable::Setup();
    if (!hydraulics && aircraft) {
        AircraftSystem* s = nullptr;
        switch (system) {
        case AircraftSystemKind::Gear: s = aircraft->gear; break;
        case AircraftSystemKind::Flaps: s = aircraft->flaps; break;
        case AircraftSystemKind::Canopy: s = aircraft->cannopy; break;
        case AircraftSystemKind::BombBay: s = aircraft->bombBay; break;
        case AircraftSystemKind::AirBrakes: s = aircraft->airBrakes; break;
        }
        hydraulics = dynamic_cast<HydraulicSystem*>(s);
    }
    if (type == HydraulicsInteractableType::Dual && opposite) {
        opposite->switchInput = switchInput;
        opposite->animationTime = animationTime;
    }
    if (type == HydraulicsInteractableType::Direction) switchInput = false;
}

void HydraulicsInteractable::VRInteraction(const engine::Vector3& gripPos, const engine::Quaternion& gripRot)
{
    AnalogInteractable::VRInteraction(gripPos, gripRot); // ends in Send(): SendToHydraulics
}

void HydraulicsInteractable::SendToHydraulics()
{
    if (type == HydraulicsInteractableType::Dual && opposite)
        opposite->input = std::clamp(opposite->input, 0.0f, 1.0f - input);
    // Three positions: halves round to even, as the valve's detents fall.
    if (type == HydraulicsInteractableType::Direction) input = std::nearbyint(input * 2.0f) / 2.0f;
    if (!hydraulics) return;
    switch (type) {
    case HydraulicsInteractableType::State: hydraulics->Set(input); break;
    case HydraulicsInteractableType::Direction:
        hydraulics->SetDirection(input < 0.5f ? -1.0f : (input > 0.5f ? 1.0f : 0.0f));
        break;
    case HydraulicsInteractableType::Dual: {
        const float other = opposite ? opposite->input : 0.0f;
        if (input > 0.5f && input > other) hydraulics->Set(1.0f);
        else if (other > 0.5f && other > input) hydraulics->Set(0.0f);
        else if (input < 0.5f && other < 0.5f) hydraulics->SetDirection(0.0f);
        break;
    }
    }
}

void HydraulicsInteractable::Update()
{
    CockpitInteractableUpdate();
    if (!hydraulics) {
        Animate(input);
        return;
    }
    if (type != HydraulicsInteractableType::Dual) {
        // The selector shows the commanded state, whoever commanded it.
        if (!Held()) input = hydraulics->stateInput;
        Animate(hydraulics->stateInput);
        return;
    }
    if (opposite && opposite->Held()) {
        input = std::clamp(input, 0.0f, 1.0f - opposite->input);
        SendToHydraulics();
    }
    // A lowering button stays in while the system moves and springs out once it is there.
    const bool moving = std::fabs(hydraulics->state - hydraulics->stateInput) > 1e-4f;
    Animate(Held() ? input : (moving && hydraulics->stateInput > 0.5f ? 1.0f : 0.0f));
}

void HydraulicsInteractable::DeclareFields(engine::FieldList& f)
{
    AnalogInteractable::DeclareFields(f);
    f.Add("hydraulics", &HydraulicsInteractable::hydraulics);
    f.Add("system", &HydraulicsInteractable::system, engine::FieldRange::Between(0, 4));
    f.Add("type", &HydraulicsInteractable::type, engine::FieldRange::Between(0, 2));
    f.Add("opposite", &HydraulicsInteractable::opposite);
}

} // namespace vyr

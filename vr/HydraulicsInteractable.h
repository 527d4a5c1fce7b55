#pragma once
// HydraulicsInteractable: the selector of a hydraulic system (gear, flaps, canopy, bomb
// bay). State: the lever's position is the commanded state. Direction: a three-position
// valve (0 retract, 0.5 hold, 1 lower). Dual: one of a pair of buttons (this one lowers,
// `opposite` raises) that cannot both be in. Not held, the selector shows the commanded
// state, whoever commanded it (a key, the artificial pilot).
//
// `hydraulics` is the template's system, or the aircraft's system named by `system`
// (0 gear, 1 flaps, 2 canopy, 3 bomb bay, 4 air brakes) when unset.

#include "vr/AnalogInteractable.h"

namespace vyr {

class HydraulicSystem;

class HydraulicsInteractable : public AnalogInteractable {
public:
    enum class HydraulicsInteractableType { State = 0, Direction = 1, Dual = 2 };
    enum class AircraftSystemKind { Gear = 0, Flaps = 1, Canopy = 2, BombBay = 3, AirBrakes = 4 };

    HydraulicSystem* hydraulics = nullptr;
    AircraftSystemKind system = AircraftSystemKind::Gear;
    HydraulicsInteractableType type = HydraulicsInteractableType::State;
    AnalogInteractable* opposite = nullptr;

    void VRInteraction(const engine::Vector3& gripPos, const engine::Quaternion& gripRot) override;
    void Update() override;
    /// The command of the selector's position to the system.
    void SendToHydraulics();

    /// Template fields: AnalogInteractable's, hydraulics, system, type, opposite.
    static void DeclareFields(engine::FieldList& f);

protected:
    void Setup() override;
    void Send() override { SendToHydraulics(); }
};

} // namespace vyr

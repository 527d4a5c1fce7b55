#pragma once
// Registers the VR rig and the cockpit controls for templates: AnalogInteractable,
// ButtonInteractable, HydraulicsInteractable, Stick, Throttle, BoltHandle,
// MagazineXRHandle, BailOutHandle, GimbalMount, Lever, Pedal. Call once before loading templates.

namespace vyr {

void RegisterVrComponents();

} // namespace vyr

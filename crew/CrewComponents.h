#pragma once
// Registers the crew's template component types: CrewMember, BasicSeat, CrewSeat,
// PilotSeat, Parachute, HandGrip, FootRest. Call once before loading templates.

namespace vyr {

void RegisterCrewComponents();

} // namespace vyr

#pragma once
// Start-up of the aircraft layer: registers its component classes under their
// template names ("VyrAircraft"). Call once before loading templates, after
// RegisterCoreComponents; calling it again changes nothing.

namespace vyr {

void RegisterAircraftComponents();

} // namespace vyr

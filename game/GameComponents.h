#pragma once
// Start-up of the game library: registers its component classes under their
// template names ("GameManager", "MapTool", "MapData", "Airfield"). Call once
// before loading templates; calling it again changes nothing.

namespace vyr {

void RegisterGameComponents();

} // namespace vyr

#include "ui/menu/MissionCreator.h"

#include "ui/menu/MenuLayout.h"

namespace vyr::menu {

void MissionCreator::Build(engine::SettingsStore&, const AircraftsList&, const MapData*)
{
    AddText(GetTransform(), "Mission creator", 60, 40, 800, 80, 56);
}

} // namespace vyr::menu

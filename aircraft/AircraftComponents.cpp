#include "aircraft/AircraftComponents.h"

#include "aircraft/BombardierSeat.h"
#include "aircraft/GunnerSeat.h"
#include "aircraft/VyrAircraft.h"
#include "engine/scene/ComponentRegistry.h"

namespace vyr {

void RegisterAircraftComponents()
{
    engine::ComponentRegistry& r = engine::ComponentRegistry::Instance();
    r.Register<VyrAircraft>("VyrAircraft");
    r.Register<BombardierSeat>("BombardierSeat");
    r.Register<GunnerSeat>("GunnerSeat");
}

} // namespace vyr

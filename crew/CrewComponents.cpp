#include "crew/CrewComponents.h"

#include "crew/BasicSeat.h"
#include "crew/CrewMember.h"
#include "crew/CrewSeat.h"
#include "crew/FootRest.h"
#include "crew/HandGrip.h"
#include "crew/Parachute.h"
#include "crew/PilotSeat.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"

namespace vyr {

void RegisterCrewComponents()
{
    engine::ComponentRegistry& r = engine::ComponentRegistry::Instance();
    r.Register<CrewMember>("CrewMember");
    r.Register<BasicSeat>("BasicSeat");
    r.Register<CrewSeat>("CrewSeat");
    r.Register<PilotSeat>("PilotSeat");
    r.Register<Parachute>("Parachute");
    r.Register<HandGrip>("HandGrip");
    r.Register<FootRest>("FootRest");
}

} // namespace vyr

#include "vr/VrComponents.h"

#include "vr/BailOutHandle.h"
#include "vr/BoltHandle.h"
#include "vr/ButtonInteractable.h"
#include "vr/Cockpit.h"
#include "vr/GimbalMount.h"
#include "vr/HydraulicsInteractable.h"
#include "vr/Lever.h"
#include "vr/MagazineXRHandle.h"
#include "vr/Stick.h"
#include "vr/Throttle.h"
#include "vr/VyrVrRig.h"

#include "engine/scene/ComponentRegistry.h"

namespace vyr {

void RegisterVrComponents()
{
    auto& r = engine::ComponentRegistry::Instance();
    if (r.Find("Stick")) return;
    r.Register<AnalogInteractable>("AnalogInteractable");
    r.Register<ButtonInteractable>("ButtonInteractable");
    r.Register<HydraulicsInteractable>("HydraulicsInteractable");
    r.Register<Stick>("Stick");
    r.Register<Throttle>("Throttle");
    r.Register<BoltHandle>("BoltHandle");
    r.Register<MagazineXRHandle>("MagazineXRHandle");
    r.Register<BailOutHandle>("BailOutHandle");
    r.Register<GimbalMount>("GimbalMount");
    r.Register<Lever>("Lever");
    r.Register<Pedal>("Pedal");
    r.Register<VyrVrRig>("VyrVrRig");
    r.Register<Cockpit>("Cockpit");
}

} // namespace vyr

#include "core/CoreComponents.h"

#include "core/AVM.h"
#include "core/FloatingOrigin.h"
#include "core/ObjectBubble.h"
#include "core/ObjectData.h"
#include "core/ObjectLOD.h"
#include "core/ObjectMass.h"
#include "core/ObjectMaterials.h"
#include "core/TimeManager.h"
#include "core/VyrComplex.h"
#include "core/VyrDebris.h"
#include "core/VyrLayers.h"
#include "core/VyrModule.h"
#include "core/VyrObject.h"
#include "core/VyrPart.h"
#include "core/VyrSimple.h"
#include "engine/scene/ComponentRegistry.h"

namespace vyr {

void RegisterCoreComponents()
{
    VyrLayers::Configure();

    engine::ComponentRegistry& r = engine::ComponentRegistry::Instance();
    r.Register<VyrObject>("VyrObject");
    r.Register<VyrComplex>("VyrComplex");
    r.Register<VyrDebris>("VyrDebris");
    r.Register<VyrSimple>("VyrSimple");
    r.Register<VyrPart>("VyrPart");
    r.Register<VyrModule>("VyrModule");
    r.Register<ObjectData>("ObjectData");
    r.Register<ObjectLOD>("ObjectLOD");
    r.Register<ObjectBubble>("ObjectBubble");
    r.Register<ObjectMaterials>("ObjectMaterials");
    r.Register<AVM>("AVM");
    r.Register<ObjectMass>("ObjectMass");
    r.Register<FloatingOrigin>("FloatingOrigin");
    r.Register<TimeManager>("TimeManager");
}

} // namespace vyr

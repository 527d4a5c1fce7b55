#include "game/GameComponents.h"

#include "game/Airfield.h"
#include "game/GameManager.h"
#include "game/MapData.h"
#include "game/MapTool.h"

#include "engine/scene/ComponentRegistry.h"

namespace vyr {

void RegisterGameComponents()
{
    engine::ComponentRegistry& r = engine::ComponentRegistry::Instance();
    r.Register<GameManager>("GameManager");
    r.Register<MapTool>("MapTool");
    r.Register<MapData>("MapData");
    r.Register<Airfield>("Airfield");
}

} // namespace vyr

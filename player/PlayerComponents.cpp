#include "player/PlayerComponents.h"

#include "player/PlayerActions.h"
#include "player/PlayerCameraSubject.h"
#include "player/PlayerFlightControls.h"
#include "player/PlayerManager.h"

#include "engine/scene/ComponentRegistry.h"

namespace vyr {

void RegisterPlayerComponents()
{
    auto& registry = engine::ComponentRegistry::Instance();
    if (!registry.Find("PlayerManager")) registry.Register<PlayerManager>("PlayerManager");
    if (!registry.Find("PlayerActions")) registry.Register<PlayerActions>("PlayerActions");
    if (!registry.Find("PlayerCameraSubject")) registry.Register<PlayerCameraSubject>("PlayerCameraSubject");
    PlayerFlightControls::Install();
}

} // namespace vyr

#include "app/GameSetup.h"

#include "aircraft/AircraftComponents.h"
#include "core/CoreComponents.h"
#include "crew/CrewComponents.h"
#include "crew/ParachuteLibrary.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "flight/AirfoilLibrary.h"
#include "flight/EngineLibrary.h"
#include "flight/FlightComponents.h"
#include "game/GameComponents.h"
#include "player/PlayerActions.h"
#include "player/PlayerComponents.h"
#include "weapons/WeaponsComponents.h"

namespace vyr::app {

void RegisterAllComponents()
{
    static const bool registered = [] {
        engine::RegisterPhysicsComponents();
        engine::RegisterRenderComponents();
        RegisterCoreComponents();
        RegisterAircraftComponents();
        RegisterFlightComponents();
        RegisterWeaponsComponents();
        RegisterCrewComponents();
        RegisterGameComponents();
        RegisterPlayerComponents();
        return true;
    }();
    (void)registered;
}

void SetContentRoot(const std::filesystem::path& contentDir)
{
    AirfoilLibrary::SetContentRoot(contentDir);
    EngineLibrary::SetContentRoot(contentDir);
    ParachuteLibrary::SetContentRoot(contentDir);
    PlayerActions::SetContentRoot(contentDir);
}

} // namespace vyr::app

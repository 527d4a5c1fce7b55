#include "game/RaidMission.h"

#include "aircraft/AircraftsList.h"
#include "aircraft/Squadron.h"
#include "game/DefaultMission.h"
#include "game/Game.h"

#include "engine/math/Scalar.h"
#include "engine/math/Types.h"
#include "engine/store/SettingsStore.h"

#include <cmath>

namespace vyr {

bool RaidMission::Store(engine::SettingsStore& store, const AircraftsList& list)
{
    const AircraftCard* heinkel = DefaultMission::CardOf(list, "aircraft/he111h3", "the raid");
    const AircraftCard* messerschmitt = DefaultMission::CardOf(list, "aircraft/bf109e4", "the raid");
    const AircraftCard* spitfire = DefaultMission::CardOf(list, "aircraft/spitfire1", "the raid");
    if (!heinkel || !messerschmitt || !spitfire) return false;

    // From Saint-Aubin's side, heading straight for Northcliffe.
    const float dx = kFromX - DefaultMission::kAirfieldX, dz = kFromZ - DefaultMission::kAirfieldZ;
    const float length = std::sqrt(dx * dx + dz * dz);
    const engine::Vector3 out{dx / length, 0.0f, dz / length};
    const float towards = std::atan2(-out.x, -out.z) * engine::Rad2Deg; // compass heading to the target
    const engine::Vector3 field{DefaultMission::kAirfieldX, 0.0f, DefaultMission::kAirfieldZ};
    // An air start faces its rotation of −startHeading about up.
    const float startHeading = engine::Repeat(-towards, 360.0f);

    Game::Squadron bombers(*heinkel, Game::Team::Axis, 3, 0.6f, true);
    bombers.stations.assign(bombers.stations.size(), 0);
    if (!bombers.stations.empty()) bombers.stations[0] = 1; // 8 x SC 250
    bombers.startPosition = field + out * kStartDistance + engine::Vector3(0.0f, kBomberAltitude, 0.0f);
    bombers.startHeading = startHeading;

    Game::Squadron escort(*messerschmitt, Game::Team::Axis, 2, 0.6f, false);
    escort.startPosition = bombers.startPosition + out * kEscortBehind + engine::Vector3(0.0f, kEscortAbove, 0.0f);
    escort.startHeading = startHeading;

    Game::Squadron defenders(*spitfire, Game::Team::Ally, 2, 0.5f, false);
    defenders.airfield = DefaultMission::kAirfield;

    const Game::Squadron squadrons[] = {bombers, escort, defenders};
    DefaultMission::Write(store, squadrons, 10.0f);
    store.SetInt("FirstGame", 1);
    return true;
}

} // namespace vyr

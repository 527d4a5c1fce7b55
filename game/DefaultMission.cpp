#include "game/DefaultMission.h"

#include "aircraft/AircraftsList.h"
#include "aircraft/Squadron.h"
#include "game/Game.h"

#include "engine/math/Scalar.h"
#include "engine/math/Types.h"
#include "engine/scene/Debug.h"
#include "engine/store/SettingsStore.h"

#include <cmath>

namespace vyr {

namespace {

const AircraftCard* CardOf(const AircraftsList& list, const char* aircraft)
{
    for (const auto& card : list.list)
        if (card && card->aircraft == aircraft) return &*card;
    engine::Debug::LogError(std::string("the aircraft list has no card for ") + aircraft +
                                "; the default mission is not stored",
                            "DefaultMission");
    return nullptr;
}

} // namespace

bool DefaultMission::StoreIfMissing(engine::SettingsStore& store, const AircraftsList& list)
{
    if (store.HasKey("SquadronsAmount")) return false;
    const AircraftCard* mustang = CardOf(list, "aircraft/p51d");
    const AircraftCard* messerschmitt = CardOf(list, "aircraft/bf109e4");
    if (!mustang || !messerschmitt) return false;

    Game::Squadron player(*mustang, Game::Team::Ally, 2, 0.5f, true);
    player.airfield = kAirfield;
    // Out along the runway, flying back over it: ahead of the player from the take-off on.
    const float h = kRunwayHeading * engine::Deg2Rad;
    Game::Squadron enemy(*messerschmitt, Game::Team::Axis, 2, 0.5f, false);
    enemy.startPosition = {kAirfieldX + kEnemyDistance * std::sin(h), kEnemyAltitude,
                           kAirfieldZ + kEnemyDistance * std::cos(h)};
    // An air start faces its rotation of −startHeading about up.
    enemy.startHeading = engine::Repeat(-(kRunwayHeading + 180.0f), 360.0f);

    player.SaveSquadron(0, store);
    enemy.SaveSquadron(1, store);
    store.SetInt("SquadronsAmount", 2);
    store.SetInt("War", 1);
    store.SetInt("Winter", 0);
    store.SetFloat("Hour", 12.0f);
    return true;
}

} // namespace vyr

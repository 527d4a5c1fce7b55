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

const AircraftCard* DefaultMission::CardOf(const AircraftsList& list, const char* aircraft, const char* mission)
{
    for (const auto& card : list.list)
        if (card && card->aircraft == aircraft) return &*card;
    engine::Debug::LogError(std::string("the aircraft list has no card for ") + aircraft + "; " + mission +
                                " is not stored",
                            "DefaultMission");
    return nullptr;
}

void DefaultMission::Write(engine::SettingsStore& store, std::span<const GameState::Squadron> squadrons, float hour)
{
    for (size_t i = 0; i < squadrons.size(); ++i) squadrons[i].SaveSquadron(int(i), store);
    store.SetInt("SquadronsAmount", int(squadrons.size()));
    store.SetInt("War", 1);
    store.SetInt("Winter", 0);
    store.SetFloat("Hour", hour);
}

bool DefaultMission::StoreIfMissing(engine::SettingsStore& store, const AircraftsList& list)
{
    if (store.HasKey("SquadronsAmount")) return false;
    const AircraftCard* mustang = CardOf(list, "aircraft/p51d", "the default mission");
    const AircraftCard* messerschmitt = CardOf(list, "aircraft/bf109e4", "the default mission");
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

    const Game::Squadron squadrons[] = {player, enemy};
    Write(store, squadrons, 12.0f);
    return true;
}

} // namespace vyr

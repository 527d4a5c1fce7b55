#include "game/DefaultMission.h"

#include "core/AircraftsList.h"
#include "game/Squadron.h"

#include "engine/scene/Debug.h"
#include "engine/store/SettingsStore.h"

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
    player.startPosition = {kAllyX, kAltitude, kAllyZ};
    player.startHeading = 0.0f; // facing +z, toward the enemy
    Game::Squadron enemy(*messerschmitt, Game::Team::Axis, 2, 0.5f, false);
    enemy.startPosition = {kAllyX, kAltitude, kAllyZ + kSeparation};
    enemy.startHeading = 180.0f; // facing −z

    player.SaveSquadron(0, store);
    enemy.SaveSquadron(1, store);
    store.SetInt("SquadronsAmount", 2);
    store.SetInt("War", 1);
    store.SetInt("Winter", 0);
    store.SetFloat("Hour", 12.0f);
    return true;
}

} // namespace vyr

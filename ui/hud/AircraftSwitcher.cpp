/*
 * Keeps one chosen aircraft and the two label strings that describe it. The stepping and aiming
 * methods replace the choice only when they find an aircraft, while Update, meant to run
 * repeatedly, follows the player if asked and rewrites the labels from whatever is current.
 */
#include "ui/hud/AircraftSwitcher.h"

#include "aircraft/Squadron.h"
#include "aircraft/VyrAircraft.h"
#include "game/Game.h"
#include "player/PlayerManager.h"

#include "engine/math/Vector.h"
#include "engine/scene/Transform.h"

namespace vyr {

void AircraftSwitcher::OffsetSquadron(int offset)
{
    const VyrAircraft* from = current.Get();
    // A null result keeps the old choice, yet following the player still ends below.
    if (VyrAircraft* a = PlayerManager::OffsetSquadron(offset, from ? from->squadronId : 0)) current = a;
    playerAuto = false;
}

void AircraftSwitcher::OffsetWing(int offset)
{
    const VyrAircraft* from = current.Get();
    const int squad = from ? from->squadronId : 0;
    if (VyrAircraft* a = PlayerManager::OffsetWing(offset, from ? from->placeInSquad : 0, squad)) current = a;
    playerAuto = false;
}

void AircraftSwitcher::SelectPlayerCamera(const engine::Vector3& camera, const engine::Vector3& forward)
{
    VyrAircraft* best = nullptr;
    float bestAngle = kSelectCone;
    for (const auto& squadron : Game::squadrons) {
        if (!squadron) continue;
        for (const auto& ref : squadron->aircrafts) {
            VyrAircraft* a = ref.Get();
            if (!a) continue;
            const engine::Vector3 to = a->GetTransform().Position() - camera;
            // An aircraft within a millimetre of the camera has no usable direction to compare.
            if (engine::SqrMagnitude(to) < 1e-6f) continue;
            const float angle = engine::Angle(forward, to);
            // Starting from the cone's limit makes one comparison serve as both limit and search;
            // exactly 10 degrees still counts.
            if (angle <= bestAngle) {
                bestAngle = angle;
                best = a;
            }
        }
    }
    if (!best) return;
    current = best;
    playerAuto = false;
}

void AircraftSwitcher::Update()
{
    if (playerAuto)
        if (VyrAircraft* p = PlayerManager::Aircraft()) current = p;
    const VyrAircraft* a = current.Get();
    if (!a) {
        squadText = "Player Null";
        wingText.clear();
        return;
    }
    // Stored numbers count from 0: squadronId 0 reads as 1, and placeInSquad 1 as "Wing 2".
    squadText = "Squadron n°" + std::to_string(a->squadronId + 1);
    wingText = a->placeInSquad == 0 ? std::string("Leader") : "Wing " + std::to_string(a->placeInSquad + 1);
}

} // namespace vyr

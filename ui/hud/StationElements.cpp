/*
 * Shows station-bound display elements only while the player's aircraft and seat match.
 */
#include "ui/hud/StationElements.h"

#include "player/PlayerManager.h"

namespace vyr {

bool StationSpecific::IsActive() const
{
    return PlayerManager::Aircraft() && PlayerManager::seatInterface == station;
}

} // namespace vyr

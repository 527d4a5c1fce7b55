#pragma once
// StationSpecific: a group of display elements for one station kind (the pilot's
// gauges and systems block): shown while the player has an aircraft and occupies a
// seat of that kind.

#include "crew/SeatInterface.h"
#include "ui/hud/DynamicUI.h"

namespace vyr {

class StationSpecific : public DynamicUI {
public:
    SeatInterface station = SeatInterface::Pilot;
    bool IsActive() const override;
};

} // namespace vyr

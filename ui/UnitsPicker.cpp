#include "ui/UnitsPicker.h"

#include "ui/UnitsConverter.h"

namespace vyr {

void UnitsPicker::Switch(int unitIndex) const
{
    switch (unitUsage) {
    case UnitUsage::Altitude: UnitsConverter::altitude.ChangeOption(unitIndex); break;
    case UnitUsage::Distance: UnitsConverter::distance.ChangeOption(unitIndex); break;
    case UnitUsage::Speed: UnitsConverter::speed.ChangeOption(unitIndex); break;
    case UnitUsage::Climb: UnitsConverter::climbRate.ChangeOption(unitIndex); break;
    case UnitUsage::Mass: UnitsConverter::mass.ChangeOption(unitIndex); break;
    }
}

} // namespace vyr

#include "ui/UnitsSwapper.h"

#include "ui/UnitsConverter.h"

namespace vyr {

void UnitsSwapper::SwitchAltitude(int option) { UnitsConverter::altitude.ChangeOption(option); }
void UnitsSwapper::SwitchDistance(int option) { UnitsConverter::distance.ChangeOption(option); }
void UnitsSwapper::SwitchAmmunitionSizes(int option) { UnitsConverter::ammunitionSizes.ChangeOption(option); }
void UnitsSwapper::SwitchSpeed(int option) { UnitsConverter::speed.ChangeOption(option); }
void UnitsSwapper::SwitchClimbRate(int option) { UnitsConverter::climbRate.ChangeOption(option); }
void UnitsSwapper::SwitchMass(int option) { UnitsConverter::mass.ChangeOption(option); }
void UnitsSwapper::UseMetrics() { UnitsConverter::UsePreset(UnitsConverter::metricPreset); }
void UnitsSwapper::UseImperials() { UnitsConverter::UsePreset(UnitsConverter::imperialPreset); }

} // namespace vyr

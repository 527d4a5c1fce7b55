#pragma once
// UnitsSwapper: the unit buttons of the settings page. Each Switch* takes the
// index of an option of its usage (see UnitsConverter) and stores the choice; an
// index that is no option is reported and changes nothing. UseMetrics and
// UseImperials apply the two presets to every usage at once.

namespace vyr {

class UnitsSwapper {
public:
    static void SwitchAltitude(int option);
    static void SwitchDistance(int option);
    static void SwitchAmmunitionSizes(int option);
    static void SwitchSpeed(int option);
    static void SwitchClimbRate(int option);
    static void SwitchMass(int option);
    static void UseMetrics();
    static void UseImperials();
};

} // namespace vyr

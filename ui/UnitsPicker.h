#pragma once
// UnitsPicker: a picker on the settings page for the unit of one kind of quantity.
// Switch(unitIndex) chooses option unitIndex of that usage (see UnitsConverter) and
// stores it; an index that is no option is reported and changes nothing.

namespace vyr {

struct UnitsPicker {
    enum class UnitUsage { Altitude, Distance, Speed, Climb, Mass };

    UnitUsage unitUsage = UnitUsage::Altitude;

    void Switch(int unitIndex) const;
};

} // namespace vyr

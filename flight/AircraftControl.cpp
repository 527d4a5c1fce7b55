#include "flight/AircraftControl.h"

#include "core/VyrAircraft.h"

namespace vyr {

// Placeholder bodies so that callers link; the control laws replace them.
engine::Vector3 AircraftControl::TrackingInputs(const engine::Vector3&, VyrAircraft&, float, float, bool)
{
    return engine::Vector3(0.0f);
}

void AircraftControl::Tracking(const engine::Vector3& target, VyrAircraft& ctr, float targetRoll,
                               float levelingFactor, bool assist)
{
    ctr.SetControls(TrackingInputs(target, ctr, targetRoll, levelingFactor, assist), true, false);
}

engine::Vector3 AircraftControl::AssistTarget(const engine::Vector3& target, VyrAircraft&) { return target; }

void AircraftControl::PlayerUpdate(VyrAircraft&) {}

void AircraftControl::PlayerFixed(VyrAircraft&) {}

} // namespace vyr

#pragma once
// CockpitControls: the standard grabbable controls, fitted by code where an aircraft's
// template carries none. In the pilot's cockpit: the stick, the throttle lever, the gear,
// flaps and canopy selectors and, overhead, the bail-out handle (which can be reached
// only with the canopy open), placed about the pilot's eye point in the aircraft's axes.
// At every gunner's station: the pistol grip of his turret (a GimbalMount), riding on
// the node that carries the guns. Each has a plain box for a look and a HandGrip where
// the hand closes. Positions are the eye-relative places of a typical cockpit.

#include "engine/math/Types.h"

namespace vyr {

class VyrAircraft;

class CockpitControls {
public:
    /// Eye-relative grip points (m, aircraft axes) of the fitted controls.
    static constexpr engine::Vector3 stickGrip{0.0f, -0.30f, 0.32f};
    static constexpr engine::Vector3 throttleGrip{-0.26f, -0.28f, 0.26f};
    static constexpr engine::Vector3 gearGrip{-0.34f, -0.36f, 0.40f};
    static constexpr engine::Vector3 flapsGrip{-0.34f, -0.36f, 0.30f};
    static constexpr engine::Vector3 canopyGrip{0.30f, -0.22f, 0.30f};
    static constexpr engine::Vector3 bailOutGrip{0.0f, 0.22f, 0.15f};
    /// m: a gunner's grip sits this far ahead of his eyes along the guns (at least 0.2 m
    /// behind their pivot) and this far below the line of fire.
    static constexpr float gunnerGripReach = 0.35f;
    static constexpr float gunnerGripDrop = -0.08f;

    /// Fits the standard controls to `aircraft` unless it has cockpit controls already:
    /// the pilot's when his seat has an eye point, a grip at each gunner's station whose
    /// seat has an eye point and whose turret has guns. True when it fitted any.
    static bool Fit(VyrAircraft& aircraft);

private:
    static bool FitPilot(VyrAircraft& aircraft);
    /// The number of gunners' grips fitted.
    static int FitGunnerGrips(VyrAircraft& aircraft);
};

} // namespace vyr

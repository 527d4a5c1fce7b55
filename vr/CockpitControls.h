#pragma once
// CockpitControls: the standard grabbable controls of a single-seat fighter's cockpit,
// fitted by code where an aircraft's template carries none: the stick, the throttle
// lever, the gear, flaps and canopy selectors and, overhead, the bail-out handle (which
// can be reached only with the canopy open), placed about the pilot's eye point
// in the aircraft's axes, each with a plain box for a look and a HandGrip where the
// hand closes. Positions are the eye-relative places of a typical fighter cockpit.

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

    /// Fits the standard controls to `aircraft` unless it has cockpit controls already
    /// or no pilot seat with an eye point. True when it fitted them.
    static bool Fit(VyrAircraft& aircraft);
};

} // namespace vyr

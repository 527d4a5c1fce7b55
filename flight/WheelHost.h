#pragma once
// WheelHost: the aircraft as its wheels and nose or tail steering see it: the
// rudder command that steers them (and, on some types, splits the brakes), the brake
// lever and the toe brakes' differential, whether
// the engines idle (a slow aircraft then stands parked on its brakes), the gear
// system the main wheels follow and the ground speed.
//
// The aircraft class implements it beside VyrComplex and answers from its own
// fields; a Wheel or Steering finds it once, when it sets its references, with a
// dynamic_cast of its owner complex. On any other complex (a wheel torn off as
// debris) there is none, and the wheel only rolls. Every call is a plain read.

#include "engine/math/Types.h"

namespace vyr {

class AircraftSystem;

class WheelHost {
public:
    /// The smoothed commands, each −1…1: x pitch, y yaw (positive turns the nose left), z roll.
    virtual engine::Vector3 ControlInput() const = 0;
    /// Wheel brake command, 0…1.
    virtual float BrakeInput() const = 0;
    /// Differential brake command of toe brakes, −1 (left wheel only) … +1 (right wheel only).
    virtual float DifferentialBrakeInput() const = 0;
    /// Every engine is off or destroyed.
    virtual bool EnginesOff() const = 0;
    /// Highest throttle lever among the engines, 0…1.
    virtual float ThrottleInput() const = 0;
    /// The gear system (0 up … 1 down), or null for fixed gear.
    virtual const AircraftSystem* Gear() const = 0;
    /// Speed over the ground, from the body when the air data is missing. unit: m/s
    virtual float GroundSpeed() const = 0;

protected:
    ~WheelHost() = default;
};

} // namespace vyr

#pragma once
// AircraftSystem: a movable system of the aircraft (gear, canopy, flaps, air
// brakes, bomb bay) as the aircraft's actions see it. The hydraulic system
// implements it; the aircraft holds one pointer per system, null when the type
// has none, and every action on a missing system does nothing.

#include <string>

namespace vyr {

class AircraftSystem {
public:
    /// Position, 0 retracted/closed … 1 deployed/open.
    virtual float State() const = 0;
    /// The position asked for, 0…1 (where it is travelling to).
    virtual float Commanded() const { return State(); }
    /// Toggles between retracted and deployed.
    virtual void Toggle() = 0;
    /// −1 retract, +1 deploy, 0 stop where it is (ignored by binary systems).
    virtual void SetDirection(float speed) = 0;
    /// True while the system cannot move (the parts it needs are gone).
    virtual bool Disabled() const { return false; }
    /// Moves at once: 1 lowered/deployed, 0 retracted.
    virtual void SetInstant(bool lowered) = 0;
    /// The status line for the message log: name and the word for the current motion or
    /// failure (e.g. "Landing Gear : Deploying", "Canopy  Is Missing").
    virtual std::string GetLog(const std::string& name, const std::string& deploying,
                               const std::string& retracting, const std::string& damaged) const = 0;

protected:
    ~AircraftSystem() = default;
};

} // namespace vyr

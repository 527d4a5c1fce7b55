#pragma once
// TrackingHost: the aircraft as the director (AircraftControl) flies it: the
// complex whose air data and frame it reads, its two steering regulators, the
// limits its template sets for the director and the assists, and the command
// input the director sends to.
//
// The aircraft class implements it beside VyrComplex and answers from its own
// fields; the player's flying controls and the artificial pilots pass the
// aircraft itself. Every call is a plain read of a field.

#include "engine/math/Types.h"

namespace vyr {

class PID;
class VyrComplex;

class TrackingHost {
public:
    /// The aircraft as a complex: its air data (`data`, null before initialization),
    /// transform and scene.
    virtual VyrComplex& TrackedComplex() = 0;
    /// Roll regulator: roll error (degrees / 180) in, roll command out.
    virtual PID& PidRoll() = 0;
    /// Pitch regulator: pitch error (degrees) in, pitch command out.
    virtual PID& PidPitch() = 0;
    /// Within this angle of the nose the director also levels towards the wanted bank. unit: degrees
    virtual float BankTurnAngle() const = 0;
    /// Above this indicated speed the director's pull fades. unit: m/s
    virtual float CruiseSpeed() const = 0;
    /// Never-exceed indicated airspeed; above 80 % of it the assists climb straight up. unit: m/s
    virtual float MaxSpeed() const = 0;
    /// Time the ground assist leaves for a pull-out, upright. unit: s
    virtual float MinCrashDelay() const = 0;
    /// Height above minAltitude from which the bank protection allows flying inverted. unit: m
    virtual float MinInvertAltitude() const = 0;
    /// Sends commands (x pitch, y yaw, z roll, each −1…1) for this fixed step.
    virtual void SetControls(const engine::Vector3& inputs, bool correctedPitch, bool instant) = 0;

protected:
    ~TrackingHost() = default;
};

} // namespace vyr

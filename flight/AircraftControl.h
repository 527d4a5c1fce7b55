#pragma once
// AircraftControl: turns what a pilot wants into the aircraft's pitch, yaw and roll
// commands. The direct way passes the player's stick through; the tracking way
// steers the nose onto a world point (the artificial pilots fly only this way).

#include "engine/math/Types.h"

namespace vyr {

class VyrAircraft;

class AircraftControl {
public:
    /// The steering point lies within this angle of the nose. unit: rad
    static constexpr float targetMaxAngle = 1.0471976f;
    /// Distance of the steering point and of the terrain probe. unit: m
    static constexpr float frontDistance = 500.0f;
    /// Ground clearance kept by the assists. unit: m
    static constexpr float minAltitude = 50.0f;

    /// Commands (x pitch, y yaw, z roll), each −1…1, for `ctr` to fly towards `target`
    /// (world, m). targetRoll: bank to hold when the target is nearly ahead (degrees);
    /// levelingFactor 0…1: how strongly; assist: ground and bank protection.
    static engine::Vector3 TrackingInputs(const engine::Vector3& target, VyrAircraft& ctr, float targetRoll,
                                          float levelingFactor, bool assist);
    /// TrackingInputs sent with SetControls (pitch corrected, smoothed).
    static void Tracking(const engine::Vector3& target, VyrAircraft& ctr, float targetRoll, float levelingFactor,
                         bool assist);
    /// The steering point, moved up when needed to keep clear of the ground (world, m).
    static engine::Vector3 AssistTarget(const engine::Vector3& target, VyrAircraft& ctr);

    /// The player's discrete controls, each frame: triggers, flaps, brake, boost.
    static void PlayerUpdate(VyrAircraft& aircraft);
    /// The player's stick and rudder, each fixed step.
    static void PlayerFixed(VyrAircraft& aircraft);
};

} // namespace vyr

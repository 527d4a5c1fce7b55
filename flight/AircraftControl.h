#pragma once
// AircraftControl: the director, which turns a world point a pilot wants to fly
// towards into the aircraft's pitch, yaw and roll commands, and the assists that
// keep it clear of the ground. The artificial pilots fly only this way; the
// player's flying controls (player/PlayerFlightControls) pass the stick straight
// through or use the director to steer the nose where the camera looks.
//
// Sign conventions (those of the control surfaces): a positive pitch command raises
// the nose, a positive yaw command turns the nose left, a positive roll command rolls
// to the right; the air data's bankAngle is positive with the left wing down.
//
// The director: the steering point is pulled within 60° of the nose and 501 m of
// the aircraft; the roll regulator (pidRoll) banks into the turn and, once the point
// is within bankTurnAngle of the nose, towards the wanted bank; the pitch regulator
// (pidPitch) pulls onto the point; the pull fades while rolling hard and above cruise
// speed. With `assist`, the steering point is lifted when the ground is near
// (AssistTarget) and the bank is limited close to the ground. All regulator state
// lives in the aircraft; nothing here allocates, and nothing looks a name up per step.
// The aircraft reaches the director through TrackingHost.

#include "engine/math/Types.h"

namespace vyr {

class TrackingHost;

class AircraftControl {
public:
    /// The steering point lies within this angle of the nose. unit: rad
    static constexpr float targetMaxAngle = 1.0471976f;
    /// Distance of the steering point and of the terrain probe. unit: m
    static constexpr float frontDistance = 500.0f;
    /// Ground clearance kept by the assists. unit: m
    static constexpr float minAltitude = 50.0f;
    /// Declared for the artificial pilots; not read by the control laws. unit: s
    static constexpr float futureTime = 1.0f;
    /// Declared for the artificial pilots; not read by the control laws.
    static constexpr float throttleIncrement = 0.0002f;
    /// Below this indicated speed the director gives no commands. unit: m/s
    static constexpr float minTrackingSpeed = 5.0f;

    /// Commands (x pitch, y yaw, z roll), each −1…1, for `ctr` to fly towards `target`
    /// (world, m). targetRoll: bank to hold when the target is nearly ahead (degrees,
    /// positive left wing down, as bankAngle); levelingFactor 0…1: how strongly;
    /// assist: ground and bank protection. Runs pidRoll and pidPitch once (call once
    /// per fixed step). The yaw command is always 0. Zero commands below
    /// minTrackingSpeed, without air data, or for a target that is not finite.
    static engine::Vector3 TrackingInputs(const engine::Vector3& target, TrackingHost& ctr, float targetRoll,
                                          float levelingFactor, bool assist);
    /// The point the director steers at for `target` (world, m): the unit nose direction
    /// `forward` turned towards the target by at most targetMaxAngle and stretched from
    /// 1 m towards the target's distance by at most frontDistance (so at most 501 m).
    /// A target at `position` gives `position` (no steering point); one exactly behind
    /// is turned towards the right, level (Mathv::LerpDirection's rule).
    static engine::Vector3 SteeringPoint(const engine::Vector3& target, const engine::Vector3& position,
                                         const engine::Vector3& forward);
    /// TrackingInputs sent with SetControls (pitch corrected, smoothed).
    static void Tracking(const engine::Vector3& target, TrackingHost& ctr, float targetRoll, float levelingFactor,
                         bool assist);
    /// The steering point, moved up when needed to keep clear of the ground (world, m).
    /// A point level with or above the aircraft is returned unchanged; otherwise the
    /// point 500 m along the chosen direction (straight up above 80 % of maxSpeed),
    /// bent onto the aircraft's heading and the slope that reaches minAltitude of
    /// clearance in the allowed time when the ground is near.
    static engine::Vector3 AssistTarget(const engine::Vector3& target, TrackingHost& ctr);

    /// The roll error after the bank protection near the ground: roll errors that
    /// steepen the bank pass in full up to half of the allowed bank and fade to 0 at
    /// it; beyond it the error is replaced by a roll back towards level, full at 1.5 ×
    /// the allowed bank. The allowed bank is 45° up to minAltitude above the ground and
    /// grows to 180° at minAltitude + minInvertAltitude. rollError in the regulator's
    /// units (degrees / 180), bankAngle in degrees, heights in m.
    static float ProtectBank(float rollError, float bankAngle, float relativeAltitude, float minInvertAltitude);
};

} // namespace vyr

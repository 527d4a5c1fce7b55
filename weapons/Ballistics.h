#pragma once
// Ballistics: the closed-form helpers of rounds and blasts.
//
// A round's path: quadratic drag along its launch direction, v' = −k u² (u the speed
// along it), with the same drag rate damping its fall:
//   x(t) = dir × ln(1 + a t) / k + g × F(t),  a = k v0,
//   F(t) = t²/4 + (t − ln(1 + a t) / a) / (2a),
//   v(t) = dir × v0 / (1 + a t) + g × (t/2 + t / (2 (1 + a t))),
// the exact solution of u' = −k u² along dir and w' = −k u w + g across it. It agrees
// with a full integration of v' = −k |v| v + g to a centimetre at 1,000 m for every
// shipped round (the test compares both). Gravity added on top undamped, as in the
// simplest form, drops a rifle round 25 % too far at 1,000 m. k in 1/m, v0 in m/s,
// g the engine's gravity.

#include "engine/math/Types.h"

#include <cmath>

namespace vyr {

class Ballistics {
public:
    /// `rotation` turned by at most maxAngle degrees off its forward, in a random plane:
    /// a roll by a whole number of degrees in [−90, 90), then a pitch of U[−1, 1] × maxAngle.
    /// Draws from the shared generator.
    static engine::Quaternion Spread(const engine::Quaternion& rotation, float maxAngle);

    /// A path's constants, worked out once per (re)launch so that each step needs no division.
    struct PathConstants {
        float speed = 0.0f; ///< m/s: v0
        float a = 0.0f;     ///< 1/s: k v0
        float invK = 0.0f;  ///< m: 1/k (0 without drag)
        float invA = 0.0f;  ///< s: 1/a (0 without drag)
    };
    static PathConstants Constants(float speed, float k)
    {
        const float a = k * speed;
        return {speed, a, k > 0.0f ? 1.0f / k : 0.0f, a > 0.0f ? 1.0f / a : 0.0f};
    }
    /// The two terms of the path at t (see the banner): the distance along the launch
    /// direction (m) and the fall factor F (s²); position = dir × along + g × F.
    static void PathTerms(const PathConstants& c, float t, float& along, float& fall)
    {
        const float at = c.a * t;
        if (at < 1e-3f) { // the series: the closed form cancels badly this close to the muzzle
            along = c.speed * t * (1.0f - 0.5f * at);
            fall = t * t * (0.5f - at * (1.0f / 6.0f));
            return;
        }
        const float l = std::log1p(at);
        along = l * c.invK;
        fall = 0.25f * t * t + (t - l * c.invA) * (0.5f * c.invA);
    }

    /// m, relative to the start: where a round launched along unit `dir` at `speed` with
    /// drag constant k (1/m) is after t seconds.
    static engine::Vector3 Position(const engine::Vector3& dir, float speed, float k, float t);
    /// m/s: its velocity then.
    static engine::Vector3 Velocity(const engine::Vector3& dir, float speed, float k, float t);

    /// mm of armour a round of mass kg, vel m/s and diameter mm defeats:
    /// mass × vel² / (diameter^1.5 × 35).
    static float ApproximatePenetration(float mass, float vel, float diameter);

    /// s: how long a round launched at `speed` with drag constant k (1/m) takes to fly
    /// `distance` m along its path (gravity aside): (e^(k d) − 1) / (k v0), d / v0 without drag.
    static float FlightTime(float speed, float k, float distance);

    /// m: where to point a gun (relative to the gun) carried at carrierVel (m/s) to meet a
    /// target now at relativePos (m, from the gun) moving at targetVel (m/s, world), with a
    /// round of muzzle `speed` (m/s) and drag constant k (1/m) on the path of the banner: the
    /// round keeps the carrier's velocity and loses it to drag with the rest, and falls. A few
    /// corrections against that path from the straight-line lead; tau (s) is the time of
    /// flight found. Neither allocates.
    static engine::Vector3 AimPoint(const engine::Vector3& relativePos, const engine::Vector3& targetVel,
                                    const engine::Vector3& carrierVel, float speed, float k, float& tau);

    /// s: the first-order time for a shot of shotSpeed (m/s) to meet a target at
    /// relativePos (m) moving at relativeVel (m/s): the smallest positive root of
    /// (|v|² − s²) t² + 2 (v·p) t + |p|² = 0; 0 for a (nearly) still target and when the
    /// target cannot be reached (it runs away as fast as the shot, or faster).
    static float InterceptionTime(float shotSpeed, const engine::Vector3& relativePos,
                                  const engine::Vector3& relativeVel);
};

} // namespace vyr

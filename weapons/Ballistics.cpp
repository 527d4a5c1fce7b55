/*
 * Closed-form flight maths for rounds: scatter, position and velocity under drag, flight time and
 * lead. The functions keep no state of their own; Spread alone draws on the shared random
 * generator, so calling it advances that sequence. AimPoint ties the others together: FlightTime
 * supplies an average speed, InterceptionTime a first meeting time, and Position the path against
 * which the aim is corrected.
 */
#include "weapons/Ballistics.h"

#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Random.h"

#include <algorithm>

namespace vyr {

engine::Quaternion Ballistics::Spread(const engine::Quaternion& rotation, float maxAngle)
{
    engine::Random& random = engine::Random::Shared();
    // Half a turn of roll is enough, because the pitch may have either sign and so reaches the
    // opposite side. The roll is multiplied in first, so the pitch acts about the already rolled
    // right axis.
    const float roll = float(random.Range(-90, 90));
    const float pitch = random.Range(-1.0f, 1.0f) * maxAngle;
    return rotation * engine::AngleAxis(roll, engine::kForward) * engine::AngleAxis(pitch, engine::kRight);
}

engine::Vector3 Ballistics::Position(const engine::Vector3& dir, float speed, float k, float t)
{
    float along = 0.0f, fall = 0.0f;
    PathTerms(Constants(speed, k), t, along, fall);
    return dir * along + engine::Physics::Gravity() * fall;
}

engine::Vector3 Ballistics::Velocity(const engine::Vector3& dir, float speed, float k, float t)
{
    // The share of the launch speed left after t. Without drag it is 1, and the gravity term
    // becomes plain g × t.
    const float damp = 1.0f / (k * speed * t + 1.0f);
    return dir * (speed * damp) + engine::Physics::Gravity() * (0.5f * t * (1.0f + damp));
}

float Ballistics::ApproximatePenetration(float mass, float vel, float diameter)
{
    return mass * vel * vel / (std::pow(diameter, 1.5f) * 35.0f);
}

float Ballistics::InterceptionTime(float shotSpeed, const engine::Vector3& relativePos,
                                   const engine::Vector3& relativeVel)
{
    const float vv = engine::Dot(relativeVel, relativeVel);
    // Below about 0.03 m/s of relative speed the target counts as still.
    if (vv < 0.001f) return 0.0f;
    const float a = vv - shotSpeed * shotSpeed;
    const float b = 2.0f * engine::Dot(relativeVel, relativePos);
    const float c = engine::Dot(relativePos, relativePos);
    if (std::abs(a) < 0.001f) {
        // As fast as the shot: reachable only while closing (b < 0); b = 0 would divide by 0.
        return b < 0.0f ? -c / b : 0.0f;
    }
    const float d = b * b - 4.0f * a * c;
    if (d < 0.0f) return 0.0f;
    if (d == 0.0f) return std::max(-b / (2.0f * a), 0.0f);
    const float root = std::sqrt(d);
    // The sign of a decides which root is larger, so both are tested. A target 1,000 m ahead
    // closing at 200 m/s against an 800 m/s shot gives -1.67 s and 1 s; the result is 1 s.
    const float t1 = (-b + root) / (2.0f * a);
    const float t2 = (-b - root) / (2.0f * a);
    if (t1 > 0.0f) return t2 > 0.0f ? std::min(t1, t2) : t1;
    return std::max(t2, 0.0f);
}

float Ballistics::FlightTime(float speed, float k, float distance)
{
    // Written as a negated comparison so that a NaN speed is caught as well as zero and negative
    // ones.
    if (!(speed > 0.0f)) return 0.0f;
    const float kd = k * distance;
    // Also covers k = 0, which would divide by zero below. With k = 0.001 and 800 m/s, 1,000 m
    // takes 2.15 s instead of 1.25 s.
    if (kd < 1e-4f) return distance / speed;
    return std::expm1(kd) / (k * speed);
}

engine::Vector3 Ballistics::AimPoint(const engine::Vector3& relativePos, const engine::Vector3& targetVel,
                                     const engine::Vector3& carrierVel, float speed, float k, float& tau)
{
    const engine::Vector3 relVel = targetVel - carrierVel;
    const float distance = engine::Magnitude(relativePos);
    const float flight = FlightTime(speed, k, distance);
    tau = InterceptionTime(flight > 0.0f ? distance / flight : speed, relativePos, relVel);
    // Subtracting the fall raises the aim above the led target.
    engine::Vector3 aim = relativePos + relVel * tau - 0.5f * engine::Physics::Gravity() * tau * tau;
    if (!(speed > 0.0f)) return aim;
    for (int i = 0; i < 3; ++i) {
        // Drag acts on the speed through the air, so the path starts from muzzle and carrier
        // velocity combined, not from the muzzle speed alone.
        const engine::Vector3 world = engine::Normalized(aim) * speed + carrierVel;
        const float s = engine::Magnitude(world);
        if (!(s > 0.0f)) break;
        const engine::Vector3 u = world / s;
        // Where the round is, seen from the gun, after t: its path less the carrier's own way.
        auto round = [&](float t) { return Position(u, s, k, t) - carrierVel * t; };
        auto target = [&](float t) { return relativePos + relVel * t; };
        // The time at which the round is as far out as the target (two secant steps).
        for (int j = 0; j < 2 && tau > 0.0f; ++j) {
            const float reach = engine::Magnitude(round(tau));
            if (reach > 1e-3f) tau *= engine::Magnitude(target(tau)) / reach;
        }
        // The remaining miss at tau is added to the aim point, and the next pass starts from the
        // corrected direction.
        aim += target(tau) - round(tau);
    }
    return aim;
}

} // namespace vyr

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
    const float t1 = (-b + root) / (2.0f * a);
    const float t2 = (-b - root) / (2.0f * a);
    if (t1 > 0.0f) return t2 > 0.0f ? std::min(t1, t2) : t1;
    return std::max(t2, 0.0f);
}

} // namespace vyr

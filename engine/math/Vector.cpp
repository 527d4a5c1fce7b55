#include "engine/math/Vector.h"

#include <algorithm>

namespace engine {

namespace {

// atan2(|a x b|, a . b) rather than acos(a . b / |a||b|): acos loses about 0.02 degrees
// of resolution next to 0 and 180, where aiming and alignment tests live.
float AngleFromSinCos(float sinScaled, float cosScaled, float sqrLengthProduct)
{
    if (!(sqrLengthProduct >= kSqrLengthEpsilon)) return 0.0f;
    return std::atan2(sinScaled, cosScaled) * Rad2Deg;
}

float CrossZ(const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; }

template <glm::length_t N>
VectorN<N> MoveTowardsImpl(const VectorN<N>& current, const VectorN<N>& target, float maxDistance)
{
    const VectorN<N> toTarget = target - current;
    const float sqrDistance = Dot(toTarget, toTarget);
    if (sqrDistance == 0.0f || (maxDistance >= 0.0f && sqrDistance <= maxDistance * maxDistance))
        return target;
    return current + toTarget * (maxDistance / std::sqrt(sqrDistance));
}

}  // namespace

float Angle(const Vector3& a, const Vector3& b)
{
    return AngleFromSinCos(Magnitude(Cross(a, b)), Dot(a, b), SqrMagnitude(a) * SqrMagnitude(b));
}

float Angle(const Vector2& a, const Vector2& b)
{
    return AngleFromSinCos(std::fabs(CrossZ(a, b)), Dot(a, b), SqrMagnitude(a) * SqrMagnitude(b));
}

float SignedAngle(const Vector3& a, const Vector3& b, const Vector3& axis)
{
    return Angle(a, b) * Sign(Dot(axis, Cross(a, b)));
}

float SignedAngle(const Vector2& a, const Vector2& b)
{
    return Angle(a, b) * Sign(CrossZ(a, b));
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance)
{
    return MoveTowardsImpl(current, target, maxDistance);
}

Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistance)
{
    return MoveTowardsImpl(current, target, maxDistance);
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float maxSpeed, float deltaTime)
{
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    const Vector3 aimed = current - change;
    const Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vector3 output = aimed + (change + temp) * decay;

    // Past the target: stop on it instead of swinging back.
    if (Dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = Vector3(0.0f);
    }
    return output;
}

}  // namespace engine

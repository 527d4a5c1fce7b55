#pragma once
// Vector helpers in the engine frame (left-handed: x right, y up, z forward),
// with the semantics game code was written against (Unity's Vector2/Vector3).
// Angles in degrees. Functions that divide by a length return zero, never NaN,
// for vectors too short to have a direction.
//
// Dimension-generic helpers are templates over glm::vec<N, float>; those whose
// meaning depends on the dimension (Cross, SignedAngle) are written per type.

#include "engine/math/Scalar.h"
#include "engine/math/Types.h"

#include <cmath>

namespace engine {

template <glm::length_t N>
using VectorN = glm::vec<N, float, glm::defaultp>;

/// Vectors shorter than this normalize to zero (Unity's Vector3.kEpsilon).
inline constexpr float kNormalizeEpsilon = 1e-5f;
/// Squared-length products below this count as zero length in angle and projection tests.
inline constexpr float kSqrLengthEpsilon = 1e-15f;

template <glm::length_t N>
inline float Dot(const VectorN<N>& a, const VectorN<N>& b)
{
    float sum = 0.0f;
    for (glm::length_t i = 0; i < N; ++i) sum += a[i] * b[i];
    return sum;
}

/// Component formula, whatever the handedness: in this left-handed frame
/// Cross(kUp, kForward) == kRight and Cross(kForward, kRight) == kUp.
inline Vector3 Cross(const Vector3& a, const Vector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

template <glm::length_t N>
inline float SqrMagnitude(const VectorN<N>& v) { return Dot(v, v); }

template <glm::length_t N>
inline float Magnitude(const VectorN<N>& v) { return std::sqrt(Dot(v, v)); }

template <glm::length_t N>
inline float Distance(const VectorN<N>& a, const VectorN<N>& b) { return Magnitude(a - b); }

/// Unit vector along v, or zero when |v| <= kNormalizeEpsilon, or |v| is not finite
/// (a NaN component, an infinite one, or a squared length that overflows).
template <glm::length_t N>
inline VectorN<N> Normalized(const VectorN<N>& v)
{
    const float length = Magnitude(v);
    if (length > kNormalizeEpsilon && length < kInfinity) return v / length;
    return VectorN<N>(0.0f);
}

/// Component-wise product.
template <glm::length_t N>
inline VectorN<N> Scale(const VectorN<N>& a, const VectorN<N>& b) { return a * b; }

/// a + (b - a) * t with t clamped to [0, 1].
template <glm::length_t N>
inline VectorN<N> Lerp(const VectorN<N>& a, const VectorN<N>& b, float t)
{
    return a + (b - a) * Clamp01(t);
}

template <glm::length_t N>
inline VectorN<N> LerpUnclamped(const VectorN<N>& a, const VectorN<N>& b, float t)
{
    return a + (b - a) * t;
}

/// Component of v along onNormal (any length); zero for a zero-length normal.
template <glm::length_t N>
inline VectorN<N> Project(const VectorN<N>& v, const VectorN<N>& onNormal)
{
    const float sqrLength = Dot(onNormal, onNormal);
    if (!(sqrLength >= kSqrLengthEpsilon)) return VectorN<N>(0.0f);
    return onNormal * (Dot(v, onNormal) / sqrLength);
}

/// v with its component along planeNormal (any length) removed; v for a zero normal.
template <glm::length_t N>
inline VectorN<N> ProjectOnPlane(const VectorN<N>& v, const VectorN<N>& planeNormal)
{
    return v - Project(v, planeNormal);
}

/// Mirror of direction off a surface with unit normal: direction - 2 (n . direction) n.
template <glm::length_t N>
inline VectorN<N> Reflect(const VectorN<N>& direction, const VectorN<N>& normal)
{
    return direction - (2.0f * Dot(normal, direction)) * normal;
}

/// v shortened to maxLength (>= 0) if longer; direction kept.
template <glm::length_t N>
inline VectorN<N> ClampMagnitude(const VectorN<N>& v, float maxLength)
{
    const float sqrLength = Dot(v, v);
    if (sqrLength > maxLength * maxLength) return v * (maxLength / std::sqrt(sqrLength));
    return v;
}

template <glm::length_t N>
inline bool IsFinite(const VectorN<N>& v)
{
    for (glm::length_t i = 0; i < N; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

inline bool IsFinite(float value) { return std::isfinite(value); }

/// Unsigned angle between a and b in degrees, [0, 180]; 0 when either is (near) zero.
/// Accurate near 0 and 180 (atan2 of sine and cosine, not acos of the cosine).
float Angle(const Vector3& a, const Vector3& b);
float Angle(const Vector2& a, const Vector2& b);

/// Angle(a, b) signed by the turn about axis: negative when Dot(axis, Cross(a, b)) < 0.
/// Seen from above (axis kUp), turning from kForward towards kRight is positive: positive
/// turns are clockwise viewed from the tip of the axis (the left-hand rule).
float SignedAngle(const Vector3& a, const Vector3& b, const Vector3& axis);
/// 2D form: positive when b is counter-clockwise of a (x right, y up).
float SignedAngle(const Vector2& a, const Vector2& b);

/// Steps current towards target by at most maxDistance (length units) and never past it.
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);
Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistance);

/// The critically damped spring of SmoothDamp (Scalar.h) on a point: the distance it
/// works on is capped at maxSpeed × smoothTime as a whole (not per axis), so the point
/// closes in at most about maxSpeed and never overshoots. velocity is the caller's
/// state; deltaTime <= 0 returns current and leaves it unchanged.
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float maxSpeed, float deltaTime);

}  // namespace engine

#include "engine/anim/TwoBoneIK.h"

#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kTiny = 1e-6f;

// Some unit vector square to `dir` (unit).
Vector3 AnyPerpendicular(const Vector3& dir)
{
    const Vector3 other = std::fabs(dir.y) < 0.9f ? kUp : kRight;
    return Normalized(Cross(dir, other));
}

// The part of `v` square to `dir` (unit), made unit; false when there is none.
bool Perpendicular(const Vector3& v, const Vector3& dir, Vector3& out)
{
    const Vector3 p = v - dir * Dot(v, dir);
    const float length = Magnitude(p);
    if (!(length > kTiny)) return false;
    out = p / length;
    return true;
}

} // namespace

TwoBoneSolution SolveTwoBone(const Vector3& root, float upper, float lower, const Vector3& target, const Vector3& hint,
                             const Vector3& fallbackBend)
{
    upper = std::max(upper, kTiny);
    lower = std::max(lower, kTiny);
    const Vector3 toTarget = target - root;
    const float d = Magnitude(toTarget);
    Vector3 dir;
    if (d > kTiny) {
        dir = toTarget / d;
    } else {
        // A target at the root gives no line: reach square to the fallback bend.
        const Vector3 bend = SqrMagnitude(fallbackBend) > kTiny ? Normalized(fallbackBend) : Vector3(0.0f, 0.0f, -1.0f);
        dir = AnyPerpendicular(bend);
    }

    const float reach = upper + lower;
    const float folded = std::fabs(upper - lower);
    TwoBoneSolution out;
    out.reached = d <= reach * (1.0f + 1e-5f) && d >= folded * (1.0f - 1e-5f);
    const float length = std::clamp(d, std::max(folded, kTiny), reach);

    Vector3 bend;
    if (!Perpendicular(hint - root, dir, bend) && !Perpendicular(fallbackBend, dir, bend)) bend = AnyPerpendicular(dir);

    // The law of cosines at the root; clamped, so a straight limb gives 0, not NaN.
    const float cosA = std::clamp((upper * upper + length * length - lower * lower) / (2.0f * upper * length), -1.0f, 1.0f);
    const float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
    out.middle = root + (dir * cosA + bend * sinA) * upper;
    out.end = root + dir * length;
    return out;
}

void AimBone(Transform& bone, const Vector3& axis, const Vector3& point)
{
    const Vector3 to = point - bone.Position();
    if (!(SqrMagnitude(to) > kTiny * kTiny)) return;
    const Quaternion now = bone.Rotation();
    const Quaternion turn = FromToRotation(now * axis, Normalized(to));
    bone.SetRotation(Normalized(turn * now));
}

Quaternion LimitedLook(const Quaternion& rest, const Vector3& eye, const Vector3& point, float maxYaw, float maxPitch)
{
    const Vector3 to = point - eye;
    if (!(SqrMagnitude(to) > kTiny * kTiny) || !IsFinite(to)) return rest;
    const Vector3 local = Inverse(rest) * Normalized(to);
    const float yaw = std::clamp(std::atan2(local.x, local.z) * Rad2Deg, -maxYaw, maxYaw);
    // Positive pitch is nose down: pitching by p takes forward to (0, −sin p, cos p).
    const float horizontal = std::sqrt(local.x * local.x + local.z * local.z);
    const float pitch = std::clamp(std::atan2(-local.y, horizontal) * Rad2Deg, -maxPitch, maxPitch);
    return rest * AngleAxis(yaw, kUp) * AngleAxis(pitch, kRight);
}

} // namespace engine

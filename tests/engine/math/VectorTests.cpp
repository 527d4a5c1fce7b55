#include "support/MathExpect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

using test::Near;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct Pair {
    Vector3 a, b, expected;
};

TEST(Vector, CrossInTheLeftHandedFrame)
{
    const Pair cases[] = {
        {kUp, kForward, kRight},     {kForward, kRight, kUp},       {kRight, kUp, kForward},
        {kForward, kUp, kLeft},      {kRight, kForward, kDown},     {kRight, kRight, kZero},
        {{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Near(Cross(c.a, c.b), c.expected, 0.0f)) << test::Str(c.a) << " x " << test::Str(c.b);
}

TEST(Vector, NormalizedNeverGivesNaN)
{
    struct Case {
        Vector3 v, expected;
    };
    const Case cases[] = {
        {{3, 4, 0}, {0.6f, 0.8f, 0}},
        {{0, 0, -1e-4f}, {0, 0, -1}},
        {{1e-6f, 0, 0}, kZero},  // below the normalize epsilon
        {kZero, kZero},
        {{kNaN, 1, 0}, kZero},
        {{kInfinity, 0, 0}, kZero},
        {{1e30f, 1e30f, 0}, kZero},  // the squared length overflows
    };
    for (const auto& c : cases) EXPECT_TRUE(Near(Normalized(c.v), c.expected, 1e-6f)) << test::Str(c.v);
    EXPECT_TRUE(Near(Normalized(Vector2{0, -5}), Vector2{0, -1}, 0.0f));
}

TEST(Vector, LengthsAndDistance)
{
    EXPECT_FLOAT_EQ(Magnitude(Vector3{2, 3, 6}), 7.0f);
    EXPECT_FLOAT_EQ(SqrMagnitude(Vector3{2, 3, 6}), 49.0f);
    EXPECT_FLOAT_EQ(Distance(Vector3{1, 1, 1}, Vector3{3, 4, 7}), 7.0f);
    EXPECT_FLOAT_EQ(Dot(Vector2{1, 2}, Vector2{3, -4}), -5.0f);
}

struct AngleCase {
    Vector3 a, b;
    float expected;
};

TEST(Vector, AngleIsUnsignedDegrees)
{
    const float tiny = 0.001f * Deg2Rad;
    const AngleCase cases[] = {
        {kForward, kRight, 90.0f},
        {kForward, kBack, 180.0f},
        {kForward, kForward * 5.0f, 0.0f},
        {kForward, {1, 0, 1}, 45.0f},
        {{1, 1, 0}, {-1, 0, 0}, 135.0f},
        {kForward, kZero, 0.0f},
        {kZero, kZero, 0.0f},
        {{1e-20f, 0, 0}, kUp, 0.0f},
        // Resolution near 0 and 180 (acos of the cosine would give 0 or 0.02 here).
        {kForward, {std::sin(tiny), 0, std::cos(tiny)}, 0.001f},
        {kForward, {std::sin(tiny), 0, -std::cos(tiny)}, 179.999f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Angle(c.a, c.b), c.expected, 5e-5f) << test::Str(c.a) << ", " << test::Str(c.b);
    EXPECT_FLOAT_EQ(Angle(Vector2{1, 0}, Vector2{-1, 1}), 135.0f);
    EXPECT_EQ(Angle(Vector2{0, 0}, Vector2{1, 0}), 0.0f);
}

TEST(Vector, SignedAngleSignFollowsTheAxis)
{
    const struct {
        Vector3 a, b, axis;
        float expected;
    } cases[] = {
        {kForward, kRight, kUp, 90.0f},     // yaw right is positive
        {kForward, kLeft, kUp, -90.0f},
        {kForward, kRight, kDown, -90.0f},  // flipping the axis flips the sign
        {kForward, kDown, kRight, 90.0f},   // pitch nose down is positive about right
        {kUp, kLeft, kForward, 90.0f},      // roll left is positive about forward
        {kForward, kBack, kUp, 180.0f},     // no turn sense: positive
        {kForward, {1, 0, 1}, {0, 10, 0}, 45.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(SignedAngle(c.a, c.b, c.axis), c.expected, 1e-5f)
            << test::Str(c.a) << " -> " << test::Str(c.b) << " about " << test::Str(c.axis);
}

TEST(Vector, SignedAngleAgreesWithAngleAxis)
{
    for (float angle : {-170.0f, -90.0f, -12.5f, 0.5f, 45.0f, 179.0f}) {
        for (const Vector3& axis : {kUp, kRight, kForward, Normalized(Vector3{1, -2, 0.5f})}) {
            const Vector3 a = Normalized(Cross(axis, Vector3{0.3f, 0.4f, 0.5f}));
            const Vector3 b = AngleAxis(angle, axis) * a;
            EXPECT_NEAR(SignedAngle(a, b, axis), angle, 1e-3f) << angle << " about " << test::Str(axis);
        }
    }
}

TEST(Vector, SignedAngle2DIsCounterClockwise)
{
    EXPECT_FLOAT_EQ(SignedAngle(Vector2{1, 0}, Vector2{0, 1}), 90.0f);
    EXPECT_FLOAT_EQ(SignedAngle(Vector2{1, 0}, Vector2{0, -1}), -90.0f);
    EXPECT_FLOAT_EQ(SignedAngle(Vector2{0, 1}, Vector2{-1, 0}), 90.0f);
}

TEST(Vector, ProjectionsAndReflection)
{
    const Vector3 v{1, 2, 3};
    EXPECT_TRUE(Near(Project(v, Vector3{0, 2, 0}), Vector3{0, 2, 0}, 1e-6f));
    EXPECT_TRUE(Near(Project(v, Vector3{1, 0, 1}), Vector3{2, 0, 2}, 1e-6f));
    EXPECT_TRUE(Near(Project(v, kZero), kZero, 0.0f));
    EXPECT_TRUE(Near(ProjectOnPlane(v, Vector3{0, 5, 0}), Vector3{1, 0, 3}, 1e-6f));
    EXPECT_TRUE(Near(ProjectOnPlane(v, kZero), v, 0.0f));
    EXPECT_TRUE(Near(Reflect(Vector3{1, -1, 0}, kUp), Vector3{1, 1, 0}, 0.0f));
    EXPECT_TRUE(Near(Reflect(Vector3{0, 0, 2}, kBack), Vector3{0, 0, -2}, 0.0f));
}

TEST(Vector, MoveTowards)
{
    const struct {
        Vector3 current, target;
        float maxDistance;
        Vector3 expected;
    } cases[] = {
        {kZero, {10, 0, 0}, 3.0f, {3, 0, 0}},
        {kZero, {3, 4, 0}, 5.0f, {3, 4, 0}},    // exactly the remaining distance
        {kZero, {3, 4, 0}, 100.0f, {3, 4, 0}},  // does not pass the target
        {{1, 1, 1}, {1, 1, 1}, 2.0f, {1, 1, 1}},
        {{1, 1, 1}, {1, 1, 1}, -2.0f, {1, 1, 1}},
        {kZero, {0, 0, 10}, -2.0f, {0, 0, -2}},  // negative steps away
        {{1, 2, 3}, {1, 2, 3 + 8}, 2.0f, {1, 2, 5}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Near(MoveTowards(c.current, c.target, c.maxDistance), c.expected, 1e-6f))
            << test::Str(c.current) << " -> " << test::Str(c.target) << " by " << c.maxDistance;
    EXPECT_TRUE(Near(MoveTowards(Vector2{0, 0}, Vector2{0, 4}, 1.0f), Vector2{0, 1}, 0.0f));
}

TEST(Vector, MoveTowardsNeverPassesTarget)
{
    const Vector3 target{-4.0f, 7.5f, 0.25f};
    Vector3 position{1.0f, 0.0f, 2.0f};
    float remaining = Distance(position, target);
    for (int step = 0; step < 100 && position != target; ++step) {
        position = MoveTowards(position, target, 0.73f);
        const float now = Distance(position, target);
        EXPECT_LT(now, remaining);
        remaining = now;
    }
    EXPECT_EQ(position, target);
}

TEST(Vector, LerpClampMagnitudeScale)
{
    const Vector3 a{1, 0, 0};
    const Vector3 b{3, 2, 0};
    EXPECT_TRUE(Near(Lerp(a, b, 0.5f), Vector3{2, 1, 0}, 0.0f));
    EXPECT_TRUE(Near(Lerp(a, b, 2.0f), b, 0.0f));
    EXPECT_TRUE(Near(Lerp(a, b, -1.0f), a, 0.0f));
    EXPECT_TRUE(Near(LerpUnclamped(a, b, 2.0f), Vector3{5, 4, 0}, 0.0f));

    EXPECT_TRUE(Near(ClampMagnitude(Vector3{3, 4, 0}, 2.0f), Vector3{1.2f, 1.6f, 0}, 1e-6f));
    EXPECT_TRUE(Near(ClampMagnitude(Vector3{3, 4, 0}, 10.0f), Vector3{3, 4, 0}, 0.0f));
    EXPECT_TRUE(Near(ClampMagnitude(Vector3{3, 4, 0}, 0.0f), kZero, 0.0f));

    EXPECT_TRUE(Near(Scale(Vector3{1, 2, 3}, Vector3{4, 5, -6}), Vector3{4, 10, -18}, 0.0f));
}

TEST(Vector, IsFinite)
{
    EXPECT_TRUE(IsFinite(Vector3{1, -2, 3e38f}));
    EXPECT_FALSE(IsFinite(Vector3{1, kNaN, 0}));
    EXPECT_FALSE(IsFinite(Vector3{0, 0, -kInfinity}));
    EXPECT_FALSE(IsFinite(Vector2{kInfinity, 0}));
    EXPECT_FALSE(IsFinite(Quaternion{1, 0, kNaN, 0}));
    EXPECT_TRUE(IsFinite(kIdentityRotation));
}

// The spring on a point: a far target is approached at no more than maxSpeed as a
// whole (a diagonal is not faster than an axis), it lands without overshoot, and a
// zero frame leaves the state alone.
TEST(Vector, SmoothDampCapsTheSpeedAsAWholeAndLandsWithoutOvershoot)
{
    for (const Vector3 target : {Vector3{1, 0, 0}, Vector3{1, 1, 1}, Vector3{0, -0.05f, 0}}) {
        Vector3 p{0.0f}, v{0.0f};
        const float dt = 1.0f / 60.0f;
        float fastest = 0.0f;
        for (int i = 0; i < 240; ++i) {
            const Vector3 next = SmoothDamp(p, target, v, 0.2f, 1.0f, dt);
            fastest = std::max(fastest, Magnitude(next - p) / dt);
            EXPECT_LE(Dot(next - target, target), 1e-6f) << "past the target at step " << i;
            p = next;
        }
        EXPECT_LE(fastest, 1.01f) << target.x << " " << target.y << " " << target.z;
        EXPECT_TRUE(Near(p, target, 1e-3f));
    }
    Vector3 v{0.3f, 0, 0};
    EXPECT_TRUE(Near(SmoothDamp(Vector3{1, 2, 3}, kZero, v, 0.2f, 1.0f, 0.0f), Vector3{1, 2, 3}, 0.0f));
    EXPECT_EQ(v.x, 0.3f);
}

}  // namespace
}  // namespace engine

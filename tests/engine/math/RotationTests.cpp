#include "support/MathExpect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace engine {
namespace {

using test::Near;
using test::SameAngle;
using test::SameRotation;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct RotatedVector {
    Quaternion rotation;
    Vector3 in, expected;
    const char* label;
};

// Hand-computed: the algebra is glm's, the frame left-handed.
TEST(Rotation, AngleAxisTurnsClockwiseSeenFromTheAxisTip)
{
    const RotatedVector cases[] = {
        {AngleAxis(90, kUp), kForward, kRight, "yaw right"},
        {AngleAxis(90, kRight), kForward, kDown, "pitch nose down"},
        {AngleAxis(90, kForward), kUp, kLeft, "roll left"},
        {AngleAxis(-90, kUp), kForward, kLeft, "negative yaw"},
        {AngleAxis(180, kUp), kRight, kLeft, "half turn"},
        {AngleAxis(90, Vector3{0, 5, 0}), kForward, kRight, "axis of any length"},
        {AngleAxis(120, Vector3{1, 1, 1}), kRight, kUp, "about the diagonal"},
        {AngleAxis(90, kZero), kForward, kForward, "zero axis is identity"},
    };
    for (const auto& c : cases) EXPECT_TRUE(Near(c.rotation * c.in, c.expected, 1e-6f)) << c.label;
}

TEST(Rotation, EulerAppliesRollThenPitchThenYaw)
{
    const RotatedVector cases[] = {
        {Euler(0, 90, 0), kForward, kRight, "yaw 90"},
        {Euler(90, 0, 0), kForward, kDown, "pitch 90"},
        {Euler(0, 0, 90), kUp, kLeft, "roll 90"},
        {Euler(90, 90, 0), kForward, kDown, "pitch then yaw: nose down stays down"},
        {Euler(90, 90, 0), kUp, kRight, "pitch then yaw: top turns to the right"},
        {Euler(0, 90, 90), kUp, kForward, "roll then yaw"},
        {Euler(0, 90, 90), kRight, kUp, "roll then yaw"},
        {Euler(90, 0, 90), kRight, kForward, "roll then pitch"},
        {Euler(90, 0, 90), kUp, kLeft, "roll then pitch"},
        {Euler(Vector3{-90, 0, 0}), kForward, kUp, "vector form"},
    };
    for (const auto& c : cases) EXPECT_TRUE(Near(c.rotation * c.in, c.expected, 1e-6f)) << c.label;

    // Angles that are not right angles tell every other order apart.
    const Quaternion composed = AngleAxis(45, kUp) * AngleAxis(30, kRight) * AngleAxis(60, kForward);
    EXPECT_TRUE(SameRotation(Euler(30, 45, 60), composed, 1e-6f));
}

TEST(Rotation, EulerAnglesReadBackInZeroTo360)
{
    const struct {
        Vector3 in, expected;
    } cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 370, 0}, {0, 10, 0}},
        {{100, 0, 0}, {80, 180, 180}},   // pitch is read within +-90
        {{180, 0, 0}, {0, 180, 180}},
        {{45, -135, 170}, {45, 225, 170}},
        {{90, 30, 0}, {90, 30, 0}},      // gimbal lock: roll reads 0...
        {{90, 30, 20}, {90, 10, 0}},     // ...and yaw takes yaw - roll
        {{-90, 30, 20}, {270, 50, 0}},   // or yaw + roll, nose up
    };
    for (const auto& c : cases) {
        const Vector3 out = EulerAngles(Euler(c.in));
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_TRUE(SameAngle(out[axis], c.expected[axis], 2e-4f)) << test::Str(c.in) << " axis " << axis;
            EXPECT_GE(out[axis], 0.0f) << test::Str(c.in);
            EXPECT_LT(out[axis], 360.0f) << test::Str(c.in);
        }
    }
    EXPECT_EQ(EulerAngles(kIdentityRotation), kZero);  // exactly, not 1e-6 off
    EXPECT_EQ(EulerAngles(Quaternion{0, 0, 0, 0}), kZero);
}

void ExpectRoundTrip(const Quaternion& q, const char* label)
{
    const Vector3 angles = EulerAngles(q);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_GE(angles[axis], 0.0f) << label;
        EXPECT_LT(angles[axis], 360.0f) << label;
    }
    EXPECT_TRUE(SameRotation(Euler(angles), Normalized(q), 1e-5f)) << label << " read " << test::Str(angles);
}

TEST(Rotation, EulerAnglesRoundTripEverywhereIncludingGimbalLock)
{
    for (float x = -180; x <= 180; x += 15)
        for (float y = -180; y <= 180; y += 30)
            for (float z = -180; z <= 180; z += 45) ExpectRoundTrip(Euler(x, y, z), "grid");

    for (float pitch : {89.9f, 89.99f, 89.999f, 89.9999f, 90.0001f, 90.01f, -89.999f, -90.0f, -90.001f})
        for (float roll : {0.0f, 25.0f, -160.0f}) ExpectRoundTrip(Euler(pitch, 40.0f, roll), "near gimbal");

    std::mt19937 random(7);
    std::uniform_real_distribution<float> component(-1.0f, 1.0f);
    for (int i = 0; i < 500; ++i) {
        const Quaternion q{component(random), component(random), component(random), component(random)};
        if (Dot(q, q) < 1e-3f) continue;
        ExpectRoundTrip(q * 3.0f, "random, not unit");
    }
}

TEST(Rotation, LookRotation)
{
    const struct {
        Vector3 forward, up;
        Quaternion expected;
        const char* label;
    } cases[] = {
        {kForward, kUp, kIdentityRotation, "ahead"},
        {kRight, kUp, Euler(0, 90, 0), "right"},
        {kBack, kUp, Euler(0, 180, 0), "behind"},
        {{1, 0, 1}, kUp, Euler(0, 45, 0), "any length"},
        {{0, -1, 1}, kUp, Euler(45, 0, 0), "nose down"},
        {{0, 1, -1}, kUp, Euler(-45, 180, 0), "nose up, behind"},
        {kForward, kRight, Euler(0, 0, -90), "rolled: top to the right"},
        {kForward, {0, 1, 1}, kIdentityRotation, "up not perpendicular"},
        {kDown, kUp, Euler(90, 0, 0), "straight down: pure pitch"},
        {kUp, kUp, Euler(-90, 0, 0), "straight up: pure pitch"},
        {kRight, kZero, Euler(0, 90, 0), "zero up: pure yaw"},
        {kZero, kUp, kIdentityRotation, "zero forward"},
        {{kNaN, 0, 1}, kUp, kIdentityRotation, "NaN forward"},
    };
    for (const auto& c : cases) {
        const Quaternion q = LookRotation(c.forward, c.up);
        EXPECT_TRUE(IsFinite(q)) << c.label;
        EXPECT_TRUE(SameRotation(q, c.expected, 1e-6f)) << c.label;
    }
    EXPECT_TRUE(SameRotation(LookRotation(kRight), Euler(0, 90, 0), 1e-6f)) << "default up";
}

TEST(Rotation, LookRotationKeepsUpAsCloseAsPossible)
{
    const Vector3 ups[] = {kUp, Normalized(Vector3{0.2f, 1, -0.3f})};
    const Vector3 forwards[] = {{3, -1, 2}, {-0.1f, 0.9f, -0.4f}, {0, 0, -1}, {1e-3f, 1, 0},
                                {0.2f + 2e-4f, 1, -0.3f}};  // next to parallel with the tilted up
    for (const Vector3& up : ups) {
        for (const Vector3& forward : forwards) {
            const Quaternion q = LookRotation(forward, up);
            EXPECT_TRUE(Near(Forward(q), Normalized(forward), 2e-6f)) << test::Str(forward);
            EXPECT_NEAR(Dot(Right(q), up), 0.0f, 2e-6f) << test::Str(forward);  // no bank
            EXPECT_GT(Dot(Up(q), up), 0.0f) << test::Str(forward);              // not upside down
        }
    }
}

TEST(Rotation, FromToRotationIsTheShortestTurn)
{
    const struct {
        Vector3 from, to;
    } cases[] = {
        {kForward, kRight},
        {kUp, {0, 0, 7}},
        {{1, 2, 3}, {-3, 1, 0.5f}},
        {kForward, {1e-4f, 0, 1}},         // almost no turn
        {kForward, kBack},                 // opposite: any perpendicular axis
        {kUp, kDown},
        {kRight, kLeft * 2.0f},
        {{1, 2, 3}, {-1, -2, -3}},
        {kForward, {1e-4f, 0, -1}},        // almost opposite
        {{0.3f, -0.2f, 0.9f}, {-0.3f, 0.2f + 1e-5f, -0.9f}},
    };
    for (const auto& c : cases) {
        const Quaternion q = FromToRotation(c.from, c.to);
        const std::string label = test::Str(c.from) + " -> " + test::Str(c.to);
        EXPECT_NEAR(Dot(q, q), 1.0f, 1e-6f) << label;
        EXPECT_TRUE(Near(q * Normalized(c.from), Normalized(c.to), 2e-6f)) << label;
        EXPECT_NEAR(Angle(kIdentityRotation, q), Angle(c.from, c.to), 2e-3f) << label;
    }
    EXPECT_EQ(FromToRotation(kZero, kUp), kIdentityRotation);
    EXPECT_EQ(FromToRotation(kUp, kZero), kIdentityRotation);
}

TEST(Rotation, SlerpIsConstantSpeedOnTheShorterArc)
{
    const Quaternion yaw90 = Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Slerp(kIdentityRotation, yaw90, 0.5f), Euler(0, 45, 0), 1e-6f));
    EXPECT_TRUE(SameRotation(Slerp(kIdentityRotation, -yaw90, 0.5f), Euler(0, 45, 0), 1e-6f));
    EXPECT_TRUE(SameRotation(Slerp(kIdentityRotation, Euler(0, 270, 0), 0.5f), Euler(0, -45, 0), 1e-6f));
    EXPECT_TRUE(SameRotation(Slerp(kIdentityRotation, yaw90, 2.0f), yaw90, 1e-6f));
    EXPECT_TRUE(SameRotation(Slerp(kIdentityRotation, yaw90, -1.0f), kIdentityRotation, 1e-6f));
    EXPECT_TRUE(SameRotation(SlerpUnclamped(kIdentityRotation, yaw90, 1.5f), Euler(0, 135, 0), 1e-6f));
    EXPECT_TRUE(SameRotation(SlerpUnclamped(kIdentityRotation, yaw90, -0.5f), Euler(0, -45, 0), 1e-6f));

    const Quaternion a = Euler(10, 20, 30);
    const Quaternion ends[] = {Euler(-40, 100, 5), a * AngleAxis(0.01f, Vector3{1, 2, 3}),
                               a * AngleAxis(179.0f, kUp)};
    for (const Quaternion& b : ends) {
        const float total = Angle(a, b);
        for (float t : {0.1f, 0.25f, 0.5f, 0.9f}) {
            const Quaternion q = Slerp(a, b, t);
            EXPECT_NEAR(Dot(q, q), 1.0f, 1e-6f);
            EXPECT_NEAR(Angle(a, q), t * total, 1e-4f + 1e-5f * total) << "t " << t << " of " << total;
            EXPECT_NEAR(Angle(q, b), (1.0f - t) * total, 1e-4f + 1e-5f * total) << "t " << t << " of " << total;
        }
    }
}

TEST(Rotation, LerpIsNormalizedOnTheShorterArc)
{
    const Quaternion yaw90 = Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Lerp(kIdentityRotation, yaw90, 0.5f), Euler(0, 45, 0), 1e-6f));
    EXPECT_TRUE(SameRotation(Lerp(kIdentityRotation, -yaw90, 0.5f), Euler(0, 45, 0), 1e-6f));
    EXPECT_TRUE(SameRotation(Lerp(kIdentityRotation, yaw90, 3.0f), yaw90, 1e-6f));
    const Quaternion q = Lerp(Euler(10, 0, 0), Euler(0, 0, 80), 0.3f);
    EXPECT_NEAR(Dot(q, q), 1.0f, 1e-6f);
}

TEST(Rotation, RotateTowardsStepsAndLandsExactly)
{
    const Quaternion to = Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(RotateTowards(kIdentityRotation, to, 30.0f), Euler(0, 30, 0), 1e-6f));
    EXPECT_EQ(RotateTowards(kIdentityRotation, to, 100.0f), to);
    EXPECT_EQ(RotateTowards(kIdentityRotation, to, 0.0f), kIdentityRotation);

    const Quaternion target = Euler(-30, 150, 45);
    Quaternion q = Euler(20, -10, 0);
    float remaining = Angle(q, target);
    int steps = 0;
    while (q != target && steps < 100) {
        q = RotateTowards(q, target, 7.0f);
        const float now = Angle(q, target);
        EXPECT_LE(now, remaining);
        EXPECT_NEAR(remaining - now, std::min(7.0f, remaining), 2e-3f);
        remaining = now;
        ++steps;
    }
    EXPECT_EQ(q, target);
}

TEST(Rotation, AngleBetweenRotations)
{
    const Quaternion yaw90 = Euler(0, 90, 0);
    const Quaternion a = Euler(10, 20, 30);
    const struct {
        Quaternion a, b;
        float expected;
        float tolerance;
    } cases[] = {
        {kIdentityRotation, yaw90, 90.0f, 1e-4f},
        {kIdentityRotation, -yaw90, 90.0f, 1e-4f},   // q and -q are one rotation
        {yaw90, -yaw90, 0.0f, 0.0f},
        {kIdentityRotation, Euler(0, 270, 0), 90.0f, 1e-4f},
        {kIdentityRotation, Euler(0, 0, 180), 180.0f, 1e-4f},
        {a, a * AngleAxis(0.001f, kUp), 0.001f, 5e-5f},  // small angles are not rounded to 0
        {a * 2.0f, Euler(10, 20, 60) * 0.5f, 30.0f, 1e-4f},
    };
    for (const auto& c : cases) EXPECT_NEAR(Angle(c.a, c.b), c.expected, c.tolerance);
}

TEST(Rotation, InverseAxesAndNormalize)
{
    const Quaternion q = Euler(-35, 120, 10);
    const Vector3 v{1, -2, 0.5f};
    EXPECT_TRUE(Near(Inverse(q) * Rotate(q, v), v, 1e-5f));
    EXPECT_TRUE(SameRotation(q * Inverse(q), kIdentityRotation, 1e-6f));

    const Quaternion yaw90 = Euler(0, 90, 0);
    EXPECT_TRUE(Near(Right(yaw90), kBack, 1e-6f));
    EXPECT_TRUE(Near(Up(yaw90), kUp, 1e-6f));
    EXPECT_TRUE(Near(Forward(yaw90), kRight, 1e-6f));
    EXPECT_TRUE(Near(Right(Euler(0, 0, 90)), kUp, 1e-6f));

    EXPECT_EQ(Normalized(Quaternion{2, 0, 0, 0}), kIdentityRotation);
    EXPECT_EQ(Normalized(Quaternion{0, 0, 3, 0}), (Quaternion{0, 0, 1, 0}));
    EXPECT_EQ(Normalized(Quaternion{0, 0, 0, 0}), kIdentityRotation);
    EXPECT_EQ(Normalized(Quaternion{kNaN, 0, 0, 0}), kIdentityRotation);
}

}  // namespace
}  // namespace engine

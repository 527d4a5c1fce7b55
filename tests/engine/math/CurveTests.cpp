#include "engine/math/Math.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>


namespace engine {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct Sample {
    float t, expected;
};

// Three keys; the middle one has different in and out slopes, the second segment is
// two units wide so that tangents must be scaled by the segment width.
class ThreeKeyCurve : public ::testing::Test {
protected:
    ResponseCurve curve{{{0.0f, -1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 2.0f, -1.0f}, {3.0f, 0.5f, 0.0f, 0.0f}}};
};

TEST_F(ThreeKeyCurve, EvaluatesHermiteBetweenKeysAndClampsOutside)
{
    const Sample samples[] = {
        {-5.0f, -1.0f},  {0.0f, -1.0f},   // before and at the first key
        {0.25f, -0.78125f}, {0.5f, -0.25f},  // first segment: uses the middle key's in-tangent
        {1.0f, 1.0f},
        {1.5f, 0.640625f}, {2.0f, 0.5f},  // second segment: out-tangent times width 2
        {3.0f, 0.5f},    {10.0f, 0.5f},   {kInfinity, 0.5f}, {-kInfinity, -1.0f},
    };
    for (const auto& s : samples) EXPECT_NEAR(curve.Evaluate(s.t), s.expected, 1e-6f) << "t = " << s.t;
}

TEST_F(ThreeKeyCurve, TangentsAreSlopesPerUnitTime)
{
    const float h = 1e-3f;
    EXPECT_NEAR((curve.Evaluate(1.0f) - curve.Evaluate(1.0f - h)) / h, 2.0f, 0.02f);
    EXPECT_NEAR((curve.Evaluate(1.0f + h) - curve.Evaluate(1.0f)) / h, -1.0f, 0.02f);
    EXPECT_NEAR((curve.Evaluate(h) - curve.Evaluate(0.0f)) / h, 0.0f, 0.02f);
}

TEST_F(ThreeKeyCurve, KeysInAnyOrderAndAddKeyGiveTheSameCurve)
{
    const ResponseCurve shuffled{{{3.0f, 0.5f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 2.0f, -1.0f}}};
    ResponseCurve added;
    EXPECT_EQ(added.AddKey({1.0f, 1.0f, 2.0f, -1.0f}), 0);
    EXPECT_EQ(added.AddKey({3.0f, 0.5f, 0.0f, 0.0f}), 1);
    EXPECT_EQ(added.AddKey({0.0f, -1.0f, 0.0f, 0.0f}), 0);
    ASSERT_EQ(added.Keys().size(), 3u);
    for (float t = -0.5f; t <= 3.5f; t += 0.125f) {
        EXPECT_EQ(shuffled.Evaluate(t), curve.Evaluate(t)) << t;
        EXPECT_EQ(added.Evaluate(t), curve.Evaluate(t)) << t;
    }
}

TEST_F(ThreeKeyCurve, AddKeyRejectsAnOccupiedOrNonFiniteTime)
{
    EXPECT_EQ(curve.AddKey({1.0f, 50.0f}), -1);
    EXPECT_EQ(curve.AddKey({kNaN, 50.0f}), -1);
    EXPECT_EQ(curve.AddKey({kInfinity, 50.0f}), -1);
    EXPECT_EQ(curve.Keys().size(), 3u);
    EXPECT_EQ(curve.Evaluate(1.0f), 1.0f);
}

TEST_F(ThreeKeyCurve, EvaluateDoesNotAllocate)
{
    const test::AllocationCounter allocations;
    float sum = 0.0f;
    for (float t = -1.0f; t < 4.0f; t += 0.01f) sum += curve.Evaluate(t);
    EXPECT_EQ(allocations.Count(), 0);
    EXPECT_TRUE(std::isfinite(sum));
}

TEST(ResponseCurve, FactoriesAndSmallCurves)
{
    const ResponseCurve linear = ResponseCurve::Linear(0.0f, 0.0f, 2.0f, 10.0f);
    const ResponseCurve ease = ResponseCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    const ResponseCurve point = ResponseCurve::Linear(1.0f, 5.0f, 1.0f, 7.0f);
    const ResponseCurve constant = ResponseCurve::Constant(3.0f);
    const ResponseCurve oneKey{{{2.0f, 7.0f, 100.0f, -100.0f}}};
    const ResponseCurve empty;

    const struct {
        const ResponseCurve* curve;
        float t, expected;
    } cases[] = {
        {&linear, 0.5f, 2.5f},  {&linear, 1.0f, 5.0f},     {&linear, 1.9f, 9.5f},
        {&linear, -1.0f, 0.0f}, {&linear, 3.0f, 10.0f},
        {&ease, 0.5f, 0.5f},    {&ease, 0.25f, 0.15625f},  {&ease, 2.0f, 1.0f},
        {&point, -3.0f, 5.0f},  {&point, 1.0f, 5.0f},      {&point, 9.0f, 5.0f},
        {&constant, -1e9f, 3.0f}, {&constant, 0.0f, 3.0f}, {&constant, 1e9f, 3.0f},
        {&oneKey, 1.0f, 7.0f},  {&oneKey, 2.0f, 7.0f},     {&oneKey, 3.0f, 7.0f},
        {&empty, 0.0f, 0.0f},   {&empty, kNaN, 0.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.t), c.expected, 1e-5f) << "t = " << c.t;
    EXPECT_EQ(point.Keys().size(), 1u);
    EXPECT_TRUE(std::isnan(linear.Evaluate(kNaN)));
}

TEST(ResponseCurve, InfiniteTangentsMakeSteps)
{
    const ResponseCurve outStep{{{0.0f, 1.0f, 0.0f, kInfinity}, {1.0f, 4.0f, 0.0f, 0.0f}, {2.0f, 0.0f}}};
    const ResponseCurve inStep{{{0.0f, 1.0f}, {1.0f, 4.0f, -kInfinity, 0.0f}, {2.0f, 0.0f}}};
    for (const ResponseCurve* curve : {&outStep, &inStep}) {
        const Sample samples[] = {{0.0f, 1.0f}, {0.5f, 1.0f}, {0.999f, 1.0f}, {1.0f, 4.0f}, {1.5f, 2.0f}};
        for (const auto& s : samples) EXPECT_FLOAT_EQ(curve->Evaluate(s.t), s.expected) << "t = " << s.t;
    }
}

TEST(ResponseCurve, KeysSharingATimeMakeAJump)
{
    const ResponseCurve curve{{{0.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 5.0f}, {2.0f, 5.0f}, {2.0f, 9.0f}}};
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f);
    EXPECT_NEAR(curve.Evaluate(0.9999f), 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 5.0f);  // the later key rules from its time on
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 5.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(2.0f), 9.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(3.0f), 9.0f);

    const ResponseCurve atStart{{{0.0f, 1.0f}, {0.0f, 2.0f}, {1.0f, 2.0f}}};
    EXPECT_FLOAT_EQ(atStart.Evaluate(-1.0f), 1.0f);
    EXPECT_FLOAT_EQ(atStart.Evaluate(0.0f), 2.0f);
}

TEST(ResponseCurve, KeysWithoutAFiniteTimeAreDropped)
{
    const ResponseCurve curve{{{kNaN, 100.0f}, {0.0f, 0.0f}, {kInfinity, 50.0f}, {1.0f, 1.0f}, {-kInfinity, 9.0f}}};
    ASSERT_EQ(curve.Keys().size(), 2u);
    EXPECT_FLOAT_EQ(curve.Evaluate(-10.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(curve.Evaluate(10.0f), 1.0f);
}

}  // namespace
}  // namespace engine

#include "flight/PID.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vyr {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(PID, TermsByHand)
{
    PID pid({2.0f, 0.5f, 0.1f});
    // First call: the derivative is taken against an error of 0.
    EXPECT_NEAR(pid.UpdateUnclamped(0.3f, 0.1f), 2.0f * 0.3f + 0.5f * 0.03f + 0.1f * 3.0f, 1e-6f);
    EXPECT_NEAR(pid.integral, 0.03f, 1e-7f);
    EXPECT_EQ(pid.lastError, 0.3f);
    // Second call: the error falls to 0.1.
    EXPECT_NEAR(pid.UpdateUnclamped(0.1f, 0.1f), 2.0f * 0.1f + 0.5f * 0.04f + 0.1f * -2.0f, 1e-6f);
    EXPECT_NEAR(pid.integral, 0.04f, 1e-7f);
}

TEST(PID, IntegralIsHeldWithinOneOverKiButTheOutputSeesItBeforeTheClamp)
{
    PID pid({0.0f, 4.0f, 0.0f});
    pid.integral = 0.2f;  // 1/Ki = 0.25
    const float out = pid.UpdateUnclamped(1.0f, 0.5f);
    EXPECT_NEAR(out, 4.0f * 0.7f, 1e-6f);
    EXPECT_EQ(pid.integral, 0.25f);
    pid.UpdateUnclamped(-3.0f, 1.0f);
    EXPECT_EQ(pid.integral, -0.25f);
}

TEST(PID, WithoutIntegralGainTheIntegralIsNeverTouched)
{
    for (float ki : {0.0f, -1.0f}) {
        PID pid({1.0f, ki, 0.2f});
        pid.integral = 0.75f;
        for (int i = 0; i < 100; ++i) pid.Update(std::sin(i * 0.3f) * 5.0f, kDt);
        EXPECT_EQ(pid.integral, 0.75f) << "Ki " << ki;
    }
}

TEST(PID, UpdateNeverLeavesMinusOneToOne)
{
    const float gains[][3] = {{50.0f, 10.0f, 5.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 100.0f}, {-20.0f, 3.0f, -2.0f}};
    const float errors[] = {0.0f, 0.01f, -0.5f, 3.0f, -1e6f, 1e30f, kInf, -kInf, kNaN};
    const float steps[] = {kDt, 0.0f, 1e-9f, -kDt, kNaN};
    for (const auto& g : gains) {
        PID pid({g[0], g[1], g[2]});
        for (float dt : steps)
            for (float e : errors) {
                const float out = pid.Update(e, dt);
                ASSERT_GE(out, -1.0f) << e << " " << dt;
                ASSERT_LE(out, 1.0f) << e << " " << dt;
            }
    }
}

TEST(PID, APausedStepLetsNoTimePassAndLeavesNoInfinityBehind)
{
    PID pid({1.0f, 2.0f, 0.5f});
    pid.Update(0.4f, kDt);
    const float integral = pid.integral, lastError = pid.lastError;

    // timeFrame 0 while paused: no derivative (it would be ±inf, or 0/0), nothing integrated.
    const float paused = pid.UpdateUnclamped(0.6f, 0.0f);
    EXPECT_TRUE(std::isfinite(paused));
    EXPECT_NEAR(paused, 1.0f * 0.6f + 2.0f * integral, 1e-6f);
    EXPECT_EQ(pid.integral, integral);
    EXPECT_EQ(pid.lastError, lastError);
    EXPECT_TRUE(std::isfinite(pid.UpdateUnclamped(lastError, 0.0f)));

    // After the pause, the controller goes on as if the paused calls had not happened.
    PID reference({1.0f, 2.0f, 0.5f});
    reference.Update(0.4f, kDt);
    EXPECT_EQ(pid.UpdateUnclamped(0.5f, kDt), reference.UpdateUnclamped(0.5f, kDt));
}

TEST(PID, ANonFiniteErrorIsNotKept)
{
    PID pid({1.0f, 2.0f, 0.5f});
    pid.Update(0.4f, kDt);
    const float integral = pid.integral, lastError = pid.lastError;
    for (float bad : {kNaN, kInf, -kInf}) {
        pid.UpdateUnclamped(bad, kDt);
        EXPECT_EQ(pid.integral, integral);
        EXPECT_EQ(pid.lastError, lastError);
    }
    EXPECT_TRUE(std::isfinite(pid.UpdateUnclamped(0.3f, kDt)));
}

TEST(PID, OnTheMeasurementASetpointStepMovesOnlyTheProportionalAndIntegralTerms)
{
    PID pid({1.0f, 0.0f, 0.1f});
    // First call: no kick from a measurement that was never seen before.
    EXPECT_NEAR(pid.UpdateOnMeasurement(0.0f, 0.4f, kDt), -0.4f, 1e-6f);
    // The setpoint jumps by 1, the measurement holds: P only (Update would add 0.1 × 60).
    EXPECT_NEAR(pid.UpdateOnMeasurement(1.0f, 0.4f, kDt), 0.6f, 1e-5f);
    EXPECT_NEAR(pid.UpdateOnMeasurement(0.0f, 0.4f, kDt), -0.4f, 1e-5f);
    // The measurement rises by 0.01 in one step: the derivative resists it, −Kd × 0.6 per s.
    EXPECT_NEAR(pid.UpdateOnMeasurement(0.0f, 0.41f, kDt), -0.41f - 0.1f * 0.6f, 1e-4f);
    EXPECT_NEAR(pid.lastError, -0.41f, 1e-6f);
    // A paused step changes nothing it would differentiate against.
    EXPECT_NEAR(pid.UpdateOnMeasurement(0.0f, 0.5f, 0.0f), -0.5f, 1e-6f);
    EXPECT_NEAR(pid.UpdateOnMeasurement(0.0f, 0.41f, kDt), -0.41f, 1e-4f);
}

// A director asked twice in one step (a guard's point, then a manoeuvre's) answers each
// from the state before the step; only the step's last call carries on.
TEST(PID, InOneStepEachCallStartsFromTheStateBeforeTheStep)
{
    PID once({0.05f, 0.5f, 0.01f}), twice({0.05f, 0.5f, 0.01f});
    double step = 0.0;
    for (float error : {30.0f, 31.0f, 32.0f}) {
        step += 1.0;
        const float alone = once.UpdateInStep(error, kDt, step);
        twice.UpdateInStep(-60.0f, kDt, step); // another point first
        // Without the restart the jump from −60° would read as a rate and kick it to −1.
        EXPECT_FLOAT_EQ(twice.UpdateInStep(error, kDt, step), alone) << error;
        EXPECT_EQ(twice.integral, once.integral);
        EXPECT_EQ(twice.lastError, once.lastError);
    }
}

} // namespace
} // namespace vyr

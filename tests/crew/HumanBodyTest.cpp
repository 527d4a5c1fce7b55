// The body under g-load, as a table of load profiles against time.

#include "crew/HumanBody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using vyr::HumanBody;

constexpr float kDt = 1.0f / 60.0f;

/// Runs `body` under g(t) from t0 until t1 (s).
void Fly(HumanBody& body, const std::function<float(float)>& g, float t0, float t1)
{
    for (float t = t0; t < t1 - 0.5f * kDt; t += kDt) body.ApplyForces(g(t), kDt);
}

struct Checkpoint {
    float time;    ///< s since the start of the profile
    bool gloc;
    float stamina; ///< Stamina() expected, or NaN for "not checked"
};

struct Profile {
    std::string name;
    std::function<float(float)> g;
    std::vector<Checkpoint> checkpoints;
};

constexpr float kAny = std::numeric_limits<float>::quiet_NaN();

TEST(HumanBody, LoadProfilesAgainstTime)
{
    // 6 g drains 1.3 per second: empty at 15 / 1.3 = 11.54 s, black-out 2 s later.
    const float sixEmpty = 15.0f / 1.3f;
    // −3 g drains 3 × 4.7 / 2.3 − 4.7 = 1.4348 per second.
    const float minusThreeEmpty = 15.0f / (3.0f * 4.7f / 2.3f - 4.7f);
    const std::vector<Profile> profiles = {
        {"6 g sustained",
         [](float) { return 6.0f; },
         {{5.0f, false, (15.0f - 6.5f) / 15.0f}, {sixEmpty + 1.9f, false, 0.0f}, {sixEmpty + 2.1f, true, 0.0f}}},
        {"-2.3 g is sustainable", [](float) { return -2.3f; }, {{120.0f, false, 1.0f}}},
        {"4.7 g is sustainable", [](float) { return 4.7f; }, {{120.0f, false, 1.0f}}},
        {"-3 g drains",
         [](float) { return -3.0f; },
         {{5.0f, false, 1.0f - 5.0f / minusThreeEmpty},
          {minusThreeEmpty + 1.9f, false, 0.0f},
          {minusThreeEmpty + 2.1f, true, 0.0f}}},
        // Out at 13.54 s; at 1 g stamina returns at once and the buffer drains in 3 s.
        {"recovery after a black-out",
         [](float t) { return t < 14.0f ? 6.0f : 1.0f; },
         {{14.0f, true, 0.0f}, {16.9f, true, kAny}, {17.1f, false, kAny}, {20.0f, false, 1.0f}}},
        // Stamina stops at 0: a minute at 9 g recovers as fast as a short black-out.
        {"a long pull runs up no debt",
         [](float t) { return t < 60.0f ? 9.0f : 1.0f; },
         {{60.0f, true, 0.0f}, {62.9f, true, kAny}, {63.1f, false, kAny}}},
    };
    for (const Profile& p : profiles) {
        SCOPED_TRACE(p.name);
        HumanBody body;
        float t = 0.0f;
        for (const Checkpoint& c : p.checkpoints) {
            Fly(body, p.g, t, c.time);
            t = c.time;
            EXPECT_EQ(body.Gloc(), c.gloc) << "at " << c.time << " s";
            if (!std::isnan(c.stamina)) {
                EXPECT_NEAR(body.Stamina(), c.stamina, 0.01f) << "at " << c.time << " s";
            }
            EXPECT_GE(body.Stamina(), 0.0f);
            EXPECT_LE(body.Stamina(), 1.0f);
        }
    }
}

TEST(HumanBody, BloodShiftFollowsTheLoadAndStaysInRange)
{
    HumanBody body;
    // +3 g adds 2 per second, less than the relaxation of 3 per second: no shift builds up.
    Fly(body, [](float) { return 3.0f; }, 0.0f, 5.0f);
    EXPECT_FLOAT_EQ(body.Blood(), 0.0f);
    Fly(body, [](float) { return 9.0f; }, 0.0f, 5.0f); // 8 − 3 = 5 per second: the limit in 0.6 s
    EXPECT_FLOAT_EQ(body.Blood(), 1.0f);
    Fly(body, [](float) { return -4.0f; }, 0.0f, 10.0f);
    EXPECT_FLOAT_EQ(body.Blood(), -1.0f);
    // Negative blood shift with drained stamina hurts; the pain then recovers slowly.
    EXPECT_GT(body.Pain(), 0.3f);
    const float pain = body.Pain();
    Fly(body, [](float) { return 1.0f; }, 0.0f, 2.0f);
    EXPECT_LT(body.Pain(), pain);
    EXPECT_NEAR(body.Pain(), pain - 2.0f * HumanBody::painRecoveryRate, 0.02f);
}

TEST(HumanBody, AlternatingLoadsMakeSickThenTheFeelingPasses)
{
    HumanBody body;
    // Five pulls between 3 g and −0.5 g, 0.3 s each side: ten swings counted.
    Fly(body, [](float t) { return std::fmod(t, 0.6f) < 0.3f ? -0.5f : 3.0f; }, 0.0f, 3.0f);
    EXPECT_TRUE(body.sick);
    EXPECT_GT(body.sickness, HumanBody::sicknessTrigger);

    // The feeling rises at 1/5 per second towards 1 while sick.
    Fly(body, [](float) { return 1.0f; }, 0.0f, 5.0f);
    EXPECT_NEAR(body.Sickness(), 1.0f, 1e-4f);
    EXPECT_TRUE(body.sick);

    // It falls only once the count has decayed to exactly 0 (0.2 per second).
    const float decay = body.sickness / HumanBody::gSwitchSustain;
    Fly(body, [](float) { return 1.0f; }, 0.0f, decay - 0.2f);
    EXPECT_TRUE(body.sick);
    EXPECT_NEAR(body.Sickness(), 1.0f, 1e-4f);
    Fly(body, [](float) { return 1.0f; }, 0.0f, 2.5f);
    EXPECT_FALSE(body.sick);
    EXPECT_LT(body.Sickness(), 1.0f);
    EXPECT_GT(body.Sickness(), 0.0f);
}

TEST(HumanBody, IgnoresLoadsThatAreNotNumbers)
{
    HumanBody body;
    body.ApplyForces(std::numeric_limits<float>::quiet_NaN(), kDt);
    body.ApplyForces(9.0f, std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(body.Stamina(), 1.0f);
    EXPECT_FLOAT_EQ(body.Blood(), 0.0f);
    EXPECT_EQ(body.sickness, 0.0f);
}

} // namespace

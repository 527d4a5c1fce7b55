// The closed-form path of every shipped round against a fine integration of the full
// drag law, the published velocities, and the helpers' edge cases.

#include "weapons/AmmunitionPreset.h"
#include "weapons/Ballistics.h"
#include "weapons/WeaponsLibrary.h"

#include "engine/assets/ErrorReport.h"
#include "engine/math/Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using engine::Vector3;
using vyr::Ballistics;

// The rounds these tests cover. An id added here also changes the total of 14 that the velocity
// test expects.
constexpr const char* kAmmunition[] = {"ammunition/50_browning", "ammunition/303_british", "ammunition/792_mauser",
                                       "ammunition/20mm_mgff"};

// Loads a preset by its content id. A failed load or a reported error is only an EXPECT here, so
// the result can be null and callers assert it before use.
std::shared_ptr<const vyr::AmmunitionPreset> Shipped(const std::string& id)
{
    vyr::WeaponsLibrary::SetContentRoot(VYR_CONTENT_DIR);
    engine::ErrorReport report;
    auto a = vyr::WeaponsLibrary::GetAmmunition(id, report);
    EXPECT_TRUE(a && report.Empty()) << id << ": " << report.ToString();
    return a;
}

/// Time and height where a round crosses `range` m downrange, integrating
/// v' = −k |v| v + g by the midpoint rule at 0.1 ms, in double precision.
struct Crossing {
    double time, height;
};
// Steps until the round crosses `range` and returns the crossing. A round still short after 20 s
// gives a time of -1, which the caller rejects with its check for a positive time.
Crossing Integrate(double k, double speed, double elevationDeg, double range)
{
    const double g = 9.81, dt = 1e-4;
    const double e = elevationDeg * 3.14159265358979 / 180.0;
    double x = 0, y = 0, vx = speed * std::cos(e), vy = speed * std::sin(e), t = 0;
    while (t < 20.0) {
        const double v = std::hypot(vx, vy);
        // Half a step of drag and gravity gives the velocity at the middle of the step. Position
        // and velocity then advance the whole step from that midpoint, not from the values at its
        // start.
        const double mx = vx - k * v * vx * dt / 2, my = vy - (k * v * vy + g) * dt / 2;
        const double vm = std::hypot(mx, my);
        const double nx = x + mx * dt, ny = y + my * dt;
        vx -= k * vm * mx * dt;
        vy -= (k * vm * my + g) * dt;
        if (nx >= range) {
            // The crossing falls inside this step, so time and height are interpolated linearly:
            // with x at 99.96, nx at 100.04 and a range of 100, f is 0.5.
            const double f = (range - x) / (nx - x);
            return {t + f * dt, y + f * (ny - y)};
        }
        x = nx, y = ny, t += dt;
    }
    return {-1, 0};
}

/// The closed form's time to `range` (bisection on the downrange distance).
Crossing ClosedForm(float k, float speed, float elevationDeg, float range)
{
    const float e = elevationDeg * 3.1415927f / 180.0f;
    const Vector3 dir(0.0f, std::sin(e), std::cos(e));
    float lo = 0.0f, hi = 20.0f;
    // Halves 0 to 20 s, first trying 10 s, until float precision is used up. This needs the
    // downrange distance to grow with time. `lo` stays on the near side of `range`; for a range
    // not reached within 20 s it would close on 20.
    for (int i = 0; i < 60; ++i) {
        const float mid = 0.5f * (lo + hi);
        (Ballistics::Position(dir, speed, k, mid).z < range ? lo : hi) = mid;
    }
    return {lo, Ballistics::Position(dir, speed, k, lo).y};
}

TEST(Ballistics, EveryShippedRoundFollowsAFineIntegrationOfTheDragLawTo1000m)
{
    for (const char* id : kAmmunition) {
        const auto ammo = Shipped(id);
        ASSERT_TRUE(ammo);
        for (const vyr::ProjectileProperties& p : ammo->bullets) {
            for (float elevation : {0.0f, 30.0f}) {
                for (float range : {100.0f, 300.0f, 500.0f, 700.0f, 1000.0f}) {
                    const Crossing ref = Integrate(p.DragCoeff(), p.baseVelocity, elevation, range);
                    const Crossing cf = ClosedForm(p.DragCoeff(), p.baseVelocity, elevation, range);
                    SCOPED_TRACE(std::string(id) + " " + p.name + " at " + std::to_string(int(range)) + " m, " +
                                 std::to_string(int(elevation)) + " deg");
                    ASSERT_GT(ref.time, 0.0);
                    // Half a percent of the time is 5 ms in a one-second flight. The height below
                    // gets 3 cm plus 0.2 percent, so 1.03 m at a height of 500 m.
                    EXPECT_NEAR(cf.time, ref.time, 0.005 * ref.time);
                    // Level, the drop itself; climbing, the height (the drop is a small part of it).
                    EXPECT_NEAR(cf.height, ref.height, 0.03 + 0.002 * std::abs(ref.height));
                }
            }
        }
    }
}

TEST(Ballistics, MuzzleAndRetainedVelocityAt500mMatchThePublishedFigures)
{
    int checked = 0;
    for (const char* id : kAmmunition) {
        const auto ammo = Shipped(id);
        ASSERT_TRUE(ammo);
        // The two lists are matched by index, so a missing velocity would shift or overrun the
        // pairs.
        ASSERT_EQ(ammo->velocityAt500.size(), ammo->bullets.size());
        for (size_t i = 0; i < ammo->bullets.size(); ++i) {
            const vyr::ProjectileProperties& p = ammo->bullets[i];
            SCOPED_TRACE(std::string(id) + " " + p.name);
            const float published = ammo->velocityAt500[i];
            ASSERT_GT(published, 0.0f) << "every shipped round names its retained velocity";
            // At time zero no drag has acted yet, so the speed must be the muzzle velocity itself.
            EXPECT_NEAR(engine::Magnitude(Ballistics::Velocity(engine::kForward, p.baseVelocity, p.DragCoeff(), 0.0f)),
                        p.baseVelocity, 1e-3f);
            const Crossing at500 = ClosedForm(p.DragCoeff(), p.baseVelocity, 0.0f, 500.0f);
            const float v =
                Ballistics::Velocity(engine::kForward, p.baseVelocity, p.DragCoeff(), float(at500.time)).z;
            // Two percent either way: a published 500 m/s accepts 490 to 510.
            EXPECT_NEAR(v, published, 0.02f * published);
            EXPECT_LT(at500.time, p.Lifetime()) << "the round lives past 500 m";
            ++checked;
        }
    }
    // Guards against a preset that loads with bullets missing, which the loops above would pass
    // over silently.
    EXPECT_EQ(checked, 14);
}

TEST(Ballistics, LifetimesFollowTheCalibre)
{
    // Only the diameter is set, the other properties keep their defaults. Lifetime does not simply
    // rise with calibre: 9 mm expects less than 7.62 mm, and 40 and 75 mm share 10 s.
    struct Case {
        float diameter, lifetime;
    } cases[] = {{7.62f, 2.0f}, {9.0f, 1.5f}, {40.0f, 10.0f}, {75.0f, 10.0f}, {23.81f, 6.0f}};
    for (const Case& c : cases) {
        vyr::ProjectileProperties p;
        p.diameter = c.diameter;
        EXPECT_NEAR(p.Lifetime(), c.lifetime, 1e-4f) << c.diameter << " mm";
    }
}

TEST(Ballistics, InterceptionTimeHasAnAnswerInEveryCase)
{
    // Zero is the expected answer when no meeting is possible, and also for a still target, where
    // the flight time would be 0.5 s. Crossing: after 1 s the target is at (300, 400), 500 m away,
    // just what the shot covers. Head-on: 1000 / (700 + 300) = 1 s. At equal speeds the squared
    // term of the intercept equation vanishes, so dividing by it would fail.
    struct Case {
        const char* what;
        float shot;
        Vector3 pos, vel;
        float expected;
    } cases[] = {
        {"still target", 800.0f, {0, 0, 400}, {0, 0, 0}, 0.0f},
        {"crossing target", 500.0f, {0, 0, 400}, {300, 0, 0}, 1.0f},
        {"closing head-on", 700.0f, {0, 0, 1000}, {0, 0, -300}, 1.0f},
        {"as fast as the shot, closing", 300.0f, {0, 0, 600}, {0, 0, -300}, 1.0f},
        {"as fast as the shot, crossing (v.p = 0)", 300.0f, {0, 0, 600}, {300, 0, 0}, 0.0f},
        {"as fast as the shot, fleeing", 300.0f, {0, 0, 600}, {0, 0, 300}, 0.0f},
        {"faster than the shot, fleeing", 300.0f, {0, 0, 600}, {0, 0, 400}, 0.0f},
    };
    for (const Case& c : cases) {
        const float t = Ballistics::InterceptionTime(c.shot, c.pos, c.vel);
        EXPECT_TRUE(std::isfinite(t)) << c.what;
        EXPECT_NEAR(t, c.expected, 1e-3f) << c.what;
    }
}

TEST(Ballistics, SpreadStaysWithinItsAngle)
{
    for (int i = 0; i < 200; ++i) {
        const engine::Quaternion q = Ballistics::Spread(engine::kIdentityRotation, 2.0f);
        // Rounding can lift the dot product of two unit vectors just above 1, where acos gives
        // NaN; the min prevents that. The factor turns radians into degrees.
        const float angle = std::acos(std::min(1.0f, engine::Dot(q * engine::kForward, engine::kForward))) * 57.29578f;
        EXPECT_LE(angle, 2.0f + 1e-3f);
    }
}

} // namespace

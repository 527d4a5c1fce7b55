#include "core/Aerodynamics.h"

#include "engine/math/Vector.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vyr {
namespace {

using engine::Vector3;

// The International Standard Atmosphere's tabulated values (ICAO Doc 7488), by geopotential
// height, which the game does not tell from the geometric one.
TEST(Aerodynamics, AtmosphereByAltitude)
{
    struct Case {
        float alt, temperature, pressure, density;
    };
    const Case cases[] = {
        {0.0f, 15.0f, 101325.0f, 1.2250f},
        {1000.0f, 8.5f, 89874.6f, 1.11164f},
        {5000.0f, -17.5f, 54019.9f, 0.736116f},
        {11000.0f, -56.5f, 22632.1f, 0.363918f}, // the tropopause
        {15000.0f, -56.5f, 12044.6f, 0.193674f}, // isothermal above it
        {20000.0f, -56.5f, 5474.89f, 0.0880349f},
    };
    for (const Case& c : cases) {
        const float t = Aerodynamics::GetTemperature(c.alt);
        const float p = Aerodynamics::GetPressure(c.alt);
        const float rho = Aerodynamics::GetAirDensity(t, p);
        EXPECT_NEAR(t, c.temperature, 1e-3f) << c.alt;
        EXPECT_NEAR(p, c.pressure, c.pressure * 3e-4f) << c.alt;
        EXPECT_NEAR(rho, c.density, c.density * 3e-4f) << c.alt;
    }
    const float rho0 = Aerodynamics::GetAirDensity(Aerodynamics::GetTemperature(0), Aerodynamics::GetPressure(0));
    EXPECT_NEAR(rho0 * Aerodynamics::invertSeaLvlDensity, 1.0f, 1e-4f);
    EXPECT_NEAR(Aerodynamics::SpeedOfSound(15.0f), 340.29f, 0.05f);
    EXPECT_NEAR(Aerodynamics::SpeedOfSound(-56.5f), 295.07f, 0.05f);
}

// A mission's hot or cold day shifts the whole column: same sea-level pressure, thinner or
// denser air, the tropopause as cold as the day is hot minus the lapse.
TEST(Aerodynamics, TheSeaLevelTemperatureOfTheDay)
{
    struct Case {
        float seaLevel;       ///< °C asked for
        float used;           ///< °C after the range
        float densityAt0;     ///< kg/m³
    };
    const Case cases[] = {{35.0f, 35.0f, 101325.0f / (308.15f * 287.053f)},
                          {-20.0f, -20.0f, 101325.0f / (253.15f * 287.053f)},
                          {500.0f, Aerodynamics::maxSeaLevelTemperature, 101325.0f / (333.15f * 287.053f)},
                          {NAN, Aerodynamics::seaLvlTemp, 1.2250f}};
    for (const Case& c : cases) {
        Aerodynamics::SetSeaLevelTemperature(c.seaLevel);
        EXPECT_EQ(Aerodynamics::SeaLevelTemperature(), c.used);
        EXPECT_NEAR(Aerodynamics::GetPressure(0.0f), 101325.0f, 0.5f);
        EXPECT_NEAR(Aerodynamics::GetAirDensity(Aerodynamics::GetTemperature(0.0f), Aerodynamics::GetPressure(0.0f)),
                    c.densityAt0, 1e-4f);
        EXPECT_NEAR(Aerodynamics::GetTemperature(15000.0f), c.used - 71.5f, 1e-3f);
    }
    Aerodynamics::SetSeaLevelTemperature(Aerodynamics::seaLvlTemp);
    const float standard = Aerodynamics::GetPressure(8000.0f);
    Aerodynamics::SetSeaLevelTemperature(35.0f);
    EXPECT_GT(Aerodynamics::GetPressure(8000.0f), standard) << "warm air stands taller";
    Aerodynamics::SetSeaLevelTemperature(Aerodynamics::seaLvlTemp);
}

TEST(Aerodynamics, AtmosphereStaysPhysicalAboveTheModelsRange)
{
    // Above the isothermal layer the density keeps falling, and beyond maxAltitude it holds.
    float previous = Aerodynamics::seaLvlDensity;
    for (float alt = 0.0f; alt <= 200000.0f; alt += 250.0f) {
        const float rho = Aerodynamics::GetAirDensity(Aerodynamics::GetTemperature(alt), Aerodynamics::GetPressure(alt));
        ASSERT_TRUE(std::isfinite(rho)) << alt;
        ASSERT_GT(rho, 0.0f) << alt;
        ASSERT_LE(rho, previous) << alt;
        previous = rho;
    }
    EXPECT_EQ(Aerodynamics::GetPressure(1e7f), Aerodynamics::GetPressure(Aerodynamics::maxAltitude));
    EXPECT_EQ(Aerodynamics::GetTemperature(1e7f), Aerodynamics::GetTemperature(Aerodynamics::maxAltitude));
}

TEST(Aerodynamics, GroundEffect)
{
    struct Case {
        float height, span, factor;
    };
    const Case cases[] = {
        {11.0f, 11.0f, 1.0039063f},  // at one span: 1 + 1/256
        {1.1f, 11.0f, 1.390625f},    // at a tenth of the span: the induced drag at 72 %
        {3.0f, 30.0f, 1.390625f},    // only the ratio counts
        {2.75f, 11.0f, 1.0625f},     // a quarter span
        {1000.0f, 11.0f, 1.0000005f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Aerodynamics::GetGroundEffect(c.height, c.span), c.factor, 1e-5f) << c.height << " / " << c.span;
}

TEST(Aerodynamics, SimpleCoefficientsOfAFlatPlate)
{
    const float maxCl = 1.2f, minCd = 0.05f, maxCd = 1.5f;
    struct Case {
        float alpha, cd, cl;
    };
    const Case cases[] = {
        {0.0f, minCd, 0.0f},
        {90.0f, (minCd + maxCd) * 0.5f, maxCl},
        {180.0f, maxCd, 0.0f},
        {-90.0f, (minCd + maxCd) * 0.5f, -maxCl},
        {270.0f, (minCd + maxCd) * 0.5f, -maxCl},
        {360.0f, minCd, 0.0f},
        {450.0f, (minCd + maxCd) * 0.5f, maxCl},
        {-720.0f, minCd, 0.0f},
    };
    for (const Case& c : cases) {
        const engine::Vector2 r = Aerodynamics::SimpleCoefficients(c.alpha, maxCl, minCd, maxCd);
        EXPECT_NEAR(r.x, c.cd, 1e-3f) << c.alpha;
        EXPECT_NEAR(r.y, c.cl, 2e-3f) << c.alpha;
    }
    // In between, the fast sine and cosine stay close to the true ones.
    for (float alpha = -400.0f; alpha <= 400.0f; alpha += 0.5f) {
        const engine::Vector2 r = Aerodynamics::SimpleCoefficients(alpha, 1.0f, 0.0f, 2.0f);
        const double a = alpha * M_PI / 180.0;
        ASSERT_NEAR(r.x, 1.0 - std::cos(a), 0.03) << alpha;
        ASSERT_NEAR(r.y, std::sin(a), 0.03) << alpha;
    }
}

TEST(Aerodynamics, LiftIsPerpendicularToFlowAndSpanAndFallsWithTheCubeOfIntegrity)
{
    // Flying forward with the span to the right, positive lift points up.
    const Vector3 velocity{0.0f, 0.0f, 100.0f};
    const float rho = 1.2f, area = 10.0f, cl = 0.5f;
    const Vector3 lift = Aerodynamics::ComputeLift(velocity, 100.0f, engine::kRight, rho, area, cl, 1.0f);
    const float q = 0.5f * rho * 100.0f * 100.0f;
    EXPECT_NEAR(lift.x, 0.0f, 1e-3f);
    EXPECT_NEAR(lift.y, q * area * cl, 1e-2f);
    EXPECT_NEAR(lift.z, 0.0f, 1e-3f);

    const Vector3 oblique{30.0f, -20.0f, 90.0f};
    const Vector3 span = engine::Normalized(Vector3{1.0f, 0.2f, -0.1f});
    const Vector3 l = Aerodynamics::ComputeLift(oblique, engine::Magnitude(oblique), span, rho, area, cl, 1.0f);
    EXPECT_NEAR(engine::Dot(l, oblique) / (engine::Magnitude(l) * engine::Magnitude(oblique)), 0.0f, 1e-5f);
    EXPECT_NEAR(engine::Dot(l, span) / engine::Magnitude(l), 0.0f, 1e-5f);

    const Vector3 half = Aerodynamics::ComputeLift(velocity, 100.0f, engine::kRight, rho, area, cl, 0.5f);
    EXPECT_NEAR(half.y, lift.y / 8.0f, 1e-3f);
    EXPECT_EQ(Aerodynamics::ComputeLift(velocity, 100.0f, engine::kRight, rho, area, cl, 0.0f), engine::kZero);
}

TEST(Aerodynamics, DragOpposesTheFlowAndTriplesWhenDestroyed)
{
    const Vector3 velocity{30.0f, -20.0f, 90.0f};
    const float speed = engine::Magnitude(velocity);
    const float rho = 0.9f, area = 2.0f, cd = 0.04f;
    const Vector3 intact = Aerodynamics::ComputeDrag(velocity, speed, rho, area, cd, 1.0f);
    EXPECT_NEAR(engine::Magnitude(intact), 0.5f * rho * speed * speed * area * cd, 1e-3f);
    EXPECT_NEAR(engine::Dot(engine::Normalized(intact), engine::Normalized(velocity)), -1.0f, 1e-6f);

    const Vector3 destroyed = Aerodynamics::ComputeDrag(velocity, speed, rho, area, cd, 0.0f);
    const Vector3 half = Aerodynamics::ComputeDrag(velocity, speed, rho, area, cd, 0.5f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(destroyed[i], Aerodynamics::maxDrag * intact[i], 1e-3f);
        EXPECT_NEAR(half[i], 2.0f * intact[i], 1e-3f);
    }
}

TEST(Aerodynamics, MaxDeflectionKeepsSpeedSquaredTimesSineConstant)
{
    // A surface limited to 20° above 80 m/s: constant = 80² × sin 20°.
    const float constant = 80.0f * 80.0f * std::sin(20.0f * engine::Deg2Rad);
    struct Case {
        float speed, degrees;
    };
    const Case cases[] = {
        {80.0f, 19.978f},  // the arcsine series is a little short of 20° there
        {160.0f, 4.905f},   // a quarter of the sine
        {400.0f, 0.7839f},
    };
    for (const Case& c : cases) EXPECT_NEAR(Aerodynamics::MaxDeflection(c.speed, constant), c.degrees, 0.01f) << c.speed;

    // At rest there is no limit from the air; never NaN, whatever the constant.
    EXPECT_EQ(Aerodynamics::MaxDeflection(0.0f, constant), engine::kInfinity);
    EXPECT_EQ(Aerodynamics::MaxDeflection(0.0f, 0.0f), engine::kInfinity);
    EXPECT_EQ(Aerodynamics::MaxDeflection(50.0f, 0.0f), 0.0f);
}

} // namespace
} // namespace vyr

#include "environment/SunPosition.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vyr::environment {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = 180.0 / kPi;

// The reference: NOAA's solar calculator equations (Meeus), written out
// independently of the game's formulas. Degrees.
struct Noaa {
    double elevation, azimuth;
};

Noaa NoaaSolarPosition(int y, int m, int d, double utcHours, double lat, double lon)
{
    auto rad = [](double deg) { return deg * kPi / 180.0; };
    const int a = (14 - m) / 12, yy = y + 4800 - a, mm = m + 12 * a - 3;
    const double jdn = d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
    const double jd = jdn - 0.5 + utcHours / 24.0;
    const double t = (jd - 2451545.0) / 36525.0;
    const double l0 = std::fmod(280.46646 + t * (36000.76983 + t * 0.0003032), 360.0);
    const double m0 = 357.52911 + t * (35999.05029 - 0.0001537 * t);
    const double e = 0.016708634 - t * (0.000042037 + 0.0000001267 * t);
    const double c = std::sin(rad(m0)) * (1.914602 - t * (0.004817 + 0.000014 * t)) +
                     std::sin(rad(2 * m0)) * (0.019993 - 0.000101 * t) + std::sin(rad(3 * m0)) * 0.000289;
    const double trueLong = l0 + c;
    const double omega = 125.04 - 1934.136 * t;
    const double appLong = trueLong - 0.00569 - 0.00478 * std::sin(rad(omega));
    const double meanObliq = 23.0 + (26.0 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60.0) / 60.0;
    const double obliq = meanObliq + 0.00256 * std::cos(rad(omega));
    const double decl = std::asin(std::sin(rad(obliq)) * std::sin(rad(appLong))) * kDeg;
    const double v = std::pow(std::tan(rad(obliq / 2.0)), 2.0);
    const double eqTime = 4.0 * kDeg *
                          (v * std::sin(2 * rad(l0)) - 2 * e * std::sin(rad(m0)) +
                           4 * e * v * std::sin(rad(m0)) * std::cos(2 * rad(l0)) - 0.5 * v * v * std::sin(4 * rad(l0)) -
                           1.25 * e * e * std::sin(2 * rad(m0)));
    double tst = std::fmod(utcHours * 60.0 + eqTime + 4.0 * lon, 1440.0);
    if (tst < 0) tst += 1440.0;
    const double ha = tst / 4.0 < 0 ? tst / 4.0 + 180.0 : tst / 4.0 - 180.0;
    const double zen = std::acos(std::sin(rad(lat)) * std::sin(rad(decl)) +
                                 std::cos(rad(lat)) * std::cos(rad(decl)) * std::cos(rad(ha))) * kDeg;
    const double x = std::acos(std::clamp((std::sin(rad(lat)) * std::cos(rad(zen)) - std::sin(rad(decl))) /
                                              (std::cos(rad(lat)) * std::sin(rad(zen))),
                                          -1.0, 1.0)) * kDeg;
    const double az = ha > 0 ? std::fmod(x + 180.0, 360.0) : std::fmod(540.0 - x, 360.0);
    return {90.0 - zen, az};
}

TEST(SunPosition, AgreesWithNoaaForDatesAndPlaces)
{
    struct Case {
        const char* what;
        int y, m, d;
        double hours, lat, lon;
    } cases[] = {
        {"the channel, summer morning", 1940, 7, 15, 6.5, 50.5, 0.0},
        {"the channel, summer noon", 1940, 7, 15, 12.0, 50.5, 0.0},
        {"the channel, summer evening", 1940, 7, 15, 19.5, 50.5, 0.0},
        {"the channel, winter afternoon", 1940, 1, 15, 15.0, 50.5, 0.0},
        {"Boulder, June", 2020, 6, 21, 19.0, 40.0, -105.0},
        {"Sydney, December", 2019, 12, 22, 2.0, -33.87, 151.2},
        {"Singapore, equinox", 2021, 3, 20, 4.5, 1.35, 103.8},
        {"Tromsø, midnight sun", 2022, 6, 21, 23.0, 69.65, 18.96},
    };
    for (const Case& c : cases) {
        const SkyPosition p = SunPosition::CalculateSunPosition({c.y, c.m, c.d, c.hours}, c.lat, c.lon);
        const Noaa ref = NoaaSolarPosition(c.y, c.m, c.d, c.hours, c.lat, c.lon);
        // The almanac's short series drifts by a few tenths of a degree by 1940.
        EXPECT_NEAR(p.altitude * kDeg, ref.elevation, 0.4) << c.what;
        // Azimuth is ill-defined with the sun overhead; none of these cases is.
        double daz = std::fmod(p.azimuth * kDeg - ref.azimuth + 540.0, 360.0) - 180.0;
        EXPECT_NEAR(daz, 0.0, 0.5) << c.what << " (" << p.azimuth * kDeg << " against " << ref.azimuth << ")";
    }
}

TEST(SunPosition, OverheadAtTheEquinoxOverTheEquatorAtNoon)
{
    const SkyPosition p = SunPosition::CalculateSunPosition({2021, 3, 20, 12.1}, 0.0, 0.0);
    EXPECT_GT(p.altitude * kDeg, 88.5);
}

TEST(SunPosition, ShinesFromTheSouthAtNoonInTheNorthAndRisesInTheEast)
{
    // +z is north and +x east: the noon sun of the channel stands over -z.
    const engine::Vector3 noon = SunPosition::DirectionTo(SunPosition::CalculateSunPosition({1940, 7, 15, 12.0}, 50.5, 0.0));
    EXPECT_LT(noon.z, -0.45f);
    EXPECT_NEAR(noon.x, 0.0f, 0.05f);
    EXPECT_GT(noon.y, 0.8f);
    const engine::Vector3 morning = SunPosition::DirectionTo(SunPosition::CalculateSunPosition({1940, 7, 15, 6.0}, 50.5, 0.0));
    EXPECT_GT(morning.x, 0.7f);
}

TEST(SunPosition, LightFadesOverTwelveDegreesBelowTheHorizon)
{
    for (auto [altitude, intensity] : {std::pair{10.0f, 1.0f}, {0.0f, 1.0f}, {-6.0f, 0.5f}, {-12.0f, 0.0f}, {-40.0f, 0.0f}})
        EXPECT_FLOAT_EQ(SunPosition::LightIntensity(altitude), intensity) << altitude;
    EXPECT_FLOAT_EQ(SunPosition::LightIntensity(NAN), 0.0f);
}

TEST(SunPosition, CorrectAngleMapsIntoOneTurn)
{
    EXPECT_NEAR(SunPosition::CorrectAngle(-0.5), 2 * kPi - 0.5, 1e-12);
    EXPECT_NEAR(SunPosition::CorrectAngle(7 * kPi), kPi, 1e-12);
    EXPECT_NEAR(SunPosition::CorrectAngle(-9 * kPi), kPi, 1e-12);
}

TEST(SunPosition, MoonIsFullHalfAMonthAfterItIsNew)
{
    // New moon 2000-01-06, full moon 2000-01-21.
    EXPECT_LT(SunPosition::MoonIllumination({2000, 1, 6, 18.0}), 0.02);
    EXPECT_GT(SunPosition::MoonIllumination({2000, 1, 21, 4.7}), 0.98);
}

} // namespace
} // namespace vyr::environment

/*
 * Computes sun and moon directions from short series: the date becomes days from J2000, then
 * centuries, and these give a position along the ecliptic, which is tilted into right ascension
 * and declination. Horizontal then brings in sidereal time and the place to get altitude and
 * azimuth for both bodies. The other public functions turn such a result into a world vector or a
 * light level, or give the moon's lit fraction from the time alone. Nothing is stored between
 * calls.
 */
#include "environment/SunPosition.h"

#include <algorithm>
#include <cmath>

namespace vyr::environment {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kRad = kPi / 180.0;

// Altitude and azimuth of a body at right ascension ra and declination dec, seen at
// the place and time.
SkyPosition Horizontal(double ra, double dec, double d, double hours, double latitude, double longitude)
{
    // Local sidereal time, as an angle.
    const double lst = SunPosition::CorrectAngle(
        ((hours * 1.0027379092558308 + 6.6974 + 2400.0513 * d / 36525.0) * 15.0 + longitude) * kRad);
    // Hour angle: zero on the meridian, positive once the body has passed to the west. lst lies in
    // 0…2π and ra in −π…π, so at most one turn has to be added or taken off.
    double h = lst - ra;
    if (h > kPi) h -= kTwoPi;
    if (h < -kPi) h += kTwoPi;
    const double phi = latitude * kRad;
    SkyPosition p;
    p.altitude = std::asin(std::clamp(std::sin(phi) * std::sin(dec) + std::cos(phi) * std::cos(dec) * std::cos(h), -1.0, 1.0));
    const double u = std::tan(dec) * std::cos(phi) - std::sin(phi) * std::cos(h);
    // With u at zero the quotient below has no value, so the side is picked from the hour angle:
    // past the meridian means due west, 1.5π.
    if (u == 0.0) {
        p.azimuth = std::sin(h) > 0.0 ? 1.5 * kPi : 0.5 * kPi;
    } else {
        p.azimuth = std::atan(-std::sin(h) / u);
        // atan covers just half a circle, so the sign of u restores the other half. A body on the
        // celestial equator and the meridian, seen from 50° N, has h = 0 and u = −0.77; atan gives
        // 0 and adding π makes it due south.
        if (u < 0.0)
            p.azimuth += kPi;
        else if (std::sin(h) > 0.0)
            p.azimuth += kTwoPi;
    }
    p.azimuth = SunPosition::CorrectAngle(p.azimuth);
    return p;
}

} // namespace

double SunPosition::CorrectAngle(double angle)
{
    if (!std::isfinite(angle)) return 0.0;
    if (angle < 0.0) return kTwoPi - std::fmod(std::abs(angle), kTwoPi);
    if (angle > kTwoPi) return std::fmod(angle, kTwoPi);
    return angle;
}

double SunPosition::DaysSinceJ2000(int year, int month, int day)
{
    const double y = year, m = month;
    // The truncated terms count leap days and month lengths; the (m + 9) / 12 part turns 1 from
    // March, after a leap day. For 2000-01-01 the sum is 734000 − 3500 + 30 + 1 − 730531.5 = −0.5,
    // midnight being half a day before the noon epoch.
    return 367.0 * y - std::trunc(1.75 * (y + std::trunc((m + 9.0) / 12.0))) + std::trunc(275.0 * m / 9.0) + day -
           730531.5;
}

SkyPosition SunPosition::CalculateSunPosition(const UtcDateTime& when, double latitude, double longitude)
{
    const double d = DaysSinceJ2000(when.year, when.month, when.day);
    const double t = (d + when.hours / 24.0) / 36525.0;
    const double meanLongitude = CorrectAngle((280.466 + 36000.77 * t) * kRad);
    const double meanAnomaly = CorrectAngle((357.529 + 35999.05 * t) * kRad);
    const double eclipticLongitude = CorrectAngle(
        meanLongitude + ((1.915 - 0.005 * t) * std::sin(meanAnomaly) + 0.02 * std::sin(2.0 * meanAnomaly)) * kRad);
    const double obliquity = (23.439 - 0.013 * t) * kRad;
    const double ra = std::atan2(std::cos(obliquity) * std::sin(eclipticLongitude), std::cos(eclipticLongitude));
    const double dec = std::asin(std::sin(ra) * std::sin(obliquity));
    return Horizontal(ra, dec, d, when.hours, latitude, longitude);
}

SkyPosition SunPosition::CalculateMoonPosition(const UtcDateTime& when, double latitude, double longitude)
{
    const double d = DaysSinceJ2000(when.year, when.month, when.day);
    const double t = (d + when.hours / 24.0) / 36525.0;
    // The Astronomical Almanac's low-precision lunar terms.
    const double lambda = (218.32 + 481267.881 * t + 6.29 * std::sin((135.0 + 477198.87 * t) * kRad) -
                           1.27 * std::sin((259.3 - 413335.36 * t) * kRad) + 0.66 * std::sin((235.7 + 890534.22 * t) * kRad) +
                           0.21 * std::sin((269.9 + 954397.74 * t) * kRad) - 0.19 * std::sin((357.5 + 35999.05 * t) * kRad) -
                           0.11 * std::sin((186.5 + 966404.03 * t) * kRad)) *
                          kRad;
    const double beta = (5.13 * std::sin((93.3 + 483202.02 * t) * kRad) + 0.28 * std::sin((228.2 + 960400.89 * t) * kRad) -
                         0.28 * std::sin((318.3 + 6003.15 * t) * kRad) - 0.17 * std::sin((217.6 - 407332.21 * t) * kRad)) *
                        kRad;
    const double e = (23.439 - 0.013 * t) * kRad;
    // Unit vector of the ecliptic position, turned about the x axis by the obliquity e; l is the x
    // part, which the turn leaves unchanged.
    const double l = std::cos(beta) * std::cos(lambda);
    const double m = std::cos(e) * std::cos(beta) * std::sin(lambda) - std::sin(e) * std::sin(beta);
    const double n = std::sin(e) * std::cos(beta) * std::sin(lambda) + std::cos(e) * std::sin(beta);
    const double ra = std::atan2(m, l);
    const double dec = std::asin(std::clamp(n, -1.0, 1.0));
    return Horizontal(ra, dec, d, when.hours, latitude, longitude);
}

double SunPosition::MoonIllumination(const UtcDateTime& when)
{
    // The synodic month from a known new moon (2000-01-06 18:14 UT).
    const double days = DaysSinceJ2000(when.year, when.month, when.day) + when.hours / 24.0 - 5.26;
    // fmod keeps the sign, so dates before the reference new moon give a negative phase; one is
    // added below, making −0.25 into 0.75.
    const double phase = std::fmod(days / 29.530588853, 1.0);
    return 0.5 * (1.0 - std::cos(kTwoPi * (phase < 0.0 ? phase + 1.0 : phase)));
}

engine::Vector3 SunPosition::DirectionTo(const SkyPosition& p)
{
    const double c = std::cos(p.altitude);
    return {float(c * std::sin(p.azimuth)), float(std::sin(p.altitude)), float(c * std::cos(p.azimuth))};
}

float SunPosition::LightIntensity(float altitudeDegrees)
{
    if (!std::isfinite(altitudeDegrees)) return 0.0f;
    return std::clamp((altitudeDegrees + 12.0f) / 12.0f, 0.0f, 1.0f);
}

} // namespace vyr::environment

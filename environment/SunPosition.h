#pragma once
// Where the sun and the moon stand in the sky for a date, an hour of universal time
// and a place: the low-precision almanac formulas (the sun within about 0.2° of
// NOAA's figures in this century and 0.4° in 1940; the moon within a degree or so).
//
// Angles are radians. Azimuth runs clockwise from north (0 north, π/2 east); altitude
// is above the horizon. The game's world frame has +z north, +x east, +y up, so
// DirectionTo turns an (azimuth, altitude) into the unit vector towards that point of
// the sky; a light that shines from it travels along the opposite vector.

#include "engine/math/Types.h"

namespace vyr::environment {

struct UtcDateTime {
    int year = 2020;
    int month = 1;
    int day = 1;
    double hours = 0.0; ///< since midnight, universal time, may hold fractions
};

struct SkyPosition {
    double azimuth = 0.0;  ///< rad, 0…2π clockwise from north
    double altitude = 0.0; ///< rad, −π/2…π/2
};

class SunPosition {
public:
    /// A negative angle a gives 2π − (|a| mod 2π), one above 2π gives a mod 2π.
    static double CorrectAngle(double angle);
    /// Days from 2000-01-01 12:00 UT to midnight (UT) of the date.
    static double DaysSinceJ2000(int year, int month, int day);
    static SkyPosition CalculateSunPosition(const UtcDateTime& when, double latitudeDegrees, double longitudeDegrees);
    static SkyPosition CalculateMoonPosition(const UtcDateTime& when, double latitudeDegrees, double longitudeDegrees);
    /// 0 new … 1 full: the lit fraction of the moon's disc.
    static double MoonIllumination(const UtcDateTime& when);
    /// Unit vector towards the sky position in the world frame (+z north, +x east).
    static engine::Vector3 DirectionTo(const SkyPosition& p);
    /// 0…1: full at the horizon and above, none 12° or more below it.
    static float LightIntensity(float altitudeDegrees);
};

} // namespace vyr::environment

#include "core/Aerodynamics.h"

#include "core/Mathv.h"

#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"

#include <cmath>

namespace vyr {
namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;
/// g / (L R): the troposphere's pressure exponent, 5.2559.
constexpr float kPressureExponent =
    Aerodynamics::standardGravity / (Aerodynamics::temperatureLapseRate * Aerodynamics::airConstant);
/// Ratio of the specific heats of air.
constexpr float kGamma = 1.4f;

float seaLevelTemperature = Aerodynamics::seaLvlTemp;

} // namespace

float Aerodynamics::SeaLevelTemperature() { return seaLevelTemperature; }

void Aerodynamics::SetSeaLevelTemperature(float celsius)
{
    seaLevelTemperature =
        std::isnan(celsius) ? seaLvlTemp : engine::Clamp(celsius, minSeaLevelTemperature, maxSeaLevelTemperature);
}

float Aerodynamics::GetTemperature(float alt)
{
    alt = std::fmin(alt, tropopause);
    return seaLevelTemperature - temperatureLapseRate * alt;
}

float Aerodynamics::GetPressure(float alt)
{
    alt = std::fmin(alt, maxAltitude);
    const float t0 = seaLevelTemperature + kelvin;
    const float troposphere = std::fmin(alt, tropopause);
    const float t = t0 - temperatureLapseRate * troposphere;
    float p = SeaLvlPressure * std::pow(std::fmax(t / t0, 0.0f), kPressureExponent);
    if (alt > tropopause) p *= std::exp(-standardGravity * (alt - tropopause) / (airConstant * t));
    return p;
}

float Aerodynamics::GetAirDensity(float temp, float press)
{
    return press / ((temp + kelvin) * airConstant);
}

float Aerodynamics::SpeedOfSound(float temp) { return std::sqrt(kGamma * airConstant * std::fmax(temp + kelvin, 1.0f)); }

engine::Vector2 Aerodynamics::SimpleCoefficients(float alpha, float maxCl, float minCd, float maxCd)
{
    const float a = alpha * kDegToRad;
    const float cd = minCd + (maxCd - minCd) * (1.0f - Mathv::QuickLoopingCos(a)) * 0.5f;
    const float cl = Mathv::QuickLoopingSin(a) * maxCl;
    return {cd, cl};
}

float Aerodynamics::GetGroundEffect(float relativeAltitude, float wingSpan)
{
    const float x = 16.0f * relativeAltitude / wingSpan;
    return 1.0f + 1.0f / (x * x);
}

engine::Vector3 Aerodynamics::ComputeLift(const engine::Vector3& velocity, float vel, const engine::Vector3& rootTipDir,
                                          float dens, float surface, float cl, float dmg)
{
    return engine::Cross(velocity, rootTipDir) * (vel * 0.5f * surface * dens * cl * dmg * dmg * dmg);
}

engine::Vector3 Aerodynamics::ComputeDrag(const engine::Vector3& velocity, float vel, float dens, float surface,
                                          float cd, float dmg)
{
    return velocity * (vel * -0.5f * surface * dens * cd * (maxDrag - 2.0f * dmg));
}

float Aerodynamics::MaxDeflection(float speed, float constant)
{
    const float speed2 = speed * speed;
    // constant / 0 would be infinite, or NaN for a constant of 0: neither limits anything.
    if (speed2 == 0.0f) return engine::kInfinity;
    const float s = constant / speed2;
    return Mathv::QuickASin(s) * kRadToDeg;
}

} // namespace vyr

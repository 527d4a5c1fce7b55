#include "core/Aerodynamics.h"

#include "core/Mathv.h"

#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"

#include <cmath>

namespace vyr {
namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;
/// temperatureLapseRate / (seaLvlTemp + kelvin): the pressure base's slope per metre.
constexpr float kPressureLapse = 2.3196317e-5f;

} // namespace

float Aerodynamics::GetTemperature(float alt)
{
    alt = std::fmin(alt, maxAltitude);
    return seaLvlTemp - temperatureLapseRate * alt;
}

float Aerodynamics::GetPressure(float alt)
{
    alt = std::fmin(alt, maxAltitude);
    const float b = 1.0f - kPressureLapse * alt;
    const float b2 = b * b;
    return SeaLvlPressure * (b2 * b2 * b);
}

float Aerodynamics::GetAirDensity(float temp, float press)
{
    return press / ((temp + kelvin) * airConstant);
}

engine::Vector2 Aerodynamics::SimpleCoefficients(float alpha, float maxCl, float minCd, float maxCd)
{
    const float a = alpha * kDegToRad;
    const float cd = minCd + (maxCd - minCd) * (1.0f - Mathv::QuickLoopingCos(a)) * 0.5f;
    const float cl = Mathv::QuickLoopingSin(a) * maxCl;
    return {cd, cl};
}

float Aerodynamics::GetGroundEffect(float relativeAltitude, float wingSpan)
{
    const float r = relativeAltitude / wingSpan;
    return 1.0f + 1.0f / (33.0f * r * std::sqrt(r));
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

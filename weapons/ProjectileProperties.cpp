#include "weapons/ProjectileProperties.h"

#include "weapons/Ballistics.h"

#include "engine/math/Scalar.h"

#include <numbers>

namespace vyr {

std::string ProjectileProperties::AutoName() const
{
    std::string s;
    if (ap) s += "-AP";
    if (explosive) s += "-HE";
    if (incendiary) s += "-I";
    if (tracer) s += "-T";
    return s.empty() ? "Ball" : s.substr(1);
}

float ProjectileProperties::ApproxPenetration() const
{
    if (explosive && !ap) return 0.5f;
    float p = Ballistics::ApproximatePenetration(mass, baseVelocity, diameter);
    if (ap) p *= 1.25f;
    if (tracer) p *= 0.9f;
    if (incendiary) p *= 0.9f;
    return p;
}

float ProjectileProperties::FireChance() const
{
    if (explosive) return 0.0f;
    if (incendiary) return ap ? 0.7f : 1.0f;
    return tracer ? 0.3f : 0.0f;
}

float ProjectileProperties::DragCoeff() const
{
    const float r = diameter / 2000.0f;
    return std::numbers::pi_v<float> * r * r * dragFactor / mass;
}

float ProjectileProperties::Lifetime() const
{
    if (diameter == 9.0f) return 1.5f; // pistol rounds
    return engine::Lerp(2.0f, 10.0f, engine::Clamp01((diameter - 7.62f) / (40.0f - 7.62f)));
}

} // namespace vyr

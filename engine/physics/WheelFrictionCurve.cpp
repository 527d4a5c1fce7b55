#include "engine/physics/WheelFrictionCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

float WheelFrictionCurve::Evaluate(float slip) const
{
    const float s = std::fabs(slip);
    if (!std::isfinite(s)) return std::isnan(s) ? 0.0f : asymptoteValue * stiffness;
    const float es = std::max(extremumSlip, 1e-6f);
    const float as = std::max(asymptoteSlip, es + 1e-6f);
    float v;
    if (s <= es) {
        // Rises steeply from zero (grip at the smallest slip) and flattens at the extremum.
        const float t = s / es;
        v = extremumValue * (1.5f * t - 0.5f * t * t * t);
    } else if (s < as) {
        const float t = (s - es) / (as - es);
        v = extremumValue + (asymptoteValue - extremumValue) * t * t * (3.0f - 2.0f * t);
    } else {
        v = asymptoteValue;
    }
    return v * stiffness;
}

bool FieldCodec<WheelFrictionCurve>::Read(const nlohmann::json& j, WheelFrictionCurve& c, const FieldContext&,
                                          std::string& error)
{
    if (!j.is_object()) return error = "expected an object {extremumSlip, extremumValue, asymptoteSlip, ...}", false;
    WheelFrictionCurve out = c;
    for (auto it = j.begin(); it != j.end(); ++it) {
        float* target = it.key() == "extremumSlip"     ? &out.extremumSlip
                        : it.key() == "extremumValue"  ? &out.extremumValue
                        : it.key() == "asymptoteSlip"  ? &out.asymptoteSlip
                        : it.key() == "asymptoteValue" ? &out.asymptoteValue
                        : it.key() == "stiffness"      ? &out.stiffness
                                                       : nullptr;
        if (!target) return error = "unknown key \"" + it.key() + "\"", false;
        // Slips and friction coefficients: small positive figures.
        if (!ReadPart(*it, it.key(), *target, FieldRange::NonNegative(100), error)) return false;
    }
    c = out;
    return true;
}

nlohmann::json FieldCodec<WheelFrictionCurve>::Write(const WheelFrictionCurve& c, const FieldContext&)
{
    return {{"extremumSlip", c.extremumSlip},
            {"extremumValue", c.extremumValue},
            {"asymptoteSlip", c.asymptoteSlip},
            {"asymptoteValue", c.asymptoteValue},
            {"stiffness", c.stiffness}};
}

} // namespace engine

#include "flight/PropellerPreset.h"

#include "core/Aerodynamics.h"

#include "engine/assets/JsonReader.h"
#include "engine/scene/FieldCodec.h"

#include <cmath>

namespace vyr {
namespace {

constexpr float kRadToDeg = 57.29578f;


} // namespace

engine::Vector2 PropellerPreset::GetForces(float forwardSpeed, float rps, float phi, float density) const
{
    const size_t n = propShape.size();
    if (n == 0) return {0.0f, 0.0f};
    const float radius = diameter * 0.5f;
    const float invN = 1.0f / float(n);
    const float u = forwardSpeed;
    float thrust = 0.0f;
    float torque = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const engine::Vector2& element = propShape[i];
        const float r = float(i) * invN * radius; // the first element sits at the hub
        const float t = r * rps;
        const float v = std::sqrt(u * u + t * t);
        const float inflow = t == 0.0f ? 90.0f : std::atan(u / t) * kRadToDeg;
        const float aoa = inflow - (element.x + phi);
        const float cd = bladeShape.Cd(aoa);
        const float cl = bladeShape.Cl(aoa);
        const float area = element.y * float(bladesAmount) * radius * invN;
        const float q = 0.5f * density * area * v;
        thrust += -q * (cd * u + cl * t);
        torque += r * q * (cl * u - cd * t);
    }
    return {thrust, torque};
}

engine::Vector2 PropellerPreset::GetForces(float forwardSpeed, float rps, float phi) const
{
    return GetForces(forwardSpeed, rps, phi, Aerodynamics::seaLvlDensity);
}

PropellerPreset PropellerPreset::Load(const engine::JsonReader& r)
{
    PropellerPreset p;
    if (!r.Present()) return p;
    r.Read("designation", p.designation);
    r.Required("source", p.source);
    r.Read("notes", p.notes);
    r.Child("sources"); // the source of each figure, by field: an object (reported otherwise)
    using engine::FieldRange;
    // Design-time figures (not evaluated): a pitch in m, a shaft speed, an airspeed.
    r.Read("propPitch", p.propPitch, FieldRange::NonNegative(100));
    r.Read("rpsSet", p.rpsSet, FieldRange::NonNegative(5000));
    r.Read("speedSet", p.speedSet, FieldRange::NonNegative(1000));
    engine::ReadField(r, "curve1", p.curve1, FieldRange::Signed(1e6));
    engine::ReadField(r, "curve2", p.curve2, FieldRange::Signed(1e6));
    r.Read("diameter", p.diameter, FieldRange::Positive(10)); // m
    r.ReadInRange("bladesAmount", p.bladesAmount, 1, 12);
    // Blade elements from root to tip: [blade angle in degrees, chord in m]. Each costs
    // work every step, so a few dozen at most.
    const FieldRange element{-90.0, 90.0, true, 64};
    std::vector<engine::Vector2> shape;
    if (r.Required("propShape", shape, element)) {
        bool ok = true;
        for (const engine::Vector2& e : shape) ok = ok && e.y >= 0.0f && e.y <= 5.0f;
        if (shape.empty())
            r.Error("propShape", "needs at least one blade element; the blade has no elements");
        else if (ok)
            p.propShape = std::move(shape);
        else
            r.Error("propShape", "every element needs a chord between 0 and 5 m; the blade has no elements");
    }
    const engine::JsonReader blade = r.RequiredChild("bladeShape");
    if (blade.Present()) p.bladeShape = AirfoilProfile::Load(blade);
    engine::ReadField(r, "material", p.material);
    r.Read("phiOff", p.phiOff, FieldRange::Signed(90)); // degrees
    r.Read("pitchSpeed", p.pitchSpeed, FieldRange::NonNegative(1000));
    r.ReportUnknownFields({"designation", "source", "notes", "sources", "propPitch", "rpsSet", "speedSet", "curve1",
                           "curve2", "diameter", "bladesAmount", "propShape", "bladeShape", "material", "phiOff",
                           "pitchSpeed"});
    return p;
}

const std::shared_ptr<const PropellerPreset>& PropellerPreset::Default()
{
    static const std::shared_ptr<const PropellerPreset> preset = std::make_shared<const PropellerPreset>();
    return preset;
}

} // namespace vyr

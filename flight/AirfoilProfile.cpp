#include "flight/AirfoilProfile.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ErrorReport.h"
#include "engine/assets/JsonReader.h"
#include "engine/math/Scalar.h"
#include "engine/scene/FieldCodec.h"

namespace vyr {
namespace {

constexpr float kDegToRad = 0.017453292f;


} // namespace

AirfoilProfile::AirfoilProfile()
    : liftCurve(engine::ResponseCurve::Linear(-180.0f, 0.0f, 180.0f, 0.0f)),
      dragCurve(engine::ResponseCurve::Linear(-180.0f, 0.0f, 180.0f, 0.0f)),
      liftCurveFlaps(engine::ResponseCurve::Linear(-180.0f, 0.0f, 180.0f, 0.0f)),
      dragCurveFlaps(engine::ResponseCurve::Linear(-180.0f, 0.0f, 180.0f, 0.0f))
{
}

float AirfoilProfile::Cl(float aoa, float flapFactor) const
{
    return engine::Lerp(liftCurve.Evaluate(aoa), liftCurveFlaps.Evaluate(aoa), flapFactor);
}

float AirfoilProfile::Cd(float aoa, float flapFactor) const
{
    return engine::Lerp(dragCurve.Evaluate(aoa), dragCurveFlaps.Evaluate(aoa), flapFactor);
}

float AirfoilProfile::Gradient() const { return (clMax - clZero) / (maxAngle * kDegToRad); }

AirfoilProfile AirfoilProfile::Load(const engine::JsonReader& r)
{
    AirfoilProfile profile;
    if (!r.Present()) return profile;
    r.Read("name", profile.name);
    r.Required("source", profile.source);
    r.ReadEnum("type", profile.type, {{"Asymetric", AirfoilType::Asymetric}, {"Symetric", AirfoilType::Symetric}});
    using engine::FieldRange;
    // Coefficients against the angle of attack in degrees.
    constexpr FieldRange coefficient = FieldRange::Signed(10);
    constexpr FieldRange angle = FieldRange::Signed(180);
    engine::ReadField(r, "liftCurve", profile.liftCurve, coefficient);
    engine::ReadField(r, "dragCurve", profile.dragCurve, coefficient);
    engine::ReadField(r, "liftCurveFlaps", profile.liftCurveFlaps, coefficient);
    engine::ReadField(r, "dragCurveFlaps", profile.dragCurveFlaps, coefficient);
    r.Read("performancePlot", profile.performancePlot);
    r.Read("clZero", profile.clZero, coefficient);
    r.Read("clMax", profile.clMax, coefficient);
    r.Read("clMin", profile.clMin, coefficient);
    r.Read("minAngle", profile.minAngle, angle);
    r.Read("cdMin", profile.cdMin, coefficient);
    r.Read("flapClZero", profile.flapClZero, coefficient);
    r.Read("flapClMax", profile.flapClMax, coefficient);
    r.Read("flapClMin", profile.flapClMin, coefficient);
    r.Read("flapMaxAngle", profile.flapMaxAngle, angle);
    r.Read("flapMinAngle", profile.flapMinAngle, angle);
    r.Read("flapCdMin", profile.flapCdMin, coefficient);
    // Gradient() divides by maxAngle.
    r.Read("maxAngle", profile.maxAngle, FieldRange::Positive(180));
    r.Read("tipTrail", profile.tipTrail);
    r.ReportUnknownFields({"name", "source", "notes", "type", "liftCurve", "dragCurve", "liftCurveFlaps",
                           "dragCurveFlaps", "performancePlot", "clZero", "clMax", "clMin", "maxAngle", "minAngle",
                           "cdMin", "flapClZero", "flapClMax", "flapClMin", "flapMaxAngle", "flapMinAngle",
                           "flapCdMin", "tipTrail"});
    return profile;
}

AirfoilProfile AirfoilProfile::Load(engine::AssetDatabase& assets, std::string_view id, engine::ErrorReport& report)
{
    return Load(assets.Reader(id, report));
}

} // namespace vyr

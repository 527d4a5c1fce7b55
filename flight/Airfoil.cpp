#include "flight/Airfoil.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ErrorReport.h"
#include "engine/assets/JsonReader.h"
#include "engine/math/Scalar.h"

#include <cassert>
#include <cmath>
#include <vector>

namespace vyr {
namespace {

/// Reads one sim's five numbers over `sim`. Values of the wrong type are reported by
/// the reader and keep the default; numbers that make no finite curve are reported
/// field by field and the whole sim keeps its defaults, since the fields only make
/// sense together.
void ReadSim(const engine::JsonReader& r, AirfoilSim& sim)
{
    if (!r.Present()) return;
    AirfoilSim read = sim;
    using engine::FieldRange;
    // Coefficients, and angles of attack in degrees.
    r.Read("zeroCl", read.zeroCl, FieldRange::Signed(10));
    r.Read("maxCl", read.maxCl, FieldRange::Signed(10));
    r.Read("maxAlpha", read.maxAlpha, FieldRange::Signed(90));
    r.Read("minAlpha", read.minAlpha, FieldRange::Signed(90));
    r.Read("minCd", read.minCd, FieldRange::NonNegative(10));
    r.ReportUnknownFields({"zeroCl", "maxCl", "maxAlpha", "minAlpha", "minCd"});

    const std::vector<AirfoilSim::Problem> problems = read.Problems();
    for (const AirfoilSim::Problem& p : problems)
        r.Error(p.field, p.message + "; the sim keeps its default values");
    if (!problems.empty()) return;
    read.UpdateAirfoilQuarterTools();
    sim = read;
}

} // namespace

Airfoil::Airfoil() : airfoilSim(0.0f, 1.0f, 15.0f, -10.0f, 0.01f), flappedAirfoilSim(0.5f, 1.5f, 15.0f, -5.0f, 0.1f) {}

engine::Vector2 Airfoil::Coefficients(float alpha, float flaps) const
{
    const engine::Vector2 c = airfoilSim.Coefficients(alpha);
    // Written so that a NaN flap state counts as flaps up instead of poisoning the force.
    if (!(flaps > 0.0f)) return c;
    const engine::Vector2 f = flappedAirfoilSim.Coefficients(alpha);
    return c + engine::Clamp(flaps, 0.0f, 1.0f) * (f - c);
}

float Airfoil::Gradient(float flaps) const
{
    if (!(flaps > 0.0f)) return airfoilSim.gradient;
    return engine::Lerp(airfoilSim.gradient, flappedAirfoilSim.gradient, flaps);
}

void Airfoil::SendToCurve(float from, float to, float step)
{
    assert(step > 0.0f && "SendToCurve needs a positive step");
    airfoilSim.UpdateAirfoilQuarterTools();
    flappedAirfoilSim.UpdateAirfoilQuarterTools();
    if (!(step > 0.0f) || !(to >= from)) {
        clPlot = cdPlot = testPlot = engine::ResponseCurve();
        return;
    }

    const float flaps = airfoilType == AirfoilType::WithFlaps ? editorFlaps : 0.0f;
    // Counted, not accumulated, so that float steps do not drift past `to`.
    const int count = int(std::floor((to - from) / step + 1e-4f)) + 1;
    std::vector<engine::Keyframe> cl, cd, ratio;
    cl.reserve(size_t(count));
    cd.reserve(size_t(count));
    ratio.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const float alpha = from + float(i) * step;
        const engine::Vector2 c = Coefficients(alpha, flaps);
        cd.push_back({alpha, c.x, 0.0f, 0.0f});
        cl.push_back({alpha, c.y, 0.0f, 0.0f});
        ratio.push_back({alpha, c.x != 0.0f ? c.y / c.x : 0.0f, 0.0f, 0.0f});
    }
    // Straight tangents between the samples, so the plot draws the sampled polyline.
    for (std::vector<engine::Keyframe>* keys : {&cl, &cd, &ratio}) {
        auto& k = *keys;
        for (size_t i = 0; i + 1 < k.size(); ++i) {
            const float slope = (k[i + 1].value - k[i].value) / (k[i + 1].time - k[i].time);
            k[i].outTangent = slope;
            k[i + 1].inTangent = slope;
        }
    }
    clPlot = engine::ResponseCurve(std::move(cl));
    cdPlot = engine::ResponseCurve(std::move(cd));
    testPlot = engine::ResponseCurve(std::move(ratio));
}

float Airfoil::DivergenceMach(float cl) const { return kornFactor - thickness - std::fabs(cl) * 0.1f; }

float Airfoil::CriticalMach(float cl) const
{
    constexpr float kBelowDivergence = 0.10772f; // (0.1 / 80)^(1/3)
    return DivergenceMach(cl) - kBelowDivergence;
}

float Airfoil::WaveDrag(float mach, float cl) const
{
    const float over = mach - CriticalMach(cl);
    if (!(over > 0.0f)) return 0.0f;
    const float over2 = over * over;
    return 20.0f * over2 * over2;
}

float Airfoil::ControlEffectiveness(float mach, float cl) const
{
    return 1.0f - 0.7f * engine::Clamp01((mach - DivergenceMach(cl)) / 0.15f);
}

float Airfoil::ControlLiftShare(float alpha) const
{
    if (!std::isfinite(alpha)) return 0.0f;
    const float a = std::fmod(std::fmod(alpha + 180.0f, 360.0f) + 360.0f, 360.0f) - 180.0f;
    const float size = std::fabs(a);
    const bool reversed = size > 90.0f;
    const float fromEdge = reversed ? 180.0f - size : size;
    float stall = a >= 0.0f ? airfoilSim.maxAlpha : -airfoilSim.minAlpha;
    if (reversed) stall *= AirfoilSim::reverseMaxAlphaFactor;
    const float stalled = stall + AirfoilQuarterTool::stallOffsetAlpha;
    if (fromEdge <= stalled) {
        const float t = engine::Clamp01((fromEdge - stall) * AirfoilQuarterTool::stallOffsetAlphaInvert);
        return engine::Lerp(1.0f, AirfoilQuarterTool::stallDepth, detail::SmoothStep2(t));
    }
    return AirfoilQuarterTool::stallDepth * engine::Clamp01((90.0f - fromEdge) / (90.0f - stalled));
}

float Airfoil::PressureShift(float mach, float cl) const
{
    return 0.1f * engine::Clamp01((mach - DivergenceMach(cl)) / 0.1f);
}

Airfoil Airfoil::Load(const engine::JsonReader& r)
{
    Airfoil airfoil;
    if (!r.Present()) return airfoil;
    r.Read("name", airfoil.name);
    r.Required("source", airfoil.source);
    r.ReadEnum("airfoilType", airfoil.airfoilType,
               {{"Standard", AirfoilType::Standard},
                {"Symmetrical", AirfoilType::Symmetrical},
                {"WithFlaps", AirfoilType::WithFlaps}});
    ReadSim(r.Child("airfoilSim"), airfoil.airfoilSim);
    ReadSim(r.Child("flappedAirfoilSim"), airfoil.flappedAirfoilSim);
    r.ReadInRange("editorFlaps", airfoil.editorFlaps, 0.0f, 1.0f);
    r.ReadInRange("thickness", airfoil.thickness, 0.01f, 0.5f);
    r.ReportUnknownFields(
        {"name", "source", "notes", "airfoilType", "airfoilSim", "flappedAirfoilSim", "editorFlaps", "thickness"});
    return airfoil;
}

Airfoil Airfoil::Load(engine::AssetDatabase& assets, std::string_view id, engine::ErrorReport& report)
{
    return Load(assets.Reader(id, report));
}

} // namespace vyr

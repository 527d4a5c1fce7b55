/*
 * Draws a round dial whose needle and markings share one linear mapping from values to degrees.
 * BuildMarkings turns the settings into a list of angles and labels, which Draw paints as stored,
 * so a changed range or sweep shows only after another BuildMarkings. SetIndicatorValue stores the
 * needle as an angle, worked out from the range at that moment, so it too must be called again
 * after such a change.
 */
#include "ui/hud/UIGauge.h"

#include "ui/hud/HudText.h"

#include "engine/math/Scalar.h"
#include "engine/scene/Debug.h"
#include "engine/widgets/Painter.h"

#include <algorithm>
#include <cmath>

namespace vyr {

namespace {

// The digits after the point of a number pattern ("0.00" → 2).
int Decimals(const std::string& pattern)
{
    const size_t point = pattern.find('.');
    if (point == std::string::npos) return 0;
    return int(std::min<size_t>(6, pattern.size() - point - 1));
}

// Unit vector of an angle in degrees, 0 up, positive counter-clockwise (screen y up).
engine::Vector2 Direction(float degrees)
{
    const float r = degrees * engine::Deg2Rad;
    // 90° gives (−1, 0), to the left, which is counter-clockwise from up.
    return {-std::sin(r), std::cos(r)};
}

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

} // namespace

void UIGauge::SetIndicatorValue(float value)
{
    const float range = maxValue - minValue;
    float t = 0.0f;
    // On the default dial 25 gives t = 0.25 and a needle at 135 − 270 × 0.25 = 67.5°. A range with
    // maxValue below minValue works too, as both differences change sign.
    if (std::isfinite(value) && std::isfinite(range) && range != 0.0f) t = engine::Clamp01((value - minValue) / range);
    needle_ = minDegree + (maxDegree - minDegree) * t;
    valueSet_ = true;
}

std::string UIGauge::Label(float value) const
{
    std::string out;
    hud::AppendFixed(out, value, Decimals(format));
    return out;
}

void UIGauge::BuildMarkings()
{
    markings_.clear();
    const float from = Finite(minDegree, 0.0f), to = Finite(maxDegree, 0.0f);
    if (customMarkings) {
        const size_t n = labels.size();
        for (size_t i = 0; i < n; ++i) {
            // Three labels land at t = 0, 0.5 and 1; a single one sits at minDegree, which avoids
            // dividing by zero.
            const float t = n > 1 ? float(i) / float(n - 1) : 0.0f;
            markings_.push_back({from + (to - from) * t, true, labels[i]});
        }
        return;
    }
    int rate = labeledMarkingsRate;
    if (rate < -1) {
        engine::Debug::LogError("gauge \"" + Object().Name() + "\": labeledMarkingsRate " + std::to_string(rate) +
                                " is not a rate; only marking 0 is labelled");
        rate = -1;
    }
    const int count = std::max(0, markings);
    // The end is included, so `markings` = 50 makes 51 entries; with a rate of 10 on the default
    // range every tenth is labelled 0, 20, … 100.
    for (int i = 0; i <= count; ++i) {
        const float t = count > 0 ? float(i) / float(count) : 0.0f;
        // 0 labels every marking and −1 only the first: neither may reach the modulo.
        const bool labeled = rate == 0 || (rate == -1 ? i == 0 : i % rate == 0);
        Marking m{from + (to - from) * t, labeled, {}};
        if (labeled) m.label = Label(minValue + (maxValue - minValue) * t);
        markings_.push_back(std::move(m));
    }
}

void UIGauge::Start()
{
    BuildMarkings();
}

void UIGauge::Draw(const engine::WidgetDrawContext& context)
{
    const engine::Painter paint(context);
    const engine::Vector2 center = context.rect.Center();
    const engine::Vector2 size = context.rect.Size();
    const float radius = std::min(size.x, size.y) * 0.5f;
    // Written as a negation so that a NaN radius is turned away along with one too small to draw.
    if (!(radius > 2.0f)) return;
    const float line = std::max(1.0f, radius * 0.025f);
    const engine::Vector4 ink = color;
    const engine::Vector4 face{0.0f, 0.0f, 0.0f, 0.35f * color.a};

    paint.FilledCircle(center, radius, face);
    paint.Circle(center, radius, ink, line);
    const float text = std::max(6.0f, context.scale * fontSize);
    for (const Marking& m : markings_) {
        const engine::Vector2 d = Direction(m.angle);
        const float inner = radius * (m.labeled ? 0.82f : 0.9f);
        paint.Line(center + d * inner, center + d * (radius * 0.97f), ink, m.labeled ? line * 1.6f : line);
        if (m.labeled && !m.label.empty()) paint.CenteredText(center + d * (radius * 0.66f), m.label, text, ink);
    }
    // In the gap at the bottom that the needle never sweeps on the usual dials.
    if (!title.empty()) paint.CenteredText(center - engine::Vector2(0.0f, radius * 0.72f), title, text * 0.8f, ink);
    // Painted after the markings so the needle lies over them, with a short tail behind the
    // centre.
    const engine::Vector2 d = Direction(NeedleAngle());
    const engine::Vector4 needleColor{1.0f, 0.85f, 0.3f, color.a};
    paint.Line(center - d * (radius * 0.12f), center + d * (radius * 0.86f), needleColor, line * 2.2f);
    paint.FilledCircle(center, line * 3.0f, needleColor);
}

} // namespace vyr

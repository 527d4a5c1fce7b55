#pragma once
// UIGauge: a dial with a needle, markings and labels, drawn in its screen rectangle
// (the largest circle that fits). Angles are degrees about the screen normal, 0 with
// the needle pointing up, positive counter-clockwise; the needle sweeps from
// minDegree at minValue to maxDegree at maxValue.
//
// Markings are placed by BuildMarkings (at Start, and again whenever the settings
// change): with customMarkings, one labelled marking per entry of `labels`, spread
// evenly from minDegree to maxDegree; otherwise markings 0 … `markings` spread
// evenly, and every labeledMarkingsRate-th one labelled with its value between
// minValue and maxValue written in `format`. labeledMarkingsRate 0 labels every
// marking, −1 only marking 0 (any other negative rate is reported and read as −1).
//
// `format` is a number pattern, not a printf format: "0" whole numbers, "0.0" one
// decimal, and so on (the digits after the point count). touchControl is kept for
// the touch screens' gauges, which read their needle and use nothing of it: it has
// no effect.

#include "ui/hud/DynamicUI.h"

#include <string>
#include <vector>

namespace vyr {

class UIGauge : public DynamicUI {
public:
    struct Marking {
        float angle = 0.0f;   ///< degrees (see the banner)
        bool labeled = false;
        std::string label;    ///< empty unless labeled
    };

    float minDegree = 135.0f;
    float maxDegree = -135.0f;
    float minValue = 0.0f;
    float maxValue = 100.0f;
    std::string format = "0";
    bool touchControl = false;
    int markings = 50;
    int labeledMarkingsRate = 10;
    bool customMarkings = false;
    std::vector<std::string> labels;
    /// Written under the centre (a name or the unit).
    std::string title;
    /// Reference pixels: label text height.
    float fontSize = 22.0f;

    /// Degrees: where the needle points (minDegree until a value is set).
    float NeedleAngle() const { return valueSet_ ? needle_ : minDegree; }
    const std::vector<Marking>& Markings() const { return markings_; }

    /// Turns the needle to `value` (clamped to the range; a NaN value or an empty range
    /// reads minValue).
    void SetIndicatorValue(float value);
    /// Places the markings and labels from the settings (see the banner).
    void BuildMarkings();
    /// The label of a value in `format`.
    std::string Label(float value) const;

    void Start() override;
    void Draw(const engine::WidgetDrawContext& context) override;

private:
    std::vector<Marking> markings_;
    float needle_ = 135.0f;
    bool valueSet_ = false;
};

} // namespace vyr

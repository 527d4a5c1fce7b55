#pragma once
// Painter: vector drawing for widgets that draw their own shapes (dials, sights,
// markers). Valid only inside a Widget's Draw; everything goes to the picture
// behind ImGui's windows, as text and images do.
//
// Coordinates are screen pixels from the bottom-left corner (y up), as ScreenRect
// and Camera::WorldToScreenPoint give them; sizes and thicknesses are screen pixels
// too (scale them with WidgetDrawContext::scale). Colours are RGBA 0…1; broken
// (non-finite) points or sizes draw nothing.

#include "engine/math/Types.h"
#include "engine/widgets/Widget.h"

#include <span>
#include <string_view>

namespace engine {

class Painter {
public:
    /// Horizontal placement of text around its anchor point.
    enum class Align { Left, Center, Right };

    explicit Painter(const WidgetDrawContext& context) : context_(context) {}

    void Line(const Vector2& a, const Vector2& b, const Vector4& color, float thickness) const;
    /// Connected segments through the points; `closed` joins the last to the first.
    void Polyline(std::span<const Vector2> points, const Vector4& color, float thickness, bool closed) const;
    void Circle(const Vector2& center, float radius, const Vector4& color, float thickness) const;
    void FilledCircle(const Vector2& center, float radius, const Vector4& color) const;
    void FilledTriangle(const Vector2& a, const Vector2& b, const Vector2& c, const Vector4& color) const;
    void FilledRect(const Rect& rect, const Vector4& color) const;
    /// Text whose first line's top edge sits at `anchor` (lines split at '\n'). size:
    /// pixels of a line.
    void Text(const Vector2& anchor, std::string_view text, float size, const Vector4& color,
              Align align = Align::Left) const;
    /// Text centred on `center` both ways.
    void CenteredText(const Vector2& center, std::string_view text, float size, const Vector4& color) const;
    /// Pixels: width and height of the text at `size`.
    Vector2 TextSize(std::string_view text, float size) const;

private:
    const WidgetDrawContext& context_;
};

} // namespace engine

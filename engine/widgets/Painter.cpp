#include "engine/widgets/Painter.h"

#include "engine/widgets/internal/WidgetWindow.h"

#include <array>
#include <cfloat>
#include <cmath>

namespace engine {

namespace {

bool Finite(const Vector2& p) { return std::isfinite(p.x) && std::isfinite(p.y); }
bool Positive(float v) { return std::isfinite(v) && v > 0.0f; }

// Screen pixels (y up) to ImGui points (y down).
ImVec2 ToPoints(const WidgetDrawContext& context, const Vector2& p)
{
    return ImVec2(p.x / context.pixelsPerPoint, (context.screenHeight - p.y) / context.pixelsPerPoint);
}

} // namespace

void Painter::Line(const Vector2& a, const Vector2& b, const Vector4& color, float thickness) const
{
    if (!Finite(a) || !Finite(b) || !Positive(thickness)) return;
    ImGui::GetBackgroundDrawList()->AddLine(ToPoints(context_, a), ToPoints(context_, b), internal::ToImColor(color),
                                            thickness / context_.pixelsPerPoint);
}

void Painter::Polyline(std::span<const Vector2> points, const Vector4& color, float thickness, bool closed) const
{
    if (points.size() < 2 || !Positive(thickness)) return;
    std::array<ImVec2, 64> converted;
    if (points.size() > converted.size()) points = points.first(converted.size());
    for (size_t i = 0; i < points.size(); ++i) {
        if (!Finite(points[i])) return;
        converted[i] = ToPoints(context_, points[i]);
    }
    ImGui::GetBackgroundDrawList()->AddPolyline(converted.data(), int(points.size()), internal::ToImColor(color),
                                                closed ? ImDrawFlags_Closed : ImDrawFlags_None,
                                                thickness / context_.pixelsPerPoint);
}

void Painter::Circle(const Vector2& center, float radius, const Vector4& color, float thickness) const
{
    if (!Finite(center) || !Positive(radius) || !Positive(thickness)) return;
    ImGui::GetBackgroundDrawList()->AddCircle(ToPoints(context_, center), radius / context_.pixelsPerPoint,
                                              internal::ToImColor(color), 0, thickness / context_.pixelsPerPoint);
}

void Painter::FilledCircle(const Vector2& center, float radius, const Vector4& color) const
{
    if (!Finite(center) || !Positive(radius)) return;
    ImGui::GetBackgroundDrawList()->AddCircleFilled(ToPoints(context_, center), radius / context_.pixelsPerPoint,
                                                    internal::ToImColor(color), 0);
}

void Painter::FilledTriangle(const Vector2& a, const Vector2& b, const Vector2& c, const Vector4& color) const
{
    if (!Finite(a) || !Finite(b) || !Finite(c)) return;
    ImGui::GetBackgroundDrawList()->AddTriangleFilled(ToPoints(context_, a), ToPoints(context_, b), ToPoints(context_, c),
                                                      internal::ToImColor(color));
}

void Painter::FilledRect(const Rect& rect, const Vector4& color) const
{
    if (!Finite(rect.min) || !Finite(rect.max)) return;
    // ImGui wants the top-left corner first.
    const Vector2 topLeft(rect.min.x, rect.max.y), bottomRight(rect.max.x, rect.min.y);
    ImGui::GetBackgroundDrawList()->AddRectFilled(ToPoints(context_, topLeft), ToPoints(context_, bottomRight), internal::ToImColor(color));
}

Vector2 Painter::TextSize(std::string_view text, float size) const
{
    if (!Positive(size) || text.empty()) return Vector2(0.0f);
    const float points = size / context_.pixelsPerPoint;
    const ImVec2 s = internal::FontFor(points)->CalcTextSizeA(points, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
    return Vector2(s.x, s.y) * context_.pixelsPerPoint;
}

void Painter::Text(const Vector2& anchor, std::string_view text, float size, const Vector4& color, Align align) const
{
    if (!Finite(anchor) || !Positive(size) || text.empty()) return;
    const float shift = align == Align::Left ? 0.0f : TextSize(text, size).x * (align == Align::Center ? 0.5f : 1.0f);
    const Vector2 topLeft(anchor.x - shift, anchor.y);
    ImGui::GetBackgroundDrawList()->AddText(internal::FontFor(size / context_.pixelsPerPoint), size / context_.pixelsPerPoint, ToPoints(context_, topLeft),
                                            internal::ToImColor(color), text.data(), text.data() + text.size());
}

void Painter::CenteredText(const Vector2& center, std::string_view text, float size, const Vector4& color) const
{
    const Vector2 extent = TextSize(text, size);
    Text({center.x, center.y + extent.y * 0.5f}, text, size, color, Align::Center);
}

} // namespace engine

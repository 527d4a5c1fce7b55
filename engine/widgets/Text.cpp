#include "engine/widgets/Text.h"

#include "engine/widgets/internal/WidgetWindow.h"

#include <cfloat>

namespace engine {

void Text::Draw(const WidgetDrawContext& context)
{
    if (text.empty()) return;
    const float size = internal::FontPoints(context, fontSize);
    ImFont* font = internal::FontFor(size);
    const Vector2 topLeft = context.TopLeft(), box = context.Size();
    const float wrapWidth = wrap ? box.x : 0.0f;
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, wrapWidth, text.c_str());
    const int a = int(alignment);
    const float fx = (a % 3) * 0.5f, fy = (a / 3) * 0.5f; // 0 left/top, 0.5 centre, 1 right/bottom
    const ImVec2 pos(topLeft.x + (box.x - extent.x) * fx, topLeft.y + (box.y - extent.y) * fy);
    ImGui::GetBackgroundDrawList()->AddText(font, size, pos, internal::ToImColor(color), text.c_str(), nullptr, wrapWidth);
}

void Text::DeclareFields(FieldList& f)
{
    Widget::DeclareFields(f);
    f.Add("text", &Text::text);
    f.Add("fontSize", &Text::fontSize);
    f.Add("alignment", &Text::alignment);
    f.Add("wrap", &Text::wrap);
}

} // namespace engine

#include "engine/widgets/MessageList.h"

#include "engine/widgets/internal/WidgetWindow.h"

#include <algorithm>
#include <cmath>

namespace engine {

void MessageList::AddLine(const std::string& text) { AddLine(text, color); }

void MessageList::AddLine(const std::string& text, const Vector4& lineColor)
{
    if (maxLines > 0 && count_ >= maxLines) return;
    if (size_t(count_) == lines_.size()) lines_.emplace_back();
    Line& line = lines_[size_t(count_++)];
    line.text.assign(text); // reuses the line's storage
    line.color = lineColor;
}

void MessageList::SetFromBlock(const std::string& block)
{
    Clear();
    size_t start = 0;
    while (start < block.size()) {
        size_t end = block.find('\n', start);
        if (end == std::string::npos) end = block.size();
        if (maxLines > 0 && count_ >= maxLines) break;
        if (size_t(count_) == lines_.size()) lines_.emplace_back();
        Line& line = lines_[size_t(count_++)];
        line.text.assign(block, start, end - start);
        line.color = color;
        start = end + 1;
    }
}

void MessageList::Draw(const WidgetDrawContext& context)
{
    const float a = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 1.0f;
    if (count_ == 0 || a <= 0.0f) return;
    const float size = internal::FontPoints(context, fontSize);
    ImFont* font = internal::FontFor(size);
    const Vector2 p = context.TopLeft();
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    float y = p.y;
    for (int i = 0; i < count_; ++i) {
        Vector4 c = lines_[size_t(i)].color;
        c.a *= a;
        list->AddText(font, size, ImVec2(p.x, y), internal::ToImColor(c), lines_[size_t(i)].text.c_str());
        y += size * 1.15f;
    }
}

void MessageList::DeclareFields(FieldList& f)
{
    Widget::DeclareFields(f);
    f.Add("fontSize", &MessageList::fontSize);
    f.Add("alpha", &MessageList::alpha);
    f.Add("maxLines", &MessageList::maxLines);
}

} // namespace engine

#include "engine/widgets/internal/WidgetWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine::internal {

ImU32 ToImColor(const Vector4& c)
{
    auto f = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
    return ImGui::ColorConvertFloat4ToU32(ImVec4(f(c.r), f(c.g), f(c.b), f(c.a)));
}

ImFont* FontFor(float points)
{
    // The smallest font at least 3/4 of the size wanted, else the largest there is.
    ImFont* best = nullptr;
    ImFont* largest = nullptr;
    for (ImFont* f : ImGui::GetIO().Fonts->Fonts) {
        if (!f) continue;
        if (!largest || f->FontSize > largest->FontSize) largest = f;
        if (f->FontSize >= points * 0.75f && (!best || f->FontSize < best->FontSize)) best = f;
    }
    if (best) return best;
    return largest ? largest : ImGui::GetFont();
}

float FontPoints(const WidgetDrawContext& context, float fontReferencePixels)
{
    return context.Points(std::isfinite(fontReferencePixels) ? std::max(1.0f, fontReferencePixels) : 28.0f);
}

void BeginWidgetWindow(const void* widget, const WidgetDrawContext& context, float fontReferencePixels)
{
    char id[40];
    std::snprintf(id, sizeof id, "##widget%p", widget);
    const Vector2 pos = context.TopLeft();
    const Vector2 size = glm::max(context.Size(), Vector2(1.0f));
    ImGui::SetNextWindowPos(ImVec2(pos.x, pos.y));
    ImGui::SetNextWindowSize(ImVec2(size.x, size.y));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1.0f, 1.0f));
    ImGui::Begin(id, nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav);
    const float base = ImGui::GetFont() ? ImGui::GetFont()->FontSize : 13.0f;
    ImGui::SetWindowFontScale(FontPoints(context, fontReferencePixels) / std::max(1.0f, base));
}

void EndWidgetWindow()
{
    ImGui::End();
    ImGui::PopStyleVar(3);
}

} // namespace engine::internal

#include "engine/widgets/Button.h"

#include "engine/widgets/internal/WidgetWindow.h"

namespace engine {

void Button::Click()
{
    if (interactable) onClick.Invoke();
}

void Button::Draw(const WidgetDrawContext& context)
{
    internal::BeginWidgetWindow(this, context, fontSize);
    if (!interactable) ImGui::BeginDisabled();
    const Vector2 size = context.Size();
    // A tint other than white colours the button's face (hovered and held a little brighter).
    const bool tinted = color != Vector4(1.0f);
    if (tinted) {
        const Vector4 c{color.x * 0.55f, color.y * 0.55f, color.z * 0.55f, 0.85f * color.w};
        ImGui::PushStyleColor(ImGuiCol_Button, internal::ToImColor(c));
        ImGui::PushStyleColor(ImGuiCol_ButtonHovered, internal::ToImColor(c * 1.3f));
        ImGui::PushStyleColor(ImGuiCol_ButtonActive, internal::ToImColor(c * 1.5f));
    }
    if (ImGui::Button(label.empty() ? "##button" : label.c_str(), ImVec2(size.x, size.y))) Click();
    if (tinted) ImGui::PopStyleColor(3);
    if (!interactable) ImGui::EndDisabled();
    internal::EndWidgetWindow();
}

void Button::DeclareFields(FieldList& f)
{
    Widget::DeclareFields(f);
    f.Add("label", &Button::label);
    f.Add("fontSize", &Button::fontSize);
}

} // namespace engine

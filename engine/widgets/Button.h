#pragma once
// A push button with a label; onClick fires when the player releases it over the
// button, or when Click() is called (menus driven by code or tests). A colour other
// than white tints its face.

#include "engine/scene/Event.h"
#include "engine/widgets/Widget.h"

#include <string>

namespace engine {

class Button : public Widget {
public:
    std::string label;
    /// Reference pixels.
    float fontSize = 28.0f;
    Event<> onClick;

    /// Fires onClick when interactable.
    void Click();

    void Draw(const WidgetDrawContext& context) override;
    static void DeclareFields(FieldList& f);
};

} // namespace engine

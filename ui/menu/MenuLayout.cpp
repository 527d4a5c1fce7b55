/*
 * Turns the menu's table-like coordinates into scene objects with widgets. Place is the base of
 * the Add helpers: it creates the child object and its rectangle, and each helper then adds one
 * widget component and sets its label, range or font size. Fill is the exception, giving a
 * rectangle that follows its parent's size. The helpers return raw pointers to components that
 * belong to the created objects, so callers may adjust them but must not delete them.
 */
#include "ui/menu/MenuLayout.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/ScreenRect.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/TextField.h"
#include "engine/widgets/Toggle.h"

namespace vyr::menu {

engine::SceneObject* Place(engine::Transform& parent, const std::string& name, float x, float y, float w, float h)
{
    // The object is created in the parent's own scene, so the parent must already be part of one.
    engine::SceneObject* object = parent.Object().GetScene().CreateObject(name, &parent);
    auto* rect = object->AddComponent<engine::ScreenRect>();
    // Anchors and pivot all sit at the parent's top-left corner, where y = 1 is the top. Since y
    // grows upwards here, the y of the caller is negated below: a button at (1640, 40) gets the
    // anchored position (1640, -40).
    rect->anchorMin = rect->anchorMax = rect->pivot = {0.0f, 1.0f};
    rect->anchoredPosition = {x, -y};
    rect->sizeDelta = {w, h};
    return object;
}

engine::SceneObject* Fill(engine::Transform& parent, const std::string& name)
{
    engine::SceneObject* object = parent.Object().GetScene().CreateObject(name, &parent);
    auto* rect = object->AddComponent<engine::ScreenRect>();
    // Anchors on opposite corners tie the rectangle to the parent's edges, and a zero sizeDelta
    // adds no margin, so it keeps covering the parent when that is resized.
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->sizeDelta = {0.0f, 0.0f};
    return object;
}

engine::Text* AddText(engine::Transform& parent, const std::string& text, float x, float y, float w, float h,
                      float fontSize)
{
    auto* t = Place(parent, "Text", x, y, w, h)->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = engine::Text::Alignment::MiddleLeft;
    return t;
}

engine::Button* AddButton(engine::Transform& parent, const std::string& label, float x, float y, float w, float h,
                          std::function<void()> onClick)
{
    auto* b = Place(parent, "Button " + label, x, y, w, h)->AddComponent<engine::Button>();
    b->label = label;
    b->fontSize = 30.0f;
    // An empty function is not subscribed, because calling an empty std::function throws. A button
    // without an action can thus be made with nullptr.
    if (onClick) b->onClick.Subscribe(std::move(onClick));
    return b;
}

engine::Toggle* AddToggle(engine::Transform& parent, const std::string& label, float x, float y, float w, float h)
{
    auto* t = Place(parent, "Toggle " + label, x, y, w, h)->AddComponent<engine::Toggle>();
    t->label = label;
    t->fontSize = 28.0f;
    return t;
}

engine::Slider* AddSlider(engine::Transform& parent, float x, float y, float w, float h, float minValue,
                          float maxValue, bool wholeNumbers)
{
    auto* s = Place(parent, "Slider", x, y, w, h)->AddComponent<engine::Slider>();
    // The helper sets the range but no value; callers choose the starting value afterwards,
    // usually without notifying.
    s->minValue = minValue;
    s->maxValue = maxValue;
    s->wholeNumbers = wholeNumbers;
    s->fontSize = 26.0f;
    return s;
}

engine::Dropdown* AddDropdown(engine::Transform& parent, std::vector<std::string> options, float x, float y, float w,
                              float h)
{
    auto* d = Place(parent, "Dropdown", x, y, w, h)->AddComponent<engine::Dropdown>();
    d->options = std::move(options);
    d->fontSize = 26.0f;
    return d;
}

engine::TextField* AddTextField(engine::Transform& parent, float x, float y, float w, float h)
{
    auto* f = Place(parent, "Field", x, y, w, h)->AddComponent<engine::TextField>();
    f->fontSize = 26.0f;
    return f;
}

engine::Image* AddPanel(engine::Transform& parent, const engine::Vector4& color, float x, float y, float w, float h)
{
    auto* i = Place(parent, "Panel", x, y, w, h)->AddComponent<engine::Image>();
    i->color = color;
    return i;
}

} // namespace vyr::menu

#pragma once
// Small helpers that build menu widgets as scene objects: each widget sits in a
// rectangle placed from its parent's top-left corner, in the canvas's reference
// pixels (1920 x 1080), so that pages read like a table of positions.

#include "engine/math/Types.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class Dropdown;
class Image;
class SceneObject;
class Slider;
class Text;
class TextField;
class Toggle;
class Transform;
} // namespace engine

namespace vyr::menu {

/// Reference pixels of the menu canvas.
inline constexpr float kReferenceWidth = 1920.0f, kReferenceHeight = 1080.0f;

/// An object with a rectangle at (x, y) from the parent's top-left (y down), size (w, h).
engine::SceneObject* Place(engine::Transform& parent, const std::string& name, float x, float y, float w, float h);
/// An object stretched over the whole parent rectangle.
engine::SceneObject* Fill(engine::Transform& parent, const std::string& name);

engine::Text* AddText(engine::Transform& parent, const std::string& text, float x, float y, float w, float h,
                      float fontSize = 30.0f);
engine::Button* AddButton(engine::Transform& parent, const std::string& label, float x, float y, float w, float h,
                          std::function<void()> onClick);
engine::Toggle* AddToggle(engine::Transform& parent, const std::string& label, float x, float y, float w, float h);
engine::Slider* AddSlider(engine::Transform& parent, float x, float y, float w, float h, float minValue,
                          float maxValue, bool wholeNumbers);
engine::Dropdown* AddDropdown(engine::Transform& parent, std::vector<std::string> options, float x, float y, float w,
                              float h);
engine::TextField* AddTextField(engine::Transform& parent, float x, float y, float w, float h);
/// A flat rectangle of `color` (a panel behind a page's widgets).
engine::Image* AddPanel(engine::Transform& parent, const engine::Vector4& color, float x, float y, float w, float h);

} // namespace vyr::menu

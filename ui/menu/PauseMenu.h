#pragma once
// PauseMenu: the flying scene's menu while the game is paused with Esc — resume,
// restart the mission, settings, controls, main menu and quit (quit asks first), the
// clock (slow motion 1/4, 1/2, real time, ×2, ×4) — and
// a notice while the game is paused with P (the game display stays up then).
// Follows the pause state every frame.

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

#include <vector>

namespace engine {
class Dropdown;
class InputActionAsset;
class SceneObject;
class SettingsStore;
class Text;
} // namespace engine

namespace vyr::menu {

class ControlsPage;
class SettingsPage;

class PauseMenu : public engine::Component {
public:
    enum class Page { Buttons, Settings, Controls, ConfirmQuit };

    /// Builds the pages under this object (a Canvas drawn above the game display is added).
    void Build(engine::SettingsStore& store, std::vector<engine::InputActionAsset*> actionSets);
    void Show(Page page);
    Page Current() const { return current_; }

    /// Leaves the pause (the menu's Resume).
    static void Resume();

    void Update() override;
    static void DeclareFields(engine::FieldList&) {}

    SettingsPage* settings = nullptr;
    ControlsPage* controls = nullptr;
    engine::Text* pauseNotice = nullptr;
    /// The clock: 1/4, 1/2, real time, x2, x4 (slow motion and acceleration).
    engine::Dropdown* time = nullptr;

private:
    engine::SettingsStore* store_ = nullptr;
    engine::SceneObject* menu_ = nullptr;
    std::vector<engine::SceneObject*> pages_;
    Page current_ = Page::Buttons;
};

} // namespace vyr::menu

#pragma once
// MainMenu: the menu scene's screens on one canvas — the main page (fly the last
// mission, quick mission, mission creator, settings, controls, quit) and the pages it opens, each with a way
// back. Starting a mission writes the stored mission, saves the store and asks the
// window for the flying scene (MenuRequest).
//
// Build it on an object of a scene whose game manager is awake (not playable: the
// aircraft list and formations come from it).

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

#include <string>
#include <vector>

namespace engine {
class SceneObject;
class SettingsStore;
class InputActionAsset;
} // namespace engine

namespace vyr::menu {

class ControlsPage;
class MissionCreator;
class SettingsPage;
class ShortMission;

class MainMenu : public engine::Component {
public:
    enum class Page { Main, QuickMission, MissionCreator, Settings, Controls };

    /// Builds every page under this object (a Canvas is added); the main page shows.
    /// `actionSets` are listed by the controls page.
    void Build(engine::SettingsStore& store, std::vector<engine::InputActionAsset*> actionSets);
    void Show(Page page);
    Page Current() const { return current_; }
    /// A page by its name ("main", "quick", "creator", "settings", "controls"), or Main.
    static Page PageNamed(const std::string& name);

    ShortMission* quickMission = nullptr;
    MissionCreator* missionCreator = nullptr;
    SettingsPage* settings = nullptr;
    ControlsPage* controls = nullptr;

    /// Esc on a page goes back to the main page (not while the controls page listens).
    void Update() override;
    static void DeclareFields(engine::FieldList&) {}

private:
    bool escapeHeld_ = true; ///< a held Esc from the scene before is no press
    engine::SettingsStore* store_ = nullptr;
    std::vector<engine::SceneObject*> pages_;
    Page current_ = Page::Main;
};

} // namespace vyr::menu

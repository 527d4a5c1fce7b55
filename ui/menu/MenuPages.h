#pragma once
// The settings and controls pages as both menus show them (the main menu and the
// pause menu): a title, the page, and a Back button that saves the store and runs
// `back`.

#include <functional>
#include <vector>

namespace engine {
class InputActionAsset;
class SceneObject;
class SettingsStore;
} // namespace engine

namespace vyr::menu {

class ControlsPage;
class SettingsPage;

SettingsPage* BuildSettingsPage(engine::SceneObject& page, engine::SettingsStore& store, std::function<void()> back);
/// The overrides go to bindings.json beside the store's file (not saved for a store with no file).
ControlsPage* BuildControlsPage(engine::SceneObject& page, engine::SettingsStore& store,
                                std::vector<engine::InputActionAsset*> sets, std::function<void()> back);

} // namespace vyr::menu

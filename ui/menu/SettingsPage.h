#pragma once
// The settings page: one tab per group of stored preferences (display, sound, flying,
// camera, display units), each preference a labelled widget bound to its key: a toggle
// for an on/off key, a drop-down for a choice (quality, control scheme, units), a
// slider for a number (volumes through AudioSlider). Changes are stored as they are
// made; the owner saves the store when the page closes. A last tab manages the paint
// and picture files (PaintFiles).

#include "engine/scene/Component.h"
#include "engine/store/DataFolder.h"
#include "engine/scene/ComponentRegistry.h"

#include <string>
#include <vector>

namespace engine {
class SceneObject;
class SettingsStore;
class Transform;
} // namespace engine

namespace vyr::menu {

class PaintFiles;

class SettingsPage : public engine::Component {
public:
    /// The tabs, in order ("Display", "Sound", ...).
    static std::vector<std::string> Tabs();

    /// Builds the tabs under this object's transform, bound to `store`; the first tab shows.
    /// The paint files tab works in `dataFolder` (the player's data folder by default).
    void Build(engine::SettingsStore& store, engine::DataFolder dataFolder = engine::DataFolder());
    PaintFiles* paintFiles = nullptr;
    void ShowTab(int tab);
    int CurrentTab() const { return current_; }
    /// The object of the widget bound to `key` (the test drives it), or null.
    engine::SceneObject* WidgetOf(const std::string& key) const;

    static void DeclareFields(engine::FieldList&) {}

private:
    std::vector<engine::SceneObject*> tabs_;
    std::vector<std::pair<std::string, engine::SceneObject*>> widgets_;
    int current_ = 0;
};

} // namespace vyr::menu

/*
 * Puts together the settings and controls pages on an object the caller supplies, so that
 * different menus can share them. Both builders first add the title and Back button, then the page
 * component, and return that component, which stays owned by the page object.
 */
#include "ui/menu/MenuPages.h"

#include "ui/menu/ControlsPage.h"
#include "ui/menu/MenuLayout.h"
#include "ui/menu/SettingsPage.h"

#include "engine/input/BindingOverrides.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/store/SettingsStore.h"

namespace vyr::menu {

namespace {

void TitleAndBack(engine::SceneObject& page, const char* title, engine::SettingsStore& store,
                  std::function<void()> back)
{
    AddText(page.GetTransform(), title, 60, 40, 800, 80, 56);
    // The button keeps a reference to the store, which must outlive the page. Saving comes before
    // `back`, so the changes are written before the caller's code switches the page; `back` may be
    // empty.
    AddButton(page.GetTransform(), "Back", 1640, 40, 240, 64, [&store, back = std::move(back)] {
        store.Save();
        if (back) back();
    });
}

} // namespace

SettingsPage* BuildSettingsPage(engine::SceneObject& page, engine::SettingsStore& store, std::function<void()> back)
{
    TitleAndBack(page, "Settings", store, std::move(back));
    auto* settings = page.AddComponent<SettingsPage>();
    settings->Build(store);
    return settings;
}

ControlsPage* BuildControlsPage(engine::SceneObject& page, engine::SettingsStore& store,
                                std::vector<engine::InputActionAsset*> sets, std::function<void()> back)
{
    TitleAndBack(page, "Controls", store, std::move(back));
    auto* controls = page.AddComponent<ControlsPage>();
    // An empty path is passed on when the store has no file, as there is then no folder to put the
    // overrides in.
    const std::filesystem::path file =
        store.File().empty() ? std::filesystem::path() : engine::BindingOverrides::FileBeside(store.File());
    controls->Build(engine::InputSystem::Shared(), std::move(sets), file);
    return controls;
}

} // namespace vyr::menu

/*
 * Builds the pause menu's pages and keeps their visibility in step with the game's state. Update
 * compares Game::gameUI with what is on screen and opens or closes the menu on a change, so the
 * buttons never hide the menu themselves. Buttons that leave the mission only set
 * MenuRequest::pending, while the others switch pages through Show. The clock drop-down writes to
 * TimeManager and is read back from it at each opening.
 */
#include "ui/menu/PauseMenu.h"

#include "core/TimeManager.h"
#include "game/Game.h"
#include "player/PlayerActions.h"
#include "ui/menu/ControlsPage.h"
#include "ui/menu/MenuLayout.h"
#include "ui/menu/MenuPages.h"
#include "ui/menu/MenuRequest.h"
#include "ui/menu/SettingsPage.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/store/SettingsStore.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Text.h"

namespace vyr::menu {

void PauseMenu::Build(engine::SettingsStore& store, std::vector<engine::InputActionAsset*> actionSets)
{
    store_ = &store;
    Object().AddComponent<engine::Canvas>()->sortingOrder = 10;
    engine::Transform& root = GetTransform();
    pauseNotice = AddText(root, "Paused: P to go on, Esc for the menu", 660, 60, 800, 60, 40);
    pauseNotice->alignment = engine::Text::Alignment::MiddleCenter;
    pauseNotice->color = {1.0f, 0.9f, 0.5f, 1.0f};
    pauseNotice->Object().SetActive(false);

    menu_ = Fill(root, "Pause menu");
    AddPanel(menu_->GetTransform(), {0.04f, 0.06f, 0.09f, 0.85f}, 0, 0, kReferenceWidth, kReferenceHeight);
    // Pages are stored in creation order, and Show uses the Page value as the index. The calls
    // below must therefore follow the enum: Buttons, Settings, Controls, ConfirmQuit.
    auto page = [&](const char* name) {
        engine::SceneObject* p = Fill(menu_->GetTransform(), name);
        pages_.push_back(p);
        return p;
    };
    engine::SceneObject* buttons = page("Buttons");
    AddText(buttons->GetTransform(), "Paused", 760, 140, 400, 90, 72)->alignment = engine::Text::Alignment::MiddleCenter;
    struct Entry {
        const char* label;
        std::function<void()> run;
    };
    const Entry entries[] = {
        {"Resume", [] { Resume(); }},
        {"Restart the mission", [] { MenuRequest::pending = SceneRequest::Fly; }},
        {"Settings", [this] { Show(Page::Settings); }},
        {"Controls", [this] { Show(Page::Controls); }},
        {"Main menu", [] { MenuRequest::pending = SceneRequest::MainMenu; }},
        {"Quit", [this] { Show(Page::ConfirmQuit); }},
    };
    // Rows are 96 apart and 80 high: the sixth starts at 280 + 5 * 96 = 760 and ends at 840, just
    // clear of the clock row at 880. Another entry would overlap it.
    for (size_t i = 0; i < std::size(entries); ++i)
        AddButton(buttons->GetTransform(), entries[i].label, 700, 280 + float(i) * 96, 520, 80, entries[i].run);
    // The clock: slow motion below real time, acceleration above.
    AddText(buttons->GetTransform(), "Time", 700, 880, 160, 60);
    time = AddDropdown(buttons->GetTransform(), {"1/4", "1/2", "Real time", "x2", "x4"}, 860, 880, 360, 60);
    time->onValueChanged.Subscribe([](int choice) {
        // Both tables are indexed by the drop-down's option, so they must keep its length and
        // order. Each choice sets both values, which clears the previous one: going from "1/2" to
        // "x4" sets slow motion to 0 and acceleration to 4.
        static constexpr float kSlowMo[] = {0.4f, 0.2f, 0.0f, 0.0f, 0.0f};
        static constexpr int kAcceleration[] = {1, 1, 1, 2, 4};
        TimeManager::SetSlowMo(kSlowMo[choice]);
        TimeManager::SetTimeAcceleration(kAcceleration[choice]);
    });

    settings = BuildSettingsPage(*page("Settings"), store, [this] { Show(Page::Buttons); });
    controls = BuildControlsPage(*page("Controls"), store, std::move(actionSets), [this] { Show(Page::Buttons); });

    engine::SceneObject* confirm = page("Confirm quit");
    AddText(confirm->GetTransform(), "Quit the game?", 660, 340, 600, 90, 60)->alignment =
        engine::Text::Alignment::MiddleCenter;
    AddButton(confirm->GetTransform(), "Quit", 660, 480, 280, 80, [] { MenuRequest::pending = SceneRequest::Quit; });
    AddButton(confirm->GetTransform(), "Stay", 980, 480, 280, 80, [this] { Show(Page::Buttons); });

    // Leaves a single page active before the whole menu is hidden; Update reveals it when the
    // pause begins.
    Show(Page::Buttons);
    menu_->SetActive(false);
}

void PauseMenu::Show(Page page)
{
    current_ = page;
    for (size_t i = 0; i < pages_.size(); ++i) pages_[i]->SetActive(int(i) == int(page));
}

// Does nothing outside the pause menu, where Escape could act on another state. The menu
// disappears at the next Update after gameUI has changed.
void PauseMenu::Resume()
{
    // Esc's way back, the same view restored.
    if (Game::gameUI == Game::GameUI::PauseMenu) PlayerActions::Escape();
}

void PauseMenu::Update()
{
    const bool menuUp = Game::gameUI == Game::GameUI::PauseMenu;
    // Acts only on a change of state. Running this each frame would throw the player back to the
    // first page and save the store continually; as it is, settings are saved once, on closing.
    if (menu_ && menu_->ActiveSelf() != menuUp) {
        menu_->SetActive(menuUp);
        if (menuUp) {
            Show(Page::Buttons);
            // The clock's choice as it is (slow motion may have come from the keys).
            const int a = TimeManager::TimeAcceleration();
            const float f = TimeManager::TimeScaleFactor();
            // Acceleration is tested first, then the scale factor by thresholds: with no
            // acceleration, 0.2 is below 0.3 but at least 0.1, giving option 1. Setting it without
            // notice keeps this display update from writing to the clock.
            time->SetValueWithoutNotify(a == 4 ? 4 : a == 2 ? 3 : f >= 0.3f ? 0 : f >= 0.1f ? 1 : 2);
        }
        else if (store_) store_->Save();
    }
    if (pauseNotice) {
        const bool notice = TimeManager::paused && Game::gameUI == Game::GameUI::Game;
        if (pauseNotice->Object().ActiveSelf() != notice) pauseNotice->Object().SetActive(notice);
    }
}

} // namespace vyr::menu

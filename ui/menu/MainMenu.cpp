/*
 * Builds the menu's pages side by side under one canvas and keeps a single one active through
 * Show. A main page button either switches page or leaves a request in MenuRequest::pending.
 * Starting the quick mission or the raid first writes the mission into the store and saves it,
 * then sets the request, because the flying scene loads what is stored. The button callbacks use
 * `this` and store_ long after Build returns, so the store must outlive the menu. Update adds Esc
 * as a second way back to the main page.
 */
#include "ui/menu/MainMenu.h"

#include "game/GameManager.h"
#include "ui/menu/ControlsPage.h"
#include "ui/menu/MenuLayout.h"
#include "ui/menu/MenuPages.h"
#include "ui/menu/MenuRequest.h"
#include "ui/menu/MissionCreator.h"
#include "ui/menu/SettingsPage.h"
#include "ui/menu/ShortMission.h"
#include "game/RaidMission.h"

#include "engine/input/InputSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/store/SettingsStore.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Text.h"

#include <SDL_scancode.h>

namespace vyr::menu {

namespace {

const engine::Vector4 kBackdrop{0.06f, 0.09f, 0.13f, 1.0f};

} // namespace

// Names match exactly, so "Quick" with a capital gives Main just as an unknown name does.
MainMenu::Page MainMenu::PageNamed(const std::string& name)
{
    if (name == "quick") return Page::QuickMission;
    if (name == "creator") return Page::MissionCreator;
    if (name == "settings") return Page::Settings;
    if (name == "controls") return Page::Controls;
    return Page::Main;
}

void MainMenu::Build(engine::SettingsStore& store, std::vector<engine::InputActionAsset*> actionSets)
{
    store_ = &store;
    Object().AddComponent<engine::Canvas>();
    engine::Transform& root = GetTransform();
    AddPanel(root, kBackdrop, 0, 0, kReferenceWidth, kReferenceHeight);
    GameManager* gm = GameManager::gm.Get();
    // Static, so that a reference to the empty list outlives Build when there is no game manager.
    static const AircraftsList noTypes;
    const AircraftsList& list = gm ? gm->list : noTypes;

    // Show compares an index in pages_ with the value of Page, so these calls must follow the
    // order of the enum: the second call, index 1, has to be Page::QuickMission.
    auto page = [&](const char* name) {
        engine::SceneObject* p = Fill(root, name);
        pages_.push_back(p);
        return p;
    };
    // This Back changes the page without saving; the settings and controls pages bring their own,
    // which saves the store first.
    auto back = [this](engine::Transform& parent) {
        AddButton(parent, "Back", 1640, 40, 240, 64, [this] { Show(Page::Main); });
    };

    engine::SceneObject* main = page("Main page");
    AddText(main->GetTransform(), "VYR", 160, 120, 800, 160, 140);
    AddText(main->GetTransform(), "Air combat, 1939-1945", 170, 270, 800, 60, 36);
    // The main page's buttons: a page to open, or a request to the window.
    struct Entry {
        const char* label;
        Page page;
        SceneRequest request;
    };
    const Entry entries[] = {
        {"Fly the last mission", Page::Main, SceneRequest::Fly},
        {"Quick mission", Page::QuickMission, SceneRequest::None},
        {"Mission creator", Page::MissionCreator, SceneRequest::None},
        {"Settings", Page::Settings, SceneRequest::None},
        {"Controls", Page::Controls, SceneRequest::None},
        {"Quit", Page::Main, SceneRequest::Quit},
    };
    for (size_t i = 0; i < std::size(entries); ++i) {
        const Entry e = entries[i];
        // The lambda takes a copy of the entry because the array ends with Build. Rows are 100
        // apart: the third button (i = 2) sits at y = 560 and ends at 640.
        engine::Button* b = AddButton(main->GetTransform(), e.label, 160, 360 + float(i) * 100, 560, 80, [this, e] {
            // A request wins over the page, so Page::Main in the Fly and Quit rows is filler.
            if (e.request != SceneRequest::None) MenuRequest::pending = e.request;
            else Show(e.page);
        });
        // The stored mission, as the last start left it; none on a first start.
        if (e.request == SceneRequest::Fly) b->interactable = store.HasKey("SquadronsAmount");
    }

    engine::SceneObject* quick = page("Quick mission page");
    quickMission = quick->AddComponent<ShortMission>();
    quickMission->Build(list);
    back(quick->GetTransform());
    AddButton(quick->GetTransform(), "Start", 60, 700, 400, 80, [this] {
        quickMission->StartMission(*store_);
        store_->Save();
        MenuRequest::pending = SceneRequest::Fly;
    });
    // The other quick mission: lead a bomber raid on a British airfield.
    AddButton(quick->GetTransform(), "Raid: He 111s on Northcliffe", 500, 700, 700, 80, [this] {
        const GameManager* manager = GameManager::gm.Get();
        // A raid that cannot be stored leaves the menu as it is: nothing is saved and no scene is
        // requested.
        if (!manager || !RaidMission::Store(*store_, manager->list)) return;
        store_->Save();
        MenuRequest::pending = SceneRequest::Fly;
    });

    engine::SceneObject* creator = page("Mission creator page");
    missionCreator = creator->AddComponent<MissionCreator>();
    missionCreator->Build(store, list, gm ? gm->mapData : nullptr);
    back(creator->GetTransform());

    settings = BuildSettingsPage(*page("Settings page"), store, [this] { Show(Page::Main); });
    controls = BuildControlsPage(*page("Controls page"), store, std::move(actionSets), [this] { Show(Page::Main); });

    Show(Page::Main);
}

void MainMenu::Update()
{
    const bool esc = engine::InputSystem::Shared().Devices().keyboard.keys[SDL_SCANCODE_ESCAPE].Read() > 0.5f;
    const bool pressed = esc && !escapeHeld_;
    // Recorded before the early return, so an Esc pressed while the controls page listens does not
    // count as a new press once listening ends with the key still down.
    escapeHeld_ = esc;
    if (!pressed || current_ == Page::Main || (controls && controls->Capturing())) return;
    // Esc leaves a page without its Back button, so the save that button does for settings and
    // controls is done here.
    if (store_) store_->Save();
    Show(Page::Main);
}

void MainMenu::Show(Page page)
{
    // current_ is what Update checks, so switch pages through here and not by activating a page's
    // object directly.
    current_ = page;
    for (size_t i = 0; i < pages_.size(); ++i) pages_[i]->SetActive(int(i) == int(page));
}

} // namespace vyr::menu

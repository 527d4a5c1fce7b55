// The main menu's pages: each opens from its button, and Esc goes back to the main
// page, except while the controls page listens for a new binding (Esc cancels that).

#include "MenuFixture.h"
#include "engine/input/InputFixture.h"

#include "ui/menu/ControlsPage.h"
#include "ui/menu/MainMenu.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentFolder.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/Button.h"

namespace {

using vyr::menu::MainMenu;

class MainMenuTest : public vyrtest::MenuFixture {
protected:
    MainMenuTest()
    {
        engine::AssetDatabase db(engine::ContentFolder());
        actions = engine::InputActionAsset::Load(db, "input/Actions", report);
        menu = scene.CreateObject("Main Menu")->AddComponent<MainMenu>();
        menu->Build(*store, {actions.get()});
    }
    void Frame()
    {
        engine::InputSystem::Shared().Update();
        scene.Frame(1.0f / 60.0f);
    }
    void Esc()
    {
        engine::test::SendKey(engine::InputSystem::Shared(), SDL_SCANCODE_ESCAPE, true);
        Frame();
        engine::test::SendKey(engine::InputSystem::Shared(), SDL_SCANCODE_ESCAPE, false);
        Frame();
    }
    bool Click(const std::string& label) { return ClickButton(menu->Object(), label); }
    engine::ErrorReport report;
    std::unique_ptr<engine::InputActionAsset> actions;
    MainMenu* menu = nullptr;
};

TEST_F(MainMenuTest, PagesOpenFromTheirButtonsAndEscGoesBack)
{
    Frame();
    const std::pair<const char*, MainMenu::Page> pages[] = {{"Quick mission", MainMenu::Page::QuickMission},
                                                            {"Mission creator", MainMenu::Page::MissionCreator},
                                                            {"Settings", MainMenu::Page::Settings},
                                                            {"Controls", MainMenu::Page::Controls}};
    for (const auto& [label, page] : pages) {
        ASSERT_TRUE(Click(label)) << label;
        EXPECT_EQ(menu->Current(), page) << label;
        Frame();
        Esc();
        EXPECT_EQ(menu->Current(), MainMenu::Page::Main) << label;
    }
    // "Fly the last mission" is shut on a first start (no stored mission).
    bool found = false;
    for (engine::Button* b : menu->Object().GetComponentsInChildren<engine::Button>())
        if (b->label == "Fly the last mission") {
            found = true;
            EXPECT_FALSE(b->interactable);
        }
    EXPECT_TRUE(found);

    // Esc while a new binding is awaited cancels the wait and stays on the page.
    ASSERT_TRUE(Click("Controls"));
    Frame();
    menu->controls->BeginRebind(0);
    Frame();
    Esc();
    EXPECT_FALSE(menu->controls->Capturing());
    EXPECT_EQ(menu->Current(), MainMenu::Page::Controls);
    EXPECT_EQ(menu->controls->Message(), "Rebinding cancelled");
}

} // namespace

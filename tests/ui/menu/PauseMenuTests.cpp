// The pause menu follows the pause: its buttons with Esc's pause, a notice only with
// P's; restart, main menu and quit (after the confirmation) are asked of the window.

#include "MenuFixture.h"

#include "core/TimeManager.h"
#include "ui/menu/MenuRequest.h"
#include "ui/menu/PauseMenu.h"

#include "engine/scene/SceneObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Text.h"

namespace {

using vyr::Game;
using vyr::TimeManager;
using vyr::menu::MenuRequest;
using vyr::menu::PauseMenu;
using vyr::menu::SceneRequest;

class PauseMenuTest : public vyrtest::MenuFixture {
protected:
    PauseMenuTest()
    {
        Game::playableScene = true; // the pause works in a playable scene only
        scene.CreateObject("Time")->AddComponent<TimeManager>();
        menu = scene.CreateObject("Pause Menu")->AddComponent<PauseMenu>();
        menu->Build(*store, {});
        MenuRequest::pending = SceneRequest::None;
    }
    ~PauseMenuTest() override { TimeManager::SetPause(false, Game::GameUI::Game); }

    bool Click(const std::string& label) { return ClickButton(menu->Object(), label); }
    bool MenuShown() { return !menu->Object().GetComponentsInChildren<engine::Button>().empty(); }

    PauseMenu* menu = nullptr;
};

TEST_F(PauseMenuTest, EscapesPauseShowsTheMenuAndPsPauseANotice)
{
    scene.Frame(1.0f / 60.0f);
    EXPECT_FALSE(MenuShown());
    EXPECT_FALSE(menu->pauseNotice->Object().ActiveSelf());

    TimeManager::SetPause(true, Game::GameUI::Game); // P
    scene.Frame(1.0f / 60.0f);
    EXPECT_TRUE(menu->pauseNotice->Object().ActiveSelf()) << "a pause by P says so";
    EXPECT_FALSE(MenuShown());

    TimeManager::SetPause(true, Game::GameUI::PauseMenu); // Esc
    scene.Frame(1.0f / 60.0f);
    EXPECT_FALSE(menu->pauseNotice->Object().ActiveSelf());
    ASSERT_TRUE(MenuShown());
    EXPECT_TRUE(Click("Resume"));
    scene.Frame(1.0f / 60.0f);
    EXPECT_FALSE(TimeManager::paused);
    EXPECT_FALSE(MenuShown());
}

TEST_F(PauseMenuTest, RestartMainMenuAndAConfirmedQuitGoToTheWindow)
{
    TimeManager::SetPause(true, Game::GameUI::PauseMenu);
    scene.Frame(1.0f / 60.0f);
    ASSERT_TRUE(Click("Restart the mission"));
    EXPECT_EQ(MenuRequest::Take(), SceneRequest::Fly);
    ASSERT_TRUE(Click("Main menu"));
    EXPECT_EQ(MenuRequest::Take(), SceneRequest::MainMenu);

    ASSERT_TRUE(Click("Quit"));
    EXPECT_EQ(MenuRequest::Take(), SceneRequest::None) << "quitting asks first";
    EXPECT_EQ(menu->Current(), PauseMenu::Page::ConfirmQuit);
    ASSERT_TRUE(Click("Stay"));
    EXPECT_EQ(menu->Current(), PauseMenu::Page::Buttons);
    ASSERT_TRUE(Click("Quit"));
    ASSERT_TRUE(Click("Quit"));
    EXPECT_EQ(MenuRequest::Take(), SceneRequest::Quit);

    Click("Stay");
    // The clock's choices.
    menu->time->SetValue(0);
    EXPECT_FLOAT_EQ(TimeManager::TimeScale(), 0.25f);
    menu->time->SetValue(4);
    EXPECT_EQ(TimeManager::TimeAcceleration(), 4);
    EXPECT_FLOAT_EQ(TimeManager::TimeScale(), 1.0f) << "acceleration from real time";
    menu->time->SetValue(2);
    EXPECT_EQ(TimeManager::TimeAcceleration(), 1);
    ASSERT_TRUE(Click("Settings"));
    EXPECT_EQ(menu->Current(), PauseMenu::Page::Settings);
    ASSERT_TRUE(Click("Back"));
    EXPECT_EQ(menu->Current(), PauseMenu::Page::Buttons);
}

} // namespace

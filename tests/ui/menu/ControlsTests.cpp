// The controls page: rebinding through the capture (press the key, move the axis),
// the clash warning, reset to defaults, and the player's bindings holding at the next
// start: a new input service loads them from bindings.json and flies with them.

#include "engine/input/InputFixture.h"

#include "ui/menu/BindingCapture.h"
#include "ui/menu/ControlsPage.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentFolder.h"
#include "engine/input/BindingOverrides.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "app/GameSetup.h"
#include "support/TestFolder.h"

namespace {

using engine::test::TestFolder;
using engine::test::VirtualPad;
using vyr::menu::BindingCapture;
using vyr::menu::ControlsPage;

class ControlsTest : public engine::test::InputFixture {
protected:
    void SetUp() override
    {
        InputFixture::SetUp();
        vyr::app::RegisterAllComponents();
        file = engine::BindingOverrides::FileBeside(folder / "settings.json");
    }

    engine::InputActionAsset& Shipped(engine::InputSystem& system)
    {
        engine::AssetDatabase db(engine::ContentFolder());
        sets.push_back(engine::InputActionAsset::Load(db, "input/Actions", report));
        EXPECT_TRUE(report.Empty()) << report.ToString();
        system.Attach(*sets.back(), report);
        return *sets.back();
    }

    ControlsPage* Page(engine::InputActionAsset& set)
    {
        auto* page = scene.CreateObject("Controls")->AddComponent<ControlsPage>();
        page->Build(*input, {&set}, file);
        return page;
    }

    /// Frames of the page with the devices as they are.
    void Frames(ControlsPage& page, int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            Pump();
            page.Update();
            input->Update();
        }
    }

    TestFolder folder;
    std::filesystem::path file;
    engine::Scene scene{"Menu"};
};

TEST_F(ControlsTest, RebindingThePitchAxisAndTheFireKeyHoldsAtTheNextStart)
{
    VirtualPad stick(true);
    Pump();
    ASSERT_EQ(input->Devices().Joysticks().size(), 1u);
    engine::InputActionAsset& set = Shipped(*input);
    ControlsPage* page = Page(set);

    // Pitch's gamepad binding becomes the flight stick's second axis, moved by the player.
    const int pitch = page->FindSlot("Actions", "General/Pitch", 1);
    ASSERT_GE(pitch, 0);
    page->BeginRebind(pitch);
    Frames(*page, 2);
    EXPECT_TRUE(page->Capturing()) << "nothing moved yet";
    stick.Axis(1, -30000);
    Frames(*page);
    EXPECT_FALSE(page->Capturing()) << page->Message();
    EXPECT_EQ(set.FindAction("General/Pitch")->Bindings()[1].EffectivePath(), "<Joystick>/stick/y");
    stick.Axis(1, 0);

    // The fire key: "1" becomes K. While the page listens, the press does nothing else.
    set.Enable();
    engine::InputAction& pause = *set.FindAction("General/Pause");
    const int fire = page->FindSlot("Actions", "Pilot/FirePrimaries", 2);
    ASSERT_GE(fire, 0);
    page->BeginRebind(fire);
    Frames(*page);
    EXPECT_FALSE(pause.Enabled());
    Key(SDL_SCANCODE_K, true);
    Frames(*page);
    Key(SDL_SCANCODE_K, false);
    EXPECT_TRUE(pause.Enabled()) << "the actions are back once the key is taken";
    EXPECT_EQ(set.FindAction("Pilot/FirePrimaries")->Bindings()[2].EffectivePath(), "<Keyboard>/k") << page->Message();
    ASSERT_TRUE(std::filesystem::exists(file));

    // The next start: a new service, the overrides from the file, the shipped set.
    sets.clear();
    input = std::make_unique<engine::InputSystem>();
    input->ScanDevices();
    Pump();
    engine::ErrorReport r;
    ASSERT_TRUE(input->LoadBindingOverrides(file, r)) << r.ToString();
    engine::InputActionAsset& again = Shipped(*input);
    again.Enable();
    engine::InputAction& pitchAction = *again.FindAction("General/Pitch");
    engine::InputAction& fireAction = *again.FindAction("Pilot/FirePrimaries");
    stick.Axis(1, 32767); // pulled back (SDL's +y is down): as the S key
    Frame();
    EXPECT_LT(pitchAction.ReadValue<float>(), -0.9f);
    stick.Axis(1, -32767); // pushed forward: as the W key
    Frame();
    EXPECT_GT(pitchAction.ReadValue<float>(), 0.9f);
    stick.Axis(1, 0);
    Key(SDL_SCANCODE_K, true);
    Frame();
    EXPECT_TRUE(fireAction.IsPressed());
    Key(SDL_SCANCODE_K, false);
    Key(SDL_SCANCODE_1, true);
    Frame();
    EXPECT_FALSE(fireAction.IsPressed()) << "the old key no longer fires";
    Key(SDL_SCANCODE_1, false);
}

TEST_F(ControlsTest, AClashIsNamedAndResetBringsTheDefaultsBack)
{
    engine::InputActionAsset& set = Shipped(*input);
    ControlsPage* page = Page(set);
    const int bomb = page->FindSlot("Actions", "Pilot/Bomb", 0);
    ASSERT_TRUE(page->Rebind(bomb, "<Keyboard>/1"));
    EXPECT_NE(page->Message().find("also used by Pilot/FirePrimaries"), std::string::npos) << page->Message();
    EXPECT_EQ(set.FindAction("Pilot/Bomb")->Bindings()[0].EffectivePath(), "<Keyboard>/1") << "a clash is a warning";

    EXPECT_FALSE(page->Rebind(page->FindSlot("Actions", "General/Pitch", 1), "<Gamepad>/leftStick"))
        << "a stick cannot drive an axis action";
    EXPECT_EQ(set.FindAction("General/Pitch")->Bindings()[1].EffectivePath(), "<Gamepad>/rightStick/y");

    page->ResetToDefaults();
    EXPECT_EQ(set.FindAction("Pilot/Bomb")->Bindings()[0].EffectivePath(), "<Keyboard>/space");
    engine::BindingOverrides stored;
    engine::ErrorReport r;
    ASSERT_TRUE(stored.Load(file, r));
    EXPECT_TRUE(stored.Entries().empty());
    EXPECT_EQ(ControlsPage::Describe(page->Slots()[size_t(bomb)]), "Keyboard: space");
}

TEST_F(ControlsTest, TheCaptureIgnoresWhatWasHeldAndResting)
{
    VirtualPad stick(true);
    stick.Axis(2, -32768); // a throttle lever resting at one end
    Key(SDL_SCANCODE_W, true);
    Frame();
    BindingCapture capture;
    capture.Begin(input->Devices(), BindingCapture::Wants::Axis);
    for (int i = 0; i < 3; ++i) {
        Frame();
        EXPECT_FALSE(capture.Poll(input->Devices())) << "the held key and the resting lever are not taken";
    }
    stick.Axis(2, 20000);
    Frame();
    const auto moved = capture.Poll(input->Devices());
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->path, "<Joystick>/axis3");
    Key(SDL_SCANCODE_W, false);

    capture.Begin(input->Devices(), BindingCapture::Wants::Vector);
    Frame();
    capture.Poll(input->Devices());
    stick.Axis(0, 30000);
    Frame();
    EXPECT_EQ(capture.Poll(input->Devices())->path, "<Joystick>/stick");

    capture.Begin(input->Devices(), BindingCapture::Wants::Button);
    Frame();
    capture.Poll(input->Devices());
    Key(SDL_SCANCODE_ESCAPE, true);
    Frame();
    const auto cancelled = capture.Poll(input->Devices());
    ASSERT_TRUE(cancelled);
    EXPECT_TRUE(cancelled->cancelled);
    Key(SDL_SCANCODE_ESCAPE, false);
}

TEST_F(ControlsTest, TheShippedBindingsFlyWithAJoystickAndAGamepad)
{
    VirtualPad stick(true);
    VirtualPad pad;
    Pump();
    engine::InputActionAsset& set = Shipped(*input);
    set.Enable();
    auto value = [&](const char* action) { return set.FindAction(action)->ReadValue<float>(); };
    auto pressed = [&](const char* action) { return set.FindAction(action)->IsPressed(); };

    // The flight stick: its stick pitches (forward: nose down, as W) and rolls, each axis
    // to its full travel (a corner is full pitch and full roll), the twist
    // is the rudder, the lever the throttle (forward: open), the hat steps the throttle.
    stick.Axis(1, -32767);
    stick.Axis(0, 32767);
    stick.Axis(3, -32767);
    stick.Axis(2, -32768);
    stick.Hat(SDL_HAT_UP);
    stick.Button(0, true);
    Frame();
    EXPECT_GT(value("General/Pitch"), 0.9f);
    EXPECT_GT(value("General/Roll"), 0.9f);
    EXPECT_LT(value("General/Rudder"), -0.9f);
    EXPECT_NEAR(value("Pilot/ThrottleLever"), 1.0f, 1e-3f);
    EXPECT_GT(value("Pilot/ThrottleStep"), 0.9f);
    EXPECT_TRUE(pressed("Pilot/FirePrimaries"));
    stick.Axis(2, 32767); // lever back: closed
    stick.Hat(SDL_HAT_CENTERED);
    stick.Button(0, false);
    stick.Button(2, true);
    Frame();
    EXPECT_NEAR(value("Pilot/ThrottleLever"), -1.0f, 1e-3f);
    EXPECT_TRUE(pressed("Pilot/LandingGear"));
    stick.Button(2, false);
    for (int axis : {0, 1, 3}) stick.Axis(axis, 0);
    Frame();

    // The gamepad: fire, gear, flaps, engines, view and pause on its buttons, the stepped
    // throttle on the d-pad; the trigger throttle closes when released.
    struct Case {
        int button;
        const char* action;
    };
    const Case buttons[] = {
        {SDL_CONTROLLER_BUTTON_Y, "Pilot/LandingGear"},    {SDL_CONTROLLER_BUTTON_B, "Pilot/EngineToggle"},
        {SDL_CONTROLLER_BUTTON_X, "Pilot/FireSecondaries"}, {SDL_CONTROLLER_BUTTON_BACK, "General/ToggleViewMode"},
        {SDL_CONTROLLER_BUTTON_START, "General/Pause"},
    };
    for (const Case& c : buttons) {
        pad.Button(c.button, true);
        Frame();
        EXPECT_TRUE(pressed(c.action)) << c.action;
        pad.Button(c.button, false);
        Frame();
    }
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    Frame();
    EXPECT_TRUE(pressed("Pilot/FirePrimaries"));
    EXPECT_GT(value("Pilot/ThrottleStep"), 0.9f);
    EXPECT_GT(value("Pilot/Flaps"), 0.9f);
}

} // namespace

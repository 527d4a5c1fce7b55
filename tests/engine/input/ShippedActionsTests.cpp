#include "InputFixture.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentFolder.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>

namespace engine::test {
namespace {

using Type = InputAction::Type;
using ControlType = InputAction::ControlType;

// Every shipped action with its kind: "Button", or a Value's control type.
const std::map<std::string, std::vector<std::pair<std::string, std::string>>>& ExpectedMaps()
{
    static const std::map<std::string, std::vector<std::pair<std::string, std::string>>> maps = {
        {"Actions/Seat", {{"Reload", "Button"}, {"BailOut", "Button"}}},
        {"Actions/Pilot",
         {{"Throttle", "Analog"}, {"ThrottleLever", "Axis"}, {"ThrottleStep", "Axis"}, {"Boost", "Button"}, {"FirePrimaries", "Button"}, {"FireSecondaries", "Button"},
          {"Bomb", "Button"}, {"Rocket", "Button"}, {"LandingGear", "Button"}, {"Airbrakes", "Button"},
          {"BombBay", "Button"}, {"Flaps", "Axis"}, {"EngineToggle", "Button"}, {"Canopy", "Button"},
          {"Brake", "Button"}, {"Dynamic", "Button"}, {"Stick", "Vector2"}}},
        {"Actions/Gunner", {{"Fire", "Button"}, {"Hydraulics", "Axis"}, {"SpecialAxis", "Axis"}, {"BasicAxis", "Vector2"}}},
        {"Actions/General",
         {{"SwitchPilot", "Button"}, {"SwitchGunner1", "Button"}, {"SwitchGunner2", "Button"},
          {"SwitchGunner3", "Button"}, {"SwitchGunner4", "Button"}, {"SwitchGunner5", "Button"},
          {"SwitchGunner6", "Button"}, {"SwitchGunner7", "Button"}, {"SwitchGunner8", "Button"},
          {"SwitchGunner9", "Button"}, {"SwitchSeat", "Button"}, {"ToggleViewMode", "Button"},
          {"Camera", "Vector2"}, {"ResetCamera", "Button"}, {"Aim", "Button"}, {"ZoomAxis", "Axis"},
          {"ZoomRelativeAxis", "Axis"}, {"TimeScale", "Axis"}, {"TimeScaleRelative", "Axis"}, {"TimeAcceleration", "Button"},
          {"BombardierView", "Button"}, {"LookAround", "Button"}, {"UnlockCamera", "Button"},
          {"Screenshot", "Button"}, {"FreeView", "Button"}, {"CameraVertical", "Axis"},
          {"CameraHorizontal", "Vector2"}, {"CameraFast", "Analog"}, {"CameraSpeed", "Axis"}, {"Pause", "Button"},
          {"PauseMenu", "Button"}, {"CamerasEditor", "Button"}, {"HideUI", "Button"}, {"DebugDraw", "Button"},
          {"CustomCam1", "Button"},
          {"CustomCam2", "Button"}, {"CustomCam3", "Button"}, {"CustomCam4", "Button"}, {"CustomCam5", "Button"},
          {"CustomCam6", "Button"}, {"NextSquadron", "Button"}, {"PreviousSquadron", "Button"},
          {"NextWing", "Button"}, {"PreviousWing", "Button"}, {"Scroll", "Axis"}, {"Pitch", "Axis"},
          {"Roll", "Axis"}, {"Rudder", "Axis"}}},
        {"Actions/Bombardier",
         {{"Mode", "Button"}, {"Interval", "Button"}, {"Quantity", "Button"}, {"Bomb", "Button"}, {"BombBay", "Button"},
          {"Release", "Button"}}},
        {"MenuActions/General", {{"Screenshota", "Button"}, {"Cancel", "Button"}, {"HideUI", "Button"}, {"Scroll", "Axis"}}},
    };
    return maps;
}

std::string KindOf(const InputAction& a)
{
    if (a.GetType() == Type::Button) return "Button";
    switch (a.GetControlType()) {
    case ControlType::Axis: return "Axis";
    case ControlType::Analog: return "Analog";
    case ControlType::Vector2: return "Vector2";
    case ControlType::Button: break;
    }
    return "?";
}

class ShippedActionsTest : public InputFixture {
protected:
    void SetUp() override
    {
        InputFixture::SetUp();
        AssetDatabase db(engine::ContentFolder());
        for (const char* id : {"input/Actions", "input/MenuActions"}) {
            sets.push_back(InputActionAsset::Load(db, id, report));
            input->Attach(*sets.back(), report);
            sets.back()->Enable();
        }
    }

    // "Map/Action" of every action with a value this update, Value actions with it.
    std::set<std::string> Live() const
    {
        std::set<std::string> live;
        for (const auto& set : sets)
            for (const auto& map : set->Maps())
                for (const auto& a : map->Actions()) {
                    if (a->Actuation() <= 0.0f) continue;
                    std::string name = (set->Name() == "MenuActions" ? "Menu:" : "") + a->FullName();
                    char value[48] = "";
                    const Vector2 v = a->ReadValue<Vector2>();
                    if (a->GetType() == Type::Value && a->TakesVector()) std::snprintf(value, sizeof value, "=(%g,%g)", v.x, v.y);
                    else if (a->GetType() == Type::Value) std::snprintf(value, sizeof value, "=%g", v.x);
                    live.insert(name + value);
                }
        return live;
    }

    // Presses, updates, reads what is live, releases and updates again.
    std::set<std::string> With(const std::function<void(bool)>& press)
    {
        press(true);
        input->Update();
        std::set<std::string> live = Live();
        press(false);
        input->Update();
        input->Update();
        EXPECT_TRUE(Live().empty()) << "everything rests again";
        return live;
    }

    std::function<void(bool)> Write(const char* path, Vector2 value)
    {
        std::string error;
        auto c = VirtualInputDevice::FindControl(path, error);
        EXPECT_TRUE(c) << error;
        return [this, c, value](bool on) {
            if (c->IsVector()) input->Virtual().Write(*c, on ? value : Vector2(0.0f));
            else input->Virtual().Write(*c, on ? value.x : 0.0f);
        };
    }
};

TEST_F(ShippedActionsTest, LoadWithoutErrorsAndHoldEveryActionOfBothSets)
{
    ASSERT_TRUE(report.Empty()) << report.ToString();
    ASSERT_EQ(sets[0]->Name(), "Actions");
    ASSERT_EQ(sets[1]->Name(), "MenuActions");
    std::vector<std::string> mapOrder;
    for (const auto& m : sets[0]->Maps()) mapOrder.push_back(m->Name());
    EXPECT_EQ(mapOrder, (std::vector<std::string>{"Seat", "Pilot", "Gunner", "General", "Bombardier"}));

    size_t maps = 0;
    for (const auto& set : sets)
        for (const auto& map : set->Maps()) {
            ++maps;
            const std::string key = set->Name() + "/" + map->Name();
            ASSERT_TRUE(ExpectedMaps().count(key)) << key;
            const auto& expected = ExpectedMaps().at(key);
            ASSERT_EQ(map->Actions().size(), expected.size()) << key;
            for (size_t i = 0; i < expected.size(); ++i) {
                EXPECT_EQ(map->Actions()[i]->Name(), expected[i].first) << key;
                EXPECT_EQ(KindOf(*map->Actions()[i]), expected[i].second) << key << "/" << expected[i].first;
            }
        }
    EXPECT_EQ(maps, ExpectedMaps().size());
    EXPECT_EQ(sets[0]->FindAction("Pilot/LandingGear")->Interaction().kind, InputInteraction::Kind::Press);
}

TEST_F(ShippedActionsTest, EveryKeyDrivesTheActionsOfItsDefaultBindings)
{
    ASSERT_TRUE(report.Empty()) << report.ToString();
    using S = std::set<std::string>;
    const S wasd = {"Pilot/Stick", "Gunner/BasicAxis", "General/CameraHorizontal"};
    auto vec = [](const S& names, const char* value) {
        S out;
        for (const auto& n : names) out.insert(n + value);
        return out;
    };
    auto join = [](S a, const S& b) {
        a.insert(b.begin(), b.end());
        return a;
    };
    const std::vector<std::pair<SDL_Scancode, S>> keys = {
        {SDL_SCANCODE_R, {"Seat/Reload", "Pilot/Rocket"}},
        {SDL_SCANCODE_J, {"Seat/BailOut"}},
        {SDL_SCANCODE_M, {"Pilot/Boost"}},
        {SDL_SCANCODE_1, {"Pilot/FirePrimaries", "Gunner/Fire"}},
        {SDL_SCANCODE_2, {"Pilot/FireSecondaries"}},
        {SDL_SCANCODE_SPACE, {"Pilot/Bomb", "Bombardier/Bomb"}},
        {SDL_SCANCODE_G, {"Pilot/LandingGear", "Bombardier/Quantity"}},
        {SDL_SCANCODE_H, {"Pilot/Airbrakes"}},
        {SDL_SCANCODE_B, {"Pilot/BombBay", "Bombardier/BombBay"}},
        {SDL_SCANCODE_F, {"Pilot/Flaps=-1", "Gunner/Hydraulics=1", "Bombardier/Interval"}},
        {SDL_SCANCODE_V, {"Pilot/Flaps=1", "Gunner/Hydraulics=-1", "Bombardier/Mode"}},
        {SDL_SCANCODE_I, {"Pilot/EngineToggle"}},
        {SDL_SCANCODE_U, {"Pilot/Canopy"}},
        {SDL_SCANCODE_LSHIFT, {"Pilot/Brake", "General/CameraFast=1"}},
        {SDL_SCANCODE_RSHIFT, {"General/CameraFast=1"}},
        {SDL_SCANCODE_X, {"Pilot/Dynamic"}},
        {SDL_SCANCODE_W, join(vec(wasd, "=(0,1)"), {"General/Pitch=1"})},
        {SDL_SCANCODE_S, join(vec(wasd, "=(0,-1)"), {"General/Pitch=-1"})},
        {SDL_SCANCODE_A, join(vec(wasd, "=(-1,0)"), {"General/Roll=-1"})},
        {SDL_SCANCODE_D, join(vec(wasd, "=(1,0)"), {"General/Roll=1"})},
        {SDL_SCANCODE_Q, {"Gunner/SpecialAxis=-1", "General/CameraVertical=-1", "General/Rudder=-1"}},
        {SDL_SCANCODE_E, {"Gunner/SpecialAxis=1", "General/CameraVertical=1", "General/Rudder=1"}},
        {SDL_SCANCODE_F1, {"General/SwitchPilot"}},
        {SDL_SCANCODE_F2, {"General/SwitchGunner1"}},
        {SDL_SCANCODE_F3, {"General/SwitchGunner2"}},
        {SDL_SCANCODE_F5, {"General/SwitchGunner4"}},
        {SDL_SCANCODE_F6, {"General/SwitchGunner5"}},
        {SDL_SCANCODE_F10, {"General/SwitchGunner9"}},
        {SDL_SCANCODE_T, {"General/SwitchSeat"}},
        {SDL_SCANCODE_TAB, {"General/ToggleViewMode"}},
        {SDL_SCANCODE_K, {"General/ResetCamera"}},
        {SDL_SCANCODE_N, {"General/BombardierView"}},
        {SDL_SCANCODE_C, {"General/LookAround"}},
        {SDL_SCANCODE_SEMICOLON, {"General/Screenshot", "Menu:General/Screenshota"}},
        {SDL_SCANCODE_L, {"General/FreeView"}},
        {SDL_SCANCODE_P, {"General/Pause"}},
        {SDL_SCANCODE_Y, {"General/PauseMenu"}},
        {SDL_SCANCODE_EQUALS, {"General/HideUI", "Menu:General/HideUI"}},
        {SDL_SCANCODE_F12, {"General/DebugDraw"}},
        {SDL_SCANCODE_PAGEUP, {"Pilot/ThrottleStep=1"}},
        {SDL_SCANCODE_PAGEDOWN, {"Pilot/ThrottleStep=-1"}},
        {SDL_SCANCODE_RIGHTBRACKET, {"Pilot/ThrottleStep=1"}},
        {SDL_SCANCODE_LEFTBRACKET, {"Pilot/ThrottleStep=-1"}},
        {SDL_SCANCODE_ESCAPE, {"Menu:General/Cancel"}},
        {SDL_SCANCODE_KP_0, {"General/CamerasEditor"}},
        {SDL_SCANCODE_KP_1, {"General/CustomCam1"}},
        {SDL_SCANCODE_KP_6, {"General/CustomCam6"}},
        {SDL_SCANCODE_KP_MINUS, {"General/ZoomRelativeAxis=-1"}},
        {SDL_SCANCODE_KP_PLUS, {"General/ZoomRelativeAxis=1"}},
        {SDL_SCANCODE_KP_DIVIDE, {"General/TimeScaleRelative=-1"}},
        {SDL_SCANCODE_KP_MULTIPLY, {"General/TimeScaleRelative=1"}},
        {SDL_SCANCODE_PERIOD, {"General/TimeAcceleration"}},
        {SDL_SCANCODE_RIGHT, {"General/NextSquadron"}},
        {SDL_SCANCODE_LEFT, {"General/PreviousSquadron"}},
        {SDL_SCANCODE_UP, {"General/NextWing"}},
        {SDL_SCANCODE_DOWN, {"General/PreviousWing"}},
        {SDL_SCANCODE_Z, {}},
    };
    for (const auto& [code, expected] : keys)
        EXPECT_EQ(With([&, code = code](bool down) { Key(code, down); }), expected) << SDL_GetScancodeName(code);
}

TEST_F(ShippedActionsTest, MouseGamepadJoystickTouchAndXRDefaults)
{
    ASSERT_TRUE(report.Empty()) << report.ToString();
    using S = std::set<std::string>;
    EXPECT_EQ(With([&](bool d) { MouseButton(SDL_BUTTON_LEFT, d); }),
              (S{"Pilot/FirePrimaries", "Pilot/FireSecondaries", "Gunner/Fire", "General/UnlockCamera"}));
    EXPECT_EQ(With([&](bool d) { MouseButton(SDL_BUTTON_RIGHT, d); }), (S{"General/Aim"}));
    EXPECT_EQ(With([&](bool d) { MouseButton(SDL_BUTTON_MIDDLE, d); }), (S{"General/ResetCamera"}));
    EXPECT_EQ(With([&](bool d) { if (d) MouseMove(3, -4); }), (S{"General/Camera=(3,-4)"}));
    EXPECT_EQ(With([&](bool d) { if (d) Wheel(1.0f); }), (S{"General/Scroll=1", "Menu:General/Scroll=1"}));

    EXPECT_EQ(With(Write("<Gamepad>/leftTrigger", {1, 0})), (S{"Pilot/Throttle=1"}));
    EXPECT_EQ(With(Write("<Gamepad>/rightStick", {1, 0})), (S{"Pilot/Stick=(1,0)", "General/Roll=1", "Gunner/BasicAxis=(1,0)"}));
    EXPECT_EQ(With(Write("<Gamepad>/rightStick", {0, -1})), (S{"Pilot/Stick=(0,-1)", "General/Pitch=-1", "Gunner/BasicAxis=(0,-1)"}));
    EXPECT_EQ(With(Write("<Gamepad>/leftStick", {0, 1})), (S{"General/ZoomAxis=1"}));
    EXPECT_EQ(With(Write("<Gamepad>/leftStick", {-1, 0})), (S{"General/Rudder=-1"}));
    EXPECT_EQ(With(Write("<Gamepad>/rightShoulder", {1, 0})), (S{"General/Aim"}));
    EXPECT_EQ(With(Write("<Joystick>/trigger", {1, 0})), (S{"Pilot/FirePrimaries"}));
    EXPECT_EQ(With(Write("<Joystick>/button6", {1, 0})), (S{"Pilot/FireSecondaries"}));
    // The flight stick's defaults (added to the original tables so that a stick that is
    // no game controller can fly): its stick pitches and rolls, as the gamepad's does.
    EXPECT_EQ(With(Write("<Joystick>/stick", {0, 1})), (S{"General/CameraHorizontal=(0,1)", "General/Pitch=1"}));
    EXPECT_EQ(With(Write("<Joystick>/axis1", {-1, 0})), (S{"General/CameraHorizontal=(-1,0)", "General/Roll=-1"}));
    EXPECT_EQ(With(Write("<Joystick>/axis4", {1, 0})), (S{"General/Rudder=1"}));
    EXPECT_EQ(With(Write("<Joystick>/axis3", {1, 0})), (S{"Pilot/ThrottleLever=-1"}));
    EXPECT_EQ(With(Write("<Joystick>/hat", {0, 1})), (S{"Pilot/ThrottleStep=1"}));
    EXPECT_EQ(With(Write("<Joystick>/hat", {1, 0})), (S{"Pilot/Flaps=1"}));
    EXPECT_EQ(With(Write("<Joystick>/button3", {1, 0})), (S{"Pilot/LandingGear"}));
    EXPECT_EQ(With(Write("<Joystick>/button8", {1, 0})), (S{"General/Pause"}));
    // The gamepad's buttons beyond the original tables.
    EXPECT_EQ(With(Write("<Gamepad>/rightTrigger", {1, 0})), (S{"Pilot/FirePrimaries"}));
    EXPECT_EQ(With(Write("<Gamepad>/buttonNorth", {1, 0})), (S{"Pilot/LandingGear"}));
    EXPECT_EQ(With(Write("<Gamepad>/buttonEast", {1, 0})), (S{"Pilot/EngineToggle"}));
    EXPECT_EQ(With(Write("<Gamepad>/dpad", {0, -1})), (S{"Pilot/ThrottleStep=-1"}));
    EXPECT_EQ(With(Write("<Gamepad>/start", {1, 0})), (S{"General/Pause"}));
    EXPECT_EQ(With(Write("<Touchscreen>/touch9/delta/y", {0.5f, 0})), (S{"General/TimeScale=0.5"}));
    EXPECT_EQ(With(Write("<Touchscreen>/touch9/delta/x", {-0.5f, 0})), (S{"General/CameraSpeed=-0.5"}));
    EXPECT_EQ(With(Write("<XRController>{LeftHand}/primaryButton", {1, 0})), (S{"General/SwitchPilot"}));
    EXPECT_EQ(With(Write("<XRController>{LeftHand}/secondaryButton", {1, 0})), (S{"General/SwitchGunner1"}));
}

TEST_F(ShippedActionsTest, MissingFileGivesAnEmptySetAndNamesTheFile)
{
    ErrorReport missing;
    AssetDatabase db(engine::ContentFolder());
    auto set = InputActionAsset::Load(db, "input/NoSuchActions", missing);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->Name(), "NoSuchActions");
    EXPECT_TRUE(set->Maps().empty());
    EXPECT_TRUE(missing.Contains("NoSuchActions.json")) << missing.ToString();
}

} // namespace
} // namespace engine::test

#pragma once
// A fresh input system over SDL's joystick and controller subsystems (no window), with
// helpers that push synthetic key and mouse events and pump the real SDL queue, and
// scriptable controllers attached through SDL's virtual joysticks.

#include "engine/assets/ErrorReport.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputSystem.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine::test {

/// Synthetic device events, handed to `input` as the window's event loop would.
inline void SendKey(InputSystem& input, SDL_Scancode code, bool down, bool repeat = false)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    input.HandleEvent(e);
}
inline void SendMouseButton(InputSystem& input, Uint8 button, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    input.HandleEvent(e);
}
inline void SendMouseMove(InputSystem& input, int dx, int dy)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    input.HandleEvent(e);
}
inline void SendWheel(InputSystem& input, float y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = y;
    e.wheel.y = static_cast<Sint32>(y);
    input.HandleEvent(e);
}

/// A controller plugged in through SDL_JoystickAttachVirtualEx.
class VirtualPad {
public:
    /// A game controller (SDL maps it; it becomes a <Gamepad>) or, with `flightStick`, a
    /// plain joystick (<Joystick>) with 4 axes, 12 buttons and a hat.
    explicit VirtualPad(bool flightStick = false, const char* name = nullptr)
    {
        SDL_VirtualJoystickDesc d{};
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = static_cast<Uint16>(flightStick ? SDL_JOYSTICK_TYPE_FLIGHT_STICK : SDL_JOYSTICK_TYPE_GAMECONTROLLER);
        d.naxes = static_cast<Uint16>(flightStick ? 4 : SDL_CONTROLLER_AXIS_MAX);
        d.nbuttons = static_cast<Uint16>(flightStick ? 12 : SDL_CONTROLLER_BUTTON_MAX);
        d.nhats = static_cast<Uint16>(flightStick ? 1 : 0);
        d.name = name ? name : (flightStick ? "Test Flight Stick" : "Test Gamepad");
        d.userdata = this;
        d.Rumble = [](void* self, Uint16 low, Uint16 high) {
            static_cast<VirtualPad*>(self)->rumbles.push_back({low, high});
            return 0;
        };
        const int index = SDL_JoystickAttachVirtualEx(&d);
        EXPECT_GE(index, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(index);
        EXPECT_NE(joystick, nullptr) << SDL_GetError();
        id = SDL_JoystickInstanceID(joystick);
        // A virtual controller's axes start centred, which SDL maps to a half-pulled trigger.
        if (!flightStick) {
            Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
            Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
        }
    }
    ~VirtualPad() { Unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    /// Raw axis values; on a virtual game controller a trigger runs from -32768 (rest)
    /// to 32767 (pulled).
    void Axis(int axis, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick, axis, value); }
    void Button(int button, bool down) { SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0); }
    void Hat(Uint8 value) { SDL_JoystickSetVirtualHat(joystick, 0, value); }

    void Unplug()
    {
        if (!joystick) return;
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }

    SDL_Joystick* joystick = nullptr;
    SDL_JoystickID id = -1;
    std::vector<std::pair<Uint16, Uint16>> rumbles;
};

class InputFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_Init(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
        input = std::make_unique<InputSystem>();
    }
    void TearDown() override
    {
        sets.clear();
        input.reset();
        SDL_Quit();
    }

    /// A set from JSON text, attached and enabled; its load errors go to `report`.
    InputActionAsset& Load(const std::string& text, const std::string& file = "test.json")
    {
        sets.push_back(InputActionAsset::FromJson(nlohmann::json::parse(text), file, report));
        input->Attach(*sets.back(), report);
        sets.back()->Enable();
        return *sets.back();
    }

    /// One action in a map "M" of a set "S"; `action` is the action's JSON object.
    InputAction& One(const std::string& action)
    {
        InputActionAsset& set = Load(R"({"name": "S", "maps": [{"name": "M", "actions": [)" + action + "]}]}");
        EXPECT_TRUE(report.Empty()) << report.ToString();
        return *set.Maps().at(0)->Actions().at(0);
    }

    void Key(SDL_Scancode code, bool down, bool repeat = false) { SendKey(*input, code, down, repeat); }
    void MouseButton(Uint8 button, bool down) { SendMouseButton(*input, button, down); }
    void MouseMove(int dx, int dy) { SendMouseMove(*input, dx, dy); }
    void Wheel(float y) { SendWheel(*input, y); }

    /// Lets SDL read the virtual controllers and hands every queued event over.
    void Pump()
    {
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) input->HandleEvent(e);
    }
    /// Pump() then one input update.
    void Frame()
    {
        Pump();
        input->Update();
    }

    /// Counts an action's events.
    struct Counter {
        int started = 0, performed = 0, cancelled = 0;
        std::vector<float> performedValues;
        explicit Counter(InputAction& a)
        {
            a.started.Subscribe([this](InputAction&) { ++started; });
            a.performed.Subscribe([this](InputAction& x) {
                ++performed;
                performedValues.push_back(x.ReadValue<float>());
            });
            a.cancelled.Subscribe([this](InputAction&) { ++cancelled; });
        }
    };

    std::unique_ptr<InputSystem> input;
    std::vector<std::unique_ptr<InputActionAsset>> sets;
    ErrorReport report;
};

} // namespace engine::test

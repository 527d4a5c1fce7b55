// The touch screen's controls fed with synthetic finger and mouse events and
// accelerometer readings, read back from the virtual device as the actions read it.

#include "engine/touch/OnScreenButtons.h"
#include "engine/touch/OnScreenDragger.h"
#include "engine/touch/OnScreenSlider.h"
#include "engine/touch/OnScreenThrottle.h"
#include "engine/touch/TiltInput.h"
#include "engine/touch/TouchLayer.h"

#include "engine/input/InputSettings.h"
#include "engine/input/VirtualInputDevice.h"
#include "engine/store/SettingsStore.h"

#include "support/TestFolder.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using engine::Vector2;
using engine::Vector3;

// Events go into the layer, which passes them to the controls; the controls write to the virtual
// device, and the tests read the values back by control path. Areas are given as two corners in
// fractions of the screen, with y up.
class Touch : public ::testing::Test {
protected:
    template <typename T>
    T* Add(const char* path, engine::Rect area)
    {
        auto c = std::make_unique<T>();
        // The path has to be set before Bind(), which looks it up on the device.
        c->m_ControlPath = path;
        c->area = area;
        std::string error;
        EXPECT_TRUE(c->Bind(device, error)) << error;
        // The layer takes the control over; the pointer returned stays usable for as long as the
        // layer holds it.
        return layer.Add(std::move(c));
    }

    Vector2 Read(const char* path)
    {
        std::string error;
        const auto control = engine::VirtualInputDevice::FindControl(path, error);
        EXPECT_TRUE(control) << error;
        engine::InputSettings raw; // the values as written, without the sticks' deadzone
        raw.stickDeadzoneMin = 0.0f;
        raw.stickDeadzoneMax = 1.0f;
        return control ? device.Read(*control, raw) : Vector2(0.0f);
    }

    /// The end of a frame: the layer's frame work, then the device's latches end.
    void EndFrame(float dt = 1.0f / 60.0f)
    {
        layer.Update(dt, nullptr);
        device.EndFrame();
    }

    /// A finger event at a fraction of the screen (SDL's form: y down).
    void Finger(Uint32 type, SDL_FingerID id, float x, float yUp)
    {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = 1.0f - yUp;
        layer.HandleEvent(e);
    }

    // Width and height differ, so mixing up the axes shows: 0.05 is 50 pixels across but 25 up.
    void SetUp() override { layer.SetScreenSize({1000.0f, 500.0f}); }

    // Declared before the layer, so it is destroyed after it, and the controls never outlive the
    // device they are bound to.
    engine::VirtualInputDevice device;
    engine::TouchLayer layer;
};

TEST_F(Touch, TwoFingersWorkTheStickAndTheThrottleAtOnceAndTheStickSpringsBack)
{
    auto* stick = Add<engine::OnScreenStick>("<Gamepad>/rightStick", {{0.7f, 0.1f}, {0.9f, 0.5f}});
    stick->m_MovementRange = 50.0f;
    auto* throttle = Add<engine::OnScreenThrottle>("<Gamepad>/leftTrigger", {{0.05f, 0.1f}, {0.1f, 0.9f}});
    // The stick's middle is at (800, 150) pixels.
    Finger(SDL_FINGERDOWN, 1, 0.8f, 0.3f);
    // Lands at the bottom of the bar, which runs from 0.1 to 0.9. The move to 0.5 then gives (0.5
    // - 0.1) / 0.8 = 0.5.
    Finger(SDL_FINGERDOWN, 2, 0.07f, 0.1f);
    Finger(SDL_FINGERMOTION, 1, 0.8f, 0.35f); // 25 px up: half way
    Finger(SDL_FINGERMOTION, 2, 0.07f, 0.5f); // half the bar
    EndFrame();
    EXPECT_NEAR(Read("<Gamepad>/rightStick").y, 0.5f, 1e-4f);
    EXPECT_NEAR(throttle->scrollbar, 0.5f, 1e-4f);
    // The trigger gets the bar's value over 0.8, the part below the boost detent: 0.5 / 0.8 =
    // 0.625.
    EXPECT_NEAR(Read("<Gamepad>/leftTrigger").x, 0.5f / 0.8f, 1e-4f);
    // Slid far off the stick, the finger still steers it, at full deflection.
    Finger(SDL_FINGERMOTION, 1, 0.3f, 0.3f);
    // The finger is at 300 pixels, 500 left of the middle and ten times the range, so the value is
    // held at -1.
    EXPECT_NEAR(Read("<Gamepad>/rightStick").x, -1.0f, 1e-4f);
    Finger(SDL_FINGERUP, 1, 0.3f, 0.3f);
    EXPECT_EQ(Read("<Gamepad>/rightStick"), Vector2(0.0f)) << "let go, it springs back";
    EXPECT_NEAR(Read("<Gamepad>/leftTrigger").x, 0.625f, 1e-4f) << "the throttle stays where it was left";
}

TEST_F(Touch, TheThrottleSnapsBelowTheBoostDetentAndOnlyTheTopBoosts)
{
    auto* throttle = Add<engine::OnScreenThrottle>("<Gamepad>/leftTrigger", {{0.0f, 0.0f}, {0.1f, 1.0f}});
    // The empty area keeps fingers off the boost control; it follows the throttle it is given
    // below.
    auto* boost = Add<engine::OnScreenThrottleBoost>("<Keyboard>/m", {{0.0f, 0.0f}, {0.0f, 0.0f}});
    boost->throttle = throttle;
    throttle->noBoostMax = 0.8f;
    struct Case {
        float at, bar, written;
        bool boosting;
    };
    // 0.95 is above the detent but short of the top, so the bar falls back to 0.8, which writes
    // the full 1.0. 1.2 is past the top: the bar stops at 1.0 and boosts. 0.4 writes 0.4 / 0.8 =
    // 0.5, and also shows that the boost ends once the bar comes down.
    for (const Case& c : {Case{0.95f, 0.8f, 1.0f, false}, Case{1.2f, 1.0f, 1.0f, true}, Case{0.4f, 0.4f, 0.5f, false}}) {
        SCOPED_TRACE(c.at);
        Finger(SDL_FINGERDOWN, 3, 0.05f, 0.5f);
        Finger(SDL_FINGERMOTION, 3, 0.05f, c.at);
        Finger(SDL_FINGERUP, 3, 0.05f, c.at);
        EndFrame();
        EXPECT_NEAR(throttle->scrollbar, c.bar, 1e-4f);
        EXPECT_NEAR(Read("<Gamepad>/leftTrigger").x, c.written, 1e-4f);
        EXPECT_EQ(throttle->boosting, c.boosting);
        EXPECT_EQ(Read("<Keyboard>/m").x, c.boosting ? 1.0f : 0.0f);
    }
}

TEST_F(Touch, ButtonsTheirTogglesAndTheDoubleTap)
{
    auto* trigger = Add<engine::OnScreenGunTrigger>("<Gamepad>/rightTrigger", {{0.8f, 0.6f}, {0.9f, 0.8f}});
    trigger->toggle = false;
    Finger(SDL_FINGERDOWN, 1, 0.85f, 0.7f);
    EXPECT_EQ(Read("<Gamepad>/rightTrigger").x, 0.0f) << "disarmed";
    Finger(SDL_FINGERUP, 1, 0.85f, 0.7f);
    // Armed again, the same press fires; the value is there as soon as the event is handled,
    // without waiting for the end of a frame.
    trigger->toggle = true;
    Finger(SDL_FINGERDOWN, 1, 0.85f, 0.7f);
    EXPECT_EQ(Read("<Gamepad>/rightTrigger").x, 1.0f);
    Finger(SDL_FINGERUP, 1, 0.85f, 0.7f);
    EXPECT_EQ(Read("<Gamepad>/rightTrigger").x, 0.0f);

    auto* tap = Add<engine::OnScreenDoubleTap>("<Keyboard>/k", {{0.4f, 0.4f}, {0.6f, 0.6f}});
    // One gap on each side of the 0.27 seconds within which a second tap counts.
    for (float gap : {0.2f, 0.3f}) {
        SCOPED_TRACE(gap);
        tap->lastTap = 0.0f;
        Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
        EXPECT_EQ(Read("<Keyboard>/k").x, 0.0f);
        Finger(SDL_FINGERUP, 5, 0.5f, 0.5f);
        // Ends the device's frame without passing time in the layer, so that the gap is made up by
        // the loop below alone.
        device.EndFrame();
        // Rounded, because a product just under a whole number would lose a frame if cut: 0.2
        // gives 20 frames of 0.01 s and 0.3 gives 30.
        for (int i = 0; i < int(std::lround(gap * 100.0f)); ++i) EndFrame(0.01f);
        Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
        EXPECT_EQ(Read("<Keyboard>/k").x, gap < 0.27f ? 1.0f : 0.0f);
        Finger(SDL_FINGERUP, 5, 0.5f, 0.5f);
        // Half a second, well over the limit, separates this round's last tap from the next round.
        EndFrame(0.5f);
    }
}

TEST_F(Touch, TheCameraPadGivesMotionOnlyInTheFrameOfTheDragAndTheMouseIsAFinger)
{
    auto* pad = Add<engine::OnScreenDragger>("<Mouse>/delta", {{0.3f, 0.0f}, {0.7f, 1.0f}});
    pad->coefficient = 0.5f;
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 500;
    e.button.y = 250;
    layer.HandleEvent(e);
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 540;
    e.motion.y = 230; // 20 px up
    layer.HandleEvent(e);
    // 40 pixels right and 20 up, times the coefficient 0.5. Mouse events come in pixels with y
    // down, so 250 to 230 is upwards.
    EXPECT_EQ(Read("<Mouse>/delta"), Vector2(20.0f, 10.0f));
    EndFrame();
    EXPECT_EQ(Read("<Mouse>/delta"), Vector2(0.0f)) << "a resting finger turns nothing";
    // A made-up mouse event from a touch is not a second finger.
    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = SDL_TOUCH_MOUSEID;
    layer.HandleEvent(e);
    // The release carried SDL's mark for mouse events made from touches, so it was ignored and the
    // real button still holds the pad.
    EXPECT_TRUE(pad->Pressed());
}

TEST_F(Touch, AControlPathThatNamesNothingWritableIsRefused)
{
    engine::OnScreenButton b;
    b.m_ControlPath = "<Gamepad>/noSuchButton";
    std::string error;
    EXPECT_FALSE(b.Bind(device, error));
    EXPECT_NE(error.find("noSuchButton"), std::string::npos) << error;
}

// The accelerometer reading of a device held at these angles, always of length 1. Level gives (0,
// 1, 0), and a roll of 30 degrees gives x = 0.5.
Vector3 Tilted(float rollDeg, float pitchDeg)
{
    const float r = rollDeg * 3.14159265f / 180.0f, p = pitchDeg * 3.14159265f / 180.0f;
    return Vector3(std::sin(r), std::cos(r) * std::cos(p), std::cos(r) * std::sin(p));
}

TEST_F(Touch, TiltGivesFullDeflectionAtThirtyDegreesOverTheSensitivity)
{
    auto* tilt = Add<engine::TiltInput>("<Gamepad>/rightStick", {});
    struct Case {
        float sens, roll, expected;
    };
    // Full deflection comes at 30 degrees over the sensitivity: at 2 that is 15 degrees, so 7.5
    // gives one half. Beyond it, as with 45 degrees at 1, the value stays at 1.
    for (const Case& c : {Case{1, 30, 1}, Case{1, 15, 0.5f}, Case{1, 45, 1}, Case{1, -15, -0.5f}, Case{2, 15, 1},
                          Case{2, 7.5f, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << "sensitivity " << c.sens << ", " << c.roll << " degrees");
        tilt->SetSensitivity(c.sens, c.sens);
        for (int i = 0; i < 8; ++i) tilt->Update(Tilted(c.roll, 0.0f)); // the mean settles
        EXPECT_NEAR(tilt->Value().x, c.expected, 1e-3f);
        EXPECT_NEAR(Read("<Gamepad>/rightStick").x, c.expected, 1e-3f);
    }
    // Held 40 degrees nose up and recalibrated, that is level.
    tilt->SetSensitivity(1, 1);
    tilt->Recalibrate(Tilted(0.0f, 40.0f));
    for (int i = 0; i < 8; ++i) tilt->Update(Tilted(0.0f, 40.0f));
    EXPECT_NEAR(tilt->Value().y, 0.0f, 1e-3f);
    // Measured from the new level: 55 - 40 = 15 degrees, half of the full 30.
    for (int i = 0; i < 8; ++i) tilt->Update(Tilted(0.0f, 55.0f));
    EXPECT_NEAR(tilt->Value().y, 0.5f, 1e-3f);
    // A zero vector has no direction, so an angle or a scaling taken from it must not turn into
    // NaN.
    tilt->Update(Vector3(0.0f));
    EXPECT_TRUE(std::isfinite(tilt->Value().x) && std::isfinite(tilt->Value().y)) << "a zero reading";
}

TEST_F(Touch, AStoredSensitivityOfZeroNegativeOrNotANumberIsReportedAndTheDefaultUsed)
{
    engine::test::TestFolder folder;
    engine::SettingsStore store(folder / "settings.json");
    // Neither bound nor added to a layer: reading the settings needs no device.
    engine::TiltInput tilt;
    for (float bad : {0.0f, -2.0f, NAN, 1e9f}) {
        SCOPED_TRACE(bad);
        store.SetFloat("PitchSensitivity", bad);
        store.SetFloat("RollSensitivity", 2.0f);
        std::string problems;
        tilt.ReadSettings(store, problems);
        EXPECT_NE(problems.find("PitchSensitivity"), std::string::npos);
        // The two axes are judged apart: a bad pitch value leaves the good roll value in use, 30 /
        // 2 = 15 degrees, while pitch falls back to 30.
        EXPECT_EQ(problems.find("RollSensitivity"), std::string::npos);
        EXPECT_FLOAT_EQ(tilt.fullPitchAngle, 30.0f);
        EXPECT_FLOAT_EQ(tilt.fullRollAngle, 15.0f);
    }
}

} // namespace

// The headset layer without a headset: the OpenXR loader on a machine with no runtime,
// the simulated headset under the mouse and keyboard, and the side-by-side eyes.

#include "engine/xr/OpenXrRuntime.h"
#include "engine/xr/SimulatedHeadset.h"
#include "engine/xr/StereoViews.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::SimulatedHeadset;
using engine::XrHand;

TEST(OpenXrRuntime, WithoutARuntimeCreationFailsCleanlyAndSaysWhy)
{
    std::string error;
    auto runtime = engine::OpenXrRuntime::Create("vyr test", error);
    if (runtime) GTEST_SKIP() << "an OpenXR runtime is installed here: " << runtime->Name();
    EXPECT_NE(error.find("XR_ERROR_RUNTIME_UNAVAILABLE"), std::string::npos) << error;
    // A second try after the failure behaves the same (the loader kept nothing half-made).
    std::string again;
    EXPECT_EQ(engine::OpenXrRuntime::Create("vyr test", again), nullptr);
    EXPECT_EQ(again, error);
}

SDL_Event Motion(int dx, int dy)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}
SDL_Event Button(Uint8 button, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    return e;
}
SDL_Event Key(SDL_Scancode code, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    return e;
}

TEST(SimulatedHeadset, TheMouseMovesAndClosesTheActiveHandAndTabSwapsHands)
{
    SimulatedHeadset h;
    const engine::Vector3 rest = SimulatedHeadset::RestPose(XrHand::Right).position;
    h.HandleEvent(Motion(100, -50)); // right and up
    EXPECT_NEAR(h.Frame().Hand(XrHand::Right).pose.position.x, rest.x + 0.1f, 1e-5f);
    EXPECT_NEAR(h.Frame().Hand(XrHand::Right).pose.position.y, rest.y + 0.05f, 1e-5f);
    h.HandleEvent(Button(SDL_BUTTON_LEFT, true));
    EXPECT_TRUE(h.Frame().Hand(XrHand::Right).GripPressed());
    h.HandleEvent(Button(SDL_BUTTON_LEFT, false));
    EXPECT_FALSE(h.Frame().Hand(XrHand::Right).GripPressed());

    // Z keeps the grip closed: a hand can hold the stick while the other works the throttle.
    h.HandleEvent(Key(SDL_SCANCODE_Z, true));
    h.HandleEvent(Key(SDL_SCANCODE_TAB, true));
    EXPECT_EQ(h.ActiveHand(), XrHand::Left);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 5;
    h.HandleEvent(wheel);
    EXPECT_NEAR(h.Frame().Hand(XrHand::Left).pose.position.z,
                SimulatedHeadset::RestPose(XrHand::Left).position.z + 0.1f, 1e-5f);
    h.HandleEvent(Button(SDL_BUTTON_RIGHT, true));
    EXPECT_FLOAT_EQ(h.Frame().Hand(XrHand::Left).trigger, 1.0f);
    EXPECT_TRUE(h.Frame().Hand(XrHand::Right).GripPressed()) << "the latched hand stays closed";
    EXPECT_FLOAT_EQ(h.Frame().Hand(XrHand::Right).trigger, 0.0f);

    // With the middle button held the mouse turns the head, not the hand.
    const engine::Vector3 before = h.Frame().Hand(XrHand::Left).pose.position;
    h.HandleEvent(Button(SDL_BUTTON_MIDDLE, true));
    h.HandleEvent(Motion(0, 100)); // 20 degrees down
    h.HandleEvent(Button(SDL_BUTTON_MIDDLE, false));
    EXPECT_EQ(h.Frame().Hand(XrHand::Left).pose.position, before);
    const engine::Vector3 look = h.Frame().head.rotation * engine::Vector3(0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(look.y, -std::sin(glm::radians(20.0f)), 1e-4f) << "looking down at the cockpit";

    // A hand never leaves arm's reach, however far the mouse runs.
    for (int i = 0; i < 100; ++i) h.HandleEvent(Motion(500, 0));
    EXPECT_LE(glm::length(h.Frame().Hand(XrHand::Left).pose.position), 1.0f + 1e-5f);
}

TEST(SimulatedHeadset, AVibrationLastsItsTimeAndBadRequestsAreIgnored)
{
    SimulatedHeadset h;
    h.Vibrate(XrHand::Left, 2.0f, 0.1f);
    EXPECT_FLOAT_EQ(h.Vibration(XrHand::Left), 1.0f) << "clamped to 1";
    EXPECT_FLOAT_EQ(h.Vibration(XrHand::Right), 0.0f);
    h.Update(0.05f);
    EXPECT_GT(h.Vibration(XrHand::Left), 0.0f);
    h.Update(0.06f);
    EXPECT_FLOAT_EQ(h.Vibration(XrHand::Left), 0.0f);
    h.Vibrate(XrHand::Left, NAN, 1.0f);
    EXPECT_FLOAT_EQ(h.Vibration(XrHand::Left), 0.0f);
}

TEST(StereoViews, SideBySideSplitsTheWindowAndSpreadsTheEyesAlongTheHeadsRight)
{
    engine::XrPose head;
    head.position = {1.0f, 2.0f, 3.0f};
    head.rotation = glm::angleAxis(glm::radians(90.0f), engine::Vector3(0.0f, 1.0f, 0.0f));
    const auto s = engine::StereoViews::SideBySide(head, 0.064f, 1281, 720);
    EXPECT_EQ(s.views[0].x, 0);
    EXPECT_EQ(s.views[0].width, 640);
    EXPECT_EQ(s.views[1].x, 640);
    EXPECT_EQ(s.views[1].width, 641);
    const engine::Vector3 right = head.rotation * engine::Vector3(1.0f, 0.0f, 0.0f);
    EXPECT_NEAR(glm::dot(s.views[1].eye.position - s.views[0].eye.position, right), 0.064f, 1e-5f);
    EXPECT_NEAR(glm::length((s.views[0].eye.position + s.views[1].eye.position) * 0.5f - head.position), 0.0f, 1e-5f);
    // A window too small to split still gets a pixel per eye.
    const auto tiny = engine::StereoViews::SideBySide(head, 0.064f, 1, 0);
    EXPECT_EQ(tiny.views[0].width, 1);
    EXPECT_EQ(tiny.views[1].width, 1);
    EXPECT_EQ(tiny.views[1].height, 1);
}

} // namespace

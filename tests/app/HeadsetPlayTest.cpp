// `vyr play --vr` with a headset: the OpenXR runtime when one is there (the tests' own,
// found through XR_RUNTIME_JSON), the simulated headset when none is.

#ifdef VYR_TEST_XR_RUNTIME_JSON

#include "TestRuntimeControl.h"

#include "app/HeadsetPlay.h"
#include "app/WindowMode.h"

#include "support/HiddenWindow.h"
#include "support/TestFolder.h"

#include "engine/render/Window.h"
#include "engine/store/SettingsStore.h"
#include "engine/xr/OpenXrRuntime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

struct RuntimeManifest {
    explicit RuntimeManifest(const char* path) { setenv("XR_RUNTIME_JSON", path, 1); }
    ~RuntimeManifest() { unsetenv("XR_RUNTIME_JSON"); }
};

/// `vyr play --vr` (from `menuPage`, "" straight into the mission) for at most 200 frames
/// on the test runtime, whose user quits after `quitAfter` frames; the window's rc.
int PlayInHeadset(const char* menuPage, int quitAfter, int eyeWidth, int eyeHeight)
{
    engine::test::TestFolder dir;
    engine::SettingsStore store(dir / "vr.json", [](const std::string&) {});
    VyrTestRuntimeReset(eyeWidth, eyeHeight);
    VyrTestRuntimeQuitAfter(quitAfter);
    const RuntimeManifest manifest(VYR_TEST_XR_RUNTIME_JSON);
    vyr::app::WindowModeOptions options;
    options.width = 160;
    options.height = 90;
    options.frames = 200;
    options.menuPage = menuPage;
    options.settings = &store;
    options.vr = true;
    return vyr::app::RunWindowMode(options);
}

TEST(HeadsetPlay, TheRealRuntimeIsTakenWhenThereIsOneAndTheSimulatedHeadsetOtherwise)
{
    std::string error;
    auto window = engine::test::HiddenWindow(64, 64, error);
    if (!window) GTEST_SKIP() << "no OpenGL context in this environment: " << error;
    VyrTestRuntimeReset(32, 32);
    {
        const RuntimeManifest manifest(VYR_TEST_XR_RUNTIME_JSON);
        std::string message;
        auto play = vyr::app::HeadsetPlay::Start(message);
        EXPECT_EQ(message, "VR: OpenXR: Vyr test runtime");
        ASSERT_NE(play->Runtime(), nullptr);
        EXPECT_EQ(&play->Device(), play->Runtime());
    }
    {
        const RuntimeManifest manifest("/nonexistent/vyr/active_runtime.json");
        std::string message;
        auto play = vyr::app::HeadsetPlay::Start(message);
        EXPECT_EQ(play->Runtime(), nullptr);
        EXPECT_NE(message.find("no OpenXR runtime is installed"), std::string::npos) << message;
        EXPECT_NE(message.find("flying in the simulated headset"), std::string::npos) << message;
        EXPECT_STREQ(play->Device().Name(), "simulated headset");
    }
}

TEST(HeadsetPlay, TheGameDrawsTheMissionIntoBothEyesOfTheHeadsetUntilTheUserQuitsFromIt)
{
    const int rc = PlayInHeadset("", 8, 96, 64);
    if (rc == vyr::app::kWindowUnavailable) GTEST_SKIP() << "no window here, not even offscreen";
    EXPECT_EQ(rc, 0);
    EXPECT_STREQ(VyrTestRuntimeCallOrderError(), "");
    // The session was focused and drew frames; quitting from the headset ended the game
    // long before its 200 frames.
    EXPECT_GE(VyrTestRuntimeFramesSubmitted(), 6);
    EXPECT_LT(VyrTestRuntimeFramesSubmitted() + VyrTestRuntimeFramesEmpty(), 50);
    EXPECT_EQ(VyrTestRuntimeSessionState(), 0) << "the session was closed with the game";
    for (int eye = 0; eye < 2; ++eye) {
        uint8_t px[4] = {};
        ASSERT_TRUE(VyrTestRuntimeMiddlePixel(eye, px));
        EXPECT_GT(int(px[0]) + int(px[1]) + int(px[2]), 30) << "eye " << eye << ": the scene, not a black image";
    }
}

TEST(HeadsetPlay, InTheMenusTheHeadsetsFramesGoOnAndQuittingFromItEndsTheGame)
{
    const int rc = PlayInHeadset("main", 5, 32, 32);
    if (rc == vyr::app::kWindowUnavailable) GTEST_SKIP() << "no window here, not even offscreen";
    EXPECT_EQ(rc, 0);
    EXPECT_STREQ(VyrTestRuntimeCallOrderError(), "");
    EXPECT_EQ(VyrTestRuntimeFramesSubmitted(), 0) << "nothing to show in the headset in the menus";
    EXPECT_GE(VyrTestRuntimeFramesEmpty(), 5) << "but its frames are taken";
    EXPECT_LT(VyrTestRuntimeFramesEmpty(), 50) << "and its quit ends the game";
}

} // namespace

#endif

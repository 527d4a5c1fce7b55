// `vyr play --vr` and `--touch` in the window: without an OpenXR runtime the simulated
// headset draws both eyes side by side; the touch controls draw over the picture.

#include "app/WindowMode.h"

#include "support/TestFolder.h"

#include "engine/render/Bitmap.h"
#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>

#include <string>

namespace {

/// The capture of 10 frames of the stored mission, in the headset and/or with the touch
/// controls; an empty picture when no window can be opened here.
engine::Bitmap Capture(const engine::test::TestFolder& dir, const char* name, bool vr, bool touch)
{
    engine::SettingsStore store(dir / (std::string(name) + ".json"), [](const std::string&) {});
    vyr::app::WindowModeOptions options;
    options.width = 320;
    options.height = 180;
    options.frames = 10;
    options.menuPage = "";
    options.screenshot = (dir / (std::string(name) + ".png")).string();
    options.settings = &store;
    options.vr = vr;
    options.touch = touch;
    const int rc = vyr::app::RunWindowMode(options);
    engine::Bitmap picture;
    if (rc == vyr::app::kWindowUnavailable) return picture;
    EXPECT_EQ(rc, 0) << name;
    std::string error;
    EXPECT_TRUE(engine::Bitmap::LoadPng(options.screenshot, picture, error)) << error;
    return picture;
}

TEST(HeadsetAndTouchCapture, TheHeadsetDrawsTwoEyesSideBySideAndTheTouchControlsDrawOverThePicture)
{
    engine::test::TestFolder dir;
    const engine::Bitmap flat = Capture(dir, "flat", false, false);
    if (flat.Width() == 0) GTEST_SKIP() << "no window here, not even offscreen";
    const engine::Bitmap vr = Capture(dir, "vr", true, false);
    const engine::Bitmap touch = Capture(dir, "touch", false, true);
    ASSERT_EQ(vr.Width(), flat.Width());
    ASSERT_EQ(touch.Width(), flat.Width());
    EXPECT_NE(vr.Pixels(), flat.Pixels());
    EXPECT_NE(touch.Pixels(), flat.Pixels());
}

} // namespace

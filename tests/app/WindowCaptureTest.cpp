// Captures on the fixed clock are the same picture on every run.
#include "app/WindowMode.h"

#include "support/TestFolder.h"

#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string Capture(const std::filesystem::path& png, const std::filesystem::path& settings)
{
    engine::SettingsStore store(settings, [](const std::string&) {});
    vyr::app::WindowModeOptions options;
    options.width = 320;
    options.height = 180;
    options.frames = 120;
    options.screenshot = png.string();
    options.settings = &store;
    const int rc = vyr::app::RunWindowMode(options);
    if (rc == vyr::app::kWindowUnavailable) return "";
    EXPECT_EQ(rc, 0);
    std::ifstream in(png, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(WindowCapture, TwoRunsOfTheSameFramesGiveTheSamePicture)
{
    engine::test::TestFolder dir;
    const std::string first = Capture(dir / "first.png", dir / "first.json");
    if (first.empty()) GTEST_SKIP() << "no window here, not even offscreen";
    const std::string second = Capture(dir / "second.png", dir / "second.json");
    EXPECT_GT(first.size(), 1000u);
    EXPECT_TRUE(first == second) << "the picture depends on the run (a wall-clock figure drawn?)";
}

} // namespace

// The menus on screen, rendered offscreen through the window mode: the main menu and
// the controls page are drawn (their buttons and labels show in the picture), not
// only written to a file.

#include "app/WindowMode.h"
#include "ui/menu/MainMenu.h"
#include "ui/menu/MissionCreator.h"

#include "engine/scene/SceneObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Toggle.h"
#include "support/TestFolder.h"

#include "engine/render/Bitmap.h"
#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>

namespace {

struct Shot {
    engine::Bitmap picture;
    bool ok = false;
};

Shot RenderPage(const std::string& page, const engine::test::TestFolder& folder,
                std::function<void(vyr::menu::MainMenu&)> prepare = {}, int frames = 3)
{
    engine::SettingsStore store(folder / "settings.json", [](const std::string&) {});
    // The player's data folder (paint files) inside the test's own folder.
    setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    vyr::app::WindowModeOptions options;
    options.width = 960;
    options.height = 540;
    options.frames = frames;
    options.menuPage = page;
    options.screenshot = (folder / (page + ".png")).string();
    options.settings = &store;
    options.prepareMenu = std::move(prepare);
    Shot shot;
    const int rc = vyr::app::RunWindowMode(options);
    if (rc == vyr::app::kWindowUnavailable) return shot;
    EXPECT_EQ(rc, 0);
    std::string error;
    shot.ok = engine::Bitmap::LoadPng(options.screenshot, shot.picture, error);
    EXPECT_TRUE(shot.ok) << error;
    return shot;
}

// A button's face (the widgets' blue) and a label's stroke (near white).
bool IsButton(glm::u8vec4 p) { return p.b > 90 && p.b > p.r + 50; }
bool IsText(glm::u8vec4 p) { return p.r > 200 && p.g > 200 && p.b > 200; }

/// Pixels of `test` in the rectangle of picture pixels [x0, x1) × [y0, y1), y from the top.
template <class Test>
int Count(const engine::Bitmap& b, int x0, int y0, int x1, int y1, Test test)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += test(b.At(x, y)) ? 1 : 0;
    return n;
}

TEST(MenuScreenshot, TheMainMenuShowsItsButtonsWithTheirLabels)
{
    engine::test::TestFolder folder;
    {
        // A mission from an earlier start: "Fly the last mission" is open.
        engine::SettingsStore earlier(folder / "settings.json", [](const std::string&) {});
        earlier.SetInt("SquadronsAmount", 0);
        ASSERT_TRUE(earlier.Save());
    }
    const Shot shot = RenderPage("main", folder);
    if (!shot.ok) GTEST_SKIP() << "no window here";
    const engine::Bitmap& b = shot.picture;
    ASSERT_EQ(b.Width(), 960);
    // Reference 1920 x 1080 at half size: six buttons at x 80…360, y 180 + 50 k … 220 + 50 k.
    for (int k = 0; k < 6; ++k) {
        const int y0 = 185 + 50 * k, y1 = 215 + 50 * k;
        const int area = (350 - 90) * (y1 - y0);
        EXPECT_GT(Count(b, 90, y0, 350, y1, IsButton), area / 2) << "button " << k;
        EXPECT_GT(Count(b, 90, y0, 350, y1, IsText), 30) << "the label of button " << k;
    }
    EXPECT_EQ(Count(b, 500, 100, 950, 500, IsButton), 0) << "the right of the screen is the bare backdrop";
    EXPECT_GT(Count(b, 80, 60, 300, 140, IsText), 500) << "the title";
}

TEST(MenuScreenshot, TheControlsPageListsActionsWithTheirBindings)
{
    engine::test::TestFolder folder;
    const Shot shot = RenderPage("controls", folder);
    if (!shot.ok) GTEST_SKIP() << "no window here";
    const engine::Bitmap& b = shot.picture;
    // Rows of binding buttons down the column at reference x 630…930: count the bands
    // along the buttons' left edge, left of their centred labels.
    int bands = 0;
    bool inBand = false;
    for (int y = 100; y < 480; ++y) {
        const bool button = Count(b, 318, y, 326, y + 1, IsButton) > 6;
        if (button && !inBand) ++bands;
        inBand = button;
    }
    EXPECT_EQ(bands, 13) << "one row of bindings per action on the first page";
    EXPECT_GT(Count(b, 30, 120, 300, 480, IsText), 2000) << "the action names";
    EXPECT_GT(Count(b, 320, 120, 460, 480, IsText), 1000) << "the binding labels";
}

TEST(MenuScreenshot, TheMissionCreatorShowsTheMapAndThePlacedSquadrons)
{
    engine::test::TestFolder folder;
    const Shot shot = RenderPage("creator", folder, [](vyr::menu::MainMenu& menu) {
        vyr::menu::MissionCreator& c = *menu.missionCreator;
        c.PlaceAt({0.25f, 0.75f}); // the player's Spitfires, top left
        c.positionner->player->SetIsOn(true);
        c.Confirm();
        c.PlaceAt({0.75f, 0.25f}); // the enemy, bottom right
        c.positionner->axis->SetIsOn(true);
        c.Confirm();
    });
    if (!shot.ok) GTEST_SKIP() << "no window here";
    const engine::Bitmap& b = shot.picture;
    // The minimap at reference (60, 140), 900 x 900: half size on this screen.
    auto isSea = [](glm::u8vec4 p) { return p.b > 80 && p.b > p.r + 40 && p.g < 80; };
    auto isLand = [](glm::u8vec4 p) { return p.g > 90 && p.g > p.b + 20; };
    EXPECT_GT(Count(b, 40, 80, 480, 510, isSea), 20000) << "the sea";
    EXPECT_GT(Count(b, 40, 80, 480, 510, isLand), 20000) << "the land";
    // Each squadron's button, centred on where it was placed, labelled, tinted by side:
    // the player's (allied) blue, the enemy's red.
    auto isBlue = [](glm::u8vec4 p) { return p.b > 90 && p.b > p.r + 30 && p.b > p.g + 10; };
    auto isRed = [](glm::u8vec4 p) { return p.r > 90 && p.r > p.g + 30 && p.r > p.b + 30; };
    const int ally[2] = {30 + 112, 70 + 112}, axis[2] = {30 + 337, 70 + 337};
    EXPECT_GT(Count(b, ally[0] - 70, ally[1] - 8, ally[0] + 70, ally[1] + 8, isBlue), 600);
    EXPECT_GT(Count(b, axis[0] - 70, axis[1] - 8, axis[0] + 70, axis[1] + 8, isRed), 600);
    for (const int* at : {ally, axis})
        EXPECT_GT(Count(b, at[0] - 75, at[1] - 10, at[0] + 75, at[1] + 10, IsText), 60) << at[0];
    // The start is open: the player's squadron is placed.
    EXPECT_GT(Count(b, 745, 495, 935, 520, IsButton), 2000);
}

TEST(MenuScreenshot, TheQuickMissionsStartButtonFliesItsMission)
{
    engine::test::TestFolder folder;
    const Shot shot = RenderPage("quick", folder, [](vyr::menu::MainMenu& menu) {
        for (engine::Button* b : menu.Object().GetComponentsInChildren<engine::Button>())
            if (b->label == "Start" && b->IsActiveAndEnabled()) b->Click();
    }, 4);
    if (!shot.ok) GTEST_SKIP() << "no window here";
    engine::SettingsStore store(folder / "settings.json", [](const std::string&) {});
    EXPECT_EQ(store.GetInt("SquadronsAmount"), 2) << "the quick mission is the stored mission";
    EXPECT_EQ(store.GetInt("Squadron0Aircraft", -1), 1) << "the player's Spitfires";
    // The flight, not the menu: sky over most of the picture's upper half.
    auto isSky = [](glm::u8vec4 p) { return p.b > 150 && p.b > p.r + 40; };
    EXPECT_GT(Count(shot.picture, 0, 60, 960, 200, isSky), 960 * 140 / 2);
}

} // namespace

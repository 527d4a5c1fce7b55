// Widgets: layout, state and events headless, and drawn over the picture.
#include "engine/render/RenderFixture.h"

#include "engine/scene/DebugDraw.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Gui.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/MessageList.h"
#include "engine/widgets/ScreenRect.h"
#include "engine/widgets/Scrollbar.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/TextField.h"
#include "engine/widgets/Toggle.h"

namespace rendertest {
namespace {

using engine::Rect;
using engine::ScreenRect;
using engine::Vector2;

TEST(ScreenRect, AnchorsPivotAndScalePlaceTheRectangle)
{
    engine::Scene scene;
    auto* r = scene.CreateObject("R")->AddComponent<ScreenRect>();
    const Rect parent{{100, 50}, {500, 250}};
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        float scale;
        Rect expected;
    };
    const Case cases[] = {
        {"centred box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, 1.0f, {{250, 130}, {350, 170}}},
        {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {50, 20}, 1.0f, {{110, 220}, {160, 240}}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, 1.0f, {{110, 55}, {490, 245}}},
        {"scaled by the canvas", {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {50, 20}, 2.0f, {{390, 60}, {490, 100}}},
    };
    for (const Case& c : cases) {
        r->anchorMin = c.anchorMin;
        r->anchorMax = c.anchorMax;
        r->pivot = c.pivot;
        r->anchoredPosition = c.position;
        r->sizeDelta = c.size;
        const Rect got = r->Resolve(parent, c.scale);
        EXPECT_EQ(got.min, c.expected.min) << c.name;
        EXPECT_EQ(got.max, c.expected.max) << c.name;
    }
    r->sizeDelta = {std::nanf(""), 10};
    EXPECT_TRUE(std::isfinite(r->Resolve(parent, 1.0f).Size().x)) << "a broken size counts as none";
}

TEST(Canvas, ScalesWithTheScreenByWidthOrHeight)
{
    engine::Scene scene;
    auto* c = scene.CreateObject("UI")->AddComponent<engine::Canvas>();
    c->referenceResolution = {1920, 1080};
    c->matchWidthOrHeight = 1.0f;
    EXPECT_FLOAT_EQ(c->ScaleFor({1280, 720}), 720.0f / 1080.0f);
    c->matchWidthOrHeight = 0.0f;
    EXPECT_FLOAT_EQ(c->ScaleFor({960, 1080}), 0.5f);
    c->matchWidthOrHeight = 0.5f;
    EXPECT_NEAR(c->ScaleFor({960, 2160}), 1.0f, 1e-5f) << "halfway in log space";
}

TEST(Widgets, ValueWidgetsClampAndNotifyOnlyOnChange)
{
    engine::Scene scene;
    engine::SceneObject* o = scene.CreateObject("Menu");

    auto* slider = o->AddComponent<engine::Slider>();
    slider->minValue = 30;
    slider->maxValue = 120;
    slider->wholeNumbers = true;
    std::vector<float> slid;
    slider->onValueChanged.Subscribe([&](float v) { slid.push_back(v); });
    slider->SetValue(59.6f);
    slider->SetValue(60.2f); // rounds to the same 60: no event
    slider->SetValue(1000.0f);
    slider->SetValue(std::nanf(""));
    EXPECT_EQ(slid, (std::vector<float>{60.0f, 120.0f}));
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 1.0f);

    auto* dropdown = o->AddComponent<engine::Dropdown>();
    dropdown->options = {"Relative", "Tracking", "Free"};
    std::vector<int> picked;
    dropdown->onValueChanged.Subscribe([&](int v) { picked.push_back(v); });
    dropdown->SetValue(2);
    dropdown->SetValue(7);
    dropdown->SetValue(-3);
    EXPECT_EQ(picked, (std::vector<int>{2, 0}));
    EXPECT_EQ(dropdown->Selected(), "Relative");
    dropdown->options.clear();
    EXPECT_EQ(dropdown->Value(), -1);
    EXPECT_EQ(dropdown->Selected(), "");

    auto* toggle = o->AddComponent<engine::Toggle>();
    int flips = 0;
    toggle->onValueChanged.Subscribe([&](bool) { ++flips; });
    toggle->SetIsOn(true);
    toggle->SetIsOn(true);
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(flips, 1);

    auto* field = o->AddComponent<engine::TextField>();
    field->characterLimit = 4;
    std::string ended;
    field->onEndEdit.Subscribe([&](const std::string& s) { ended = s; });
    field->SetText("h\xC3\xA9llo"); // "héllo": the limit falls inside "é" the second time round
    EXPECT_EQ(field->Value(), "h\xC3\xA9l");
    field->characterLimit = 2;
    field->SetText("h\xC3\xA9llo");
    EXPECT_EQ(field->Value(), "h") << "never half a character";
    field->EndEdit();
    EXPECT_EQ(ended, "h");

    auto* bar = o->AddComponent<engine::Scrollbar>();
    bar->SetValue(1.5f);
    EXPECT_EQ(bar->Value(), 1.0f);

    auto* button = o->AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick.Subscribe([&] { ++clicks; });
    button->Click();
    button->interactable = false;
    button->Click();
    EXPECT_EQ(clicks, 1);
}

TEST(Widgets, MessageListTakesTheLogsBlockOfLines)
{
    engine::Scene scene;
    auto* list = scene.CreateObject("Log")->AddComponent<engine::MessageList>();
    list->SetFromBlock("Gear down\nFlaps 20\n");
    ASSERT_EQ(list->LineCount(), 2);
    EXPECT_EQ(list->Lines()[1].text, "Flaps 20");
    list->maxLines = 1;
    list->SetFromBlock("a\nb\nc");
    EXPECT_EQ(list->LineCount(), 1);
    list->maxLines = 0;
    list->Clear();
    list->AddLine("Engines on", {1, 0, 0, 1});
    EXPECT_EQ(list->Lines()[0].color, engine::Vector4(1, 0, 0, 1));
}

class GuiFixture : public RenderFixture {
protected:
    std::unique_ptr<engine::Gui> gui;
    engine::SceneObject* canvas = nullptr;

    void SetUp() override
    {
        RenderFixture::SetUp();
        if (IsSkipped()) return;
        gui = std::make_unique<engine::Gui>(*window);
        canvas = scene.CreateObject("UI");
        auto* c = canvas->AddComponent<engine::Canvas>();
        c->referenceResolution = {float(kWidth), float(kHeight)};
        camera->backgroundColor = {0, 0, 0, 1};
    }

    void TearDown() override
    {
        gui.reset();
        RenderFixture::TearDown();
    }

    engine::SceneObject* Widget(const Vector2& anchor, const Vector2& size)
    {
        engine::SceneObject* o = scene.CreateObject("Widget", &canvas->GetTransform());
        auto* r = o->AddComponent<ScreenRect>();
        r->anchorMin = r->anchorMax = r->pivot = anchor;
        r->sizeDelta = size;
        return o;
    }

    Bitmap Draw()
    {
        renderer->Render(scene);
        gui->Draw(scene);
        return renderer->ReadScreen();
    }
};

TEST_F(GuiFixture, ImagesAndTextAreDrawnWhereTheirRectanglesAre)
{
    // A red box in the bottom-left corner, 40 × 30 reference pixels (= screen pixels here).
    auto* image = Widget({0, 0}, {40, 30})->AddComponent<engine::Image>();
    image->color = {1, 0, 0, 1};
    const Bitmap shot = Draw();
    // Screen y is up; the bitmap's rows run from the top.
    EXPECT_EQ(shot.At(5, kHeight - 5), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(shot.At(35, kHeight - 25), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(shot.At(45, kHeight - 5), glm::u8vec4(0, 0, 0, 255));
    EXPECT_EQ(shot.At(5, kHeight - 35), glm::u8vec4(0, 0, 0, 255));

    // A hidden object's widgets are not drawn.
    image->Object().SetActive(false);
    auto* text = Widget({0.5f, 1}, {150, 40})->AddComponent<engine::MessageList>();
    text->AddLine("Gear down");
    text->color = {1, 1, 1, 1};
    const Bitmap withText = Draw();
    EXPECT_EQ(withText.At(5, kHeight - 5), glm::u8vec4(0, 0, 0, 255));
    int lit = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < kWidth; ++x) lit += withText.At(x, y).r > 128 ? 1 : 0;
    EXPECT_GT(lit, 30) << "the line's glyphs at the top of the screen";
    int litBelow = 0;
    for (int y = 45; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) litBelow += withText.At(x, y).r > 128 ? 1 : 0;
    EXPECT_EQ(litBelow, 0);
    // Faded out, the block disappears.
    text->alpha = 0.0f;
    const Bitmap faded = Draw();
    EXPECT_EQ(ChangedFraction(faded, Draw(), 0), 0.0);
    int fadedLit = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < kWidth; ++x) fadedLit += faded.At(x, y).r > 128 ? 1 : 0;
    EXPECT_EQ(fadedLit, 0);
}

TEST_F(GuiFixture, DebugLabelsAreWrittenWhereTheirWorldPointsAppear)
{
    engine::DebugDraw& draw = engine::DebugDraw::Shared();
    const Bitmap empty = Draw();
    // 20 m ahead of the camera and 5 m to its right: right of the middle of the picture.
    draw.AddLabel({5.0f, 0.0f, 20.0f}, "300 km/h");
    EXPECT_EQ(ChangedFraction(empty, Draw(), 0), 0.0) << "off: nothing kept, nothing drawn";
    draw.SetOn(true);
    draw.AddLabel({5.0f, 0.0f, 20.0f}, "300 km/h", {1, 1, 1, 1});
    draw.AddLabel({0.0f, 0.0f, -20.0f}, "behind the camera", {1, 1, 1, 1});
    const Bitmap labelled = Draw();
    draw.SetOn(false);
    EXPECT_GT(ChangedFraction(empty, labelled, 60, 0.55f, 0.45f, 0.95f, 0.65f), 0.01) << "the label's glyphs";
    EXPECT_EQ(ChangedFraction(empty, labelled, 0, 0.0f, 0.0f, 0.5f, 1.0f), 0.0) << "nothing on the left half";
}

TEST_F(GuiFixture, InteractiveWidgetsDrawWithoutInput)
{
    Widget({0.5f, 0.8f}, {120, 20})->AddComponent<engine::Button>()->label = "Start";
    Widget({0.5f, 0.6f}, {120, 20})->AddComponent<engine::Slider>();
    Widget({0.5f, 0.4f}, {120, 20})->AddComponent<engine::Dropdown>()->options = {"Ally", "Axis"};
    Widget({0.5f, 0.2f}, {120, 20})->AddComponent<engine::Toggle>()->label = "War";
    Widget({0.1f, 0.5f}, {10, 80})->AddComponent<engine::Scrollbar>();
    Widget({0.5f, 0.05f}, {120, 12})->AddComponent<engine::TextField>()->placeholder = "name";
    auto* t = Widget({0.5f, 0.5f}, {100, 100})->AddComponent<engine::Text>();
    t->text = "Vyr";
    t->alignment = engine::Text::Alignment::MiddleCenter;
    const Bitmap empty = Frame();
    const Bitmap drawn = Draw();
    EXPECT_GT(ChangedFraction(empty, drawn, 30), 0.05);
    EXPECT_FALSE(gui->WantsKeyboard());
}

} // namespace
} // namespace rendertest

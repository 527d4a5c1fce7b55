#include "InputFixture.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentFolder.h"

#include "support/TestFolder.h"

namespace engine::test {
namespace {

class BindingOverrideTest : public InputFixture {
protected:
    InputActionAsset& LoadShipped()
    {
        AssetDatabase db(engine::ContentFolder());
        sets.push_back(InputActionAsset::Load(db, "input/Actions", report));
        EXPECT_TRUE(report.Empty()) << report.ToString();
        input->Attach(*sets.back(), report);
        sets.back()->Enable();
        return *sets.back();
    }
    bool Pressed(SDL_Scancode key, InputAction& action)
    {
        Key(key, true);
        input->Update();
        const bool pressed = action.IsPressed();
        Key(key, false);
        input->Update();
        return pressed;
    }
};

TEST_F(BindingOverrideTest, UserFileRebindsWithoutTouchingTheShippedFile)
{
    const std::string shipped = TestFolder::ReadText(engine::ContentFolder() / "input/Actions.json");
    TestFolder folder;
    const auto file = BindingOverrides::FileBeside(folder / "settings.json");
    EXPECT_EQ(file, folder / "bindings.json");
    TestFolder::Write(file, R"({"overrides": [
        {"action": "Actions/Pilot/Bomb", "binding": 0, "path": "<Keyboard>/n"},
        {"action": "Actions/General/Pitch", "binding": 0, "part": "positive", "path": "<Keyboard>/upArrow"}]})");

    InputActionAsset& set = LoadShipped();
    ErrorReport r;
    EXPECT_TRUE(input->LoadBindingOverrides(file, r)) << r.ToString();
    InputAction& bomb = *set.FindAction("Pilot/Bomb");
    InputAction& pitch = *set.FindAction("General/Pitch");
    EXPECT_TRUE(Pressed(SDL_SCANCODE_N, bomb));
    EXPECT_FALSE(Pressed(SDL_SCANCODE_SPACE, bomb));
    EXPECT_EQ(bomb.Bindings()[0].path, "<Keyboard>/space") << "the shipped path is kept";
    EXPECT_EQ(bomb.Bindings()[0].EffectivePath(), "<Keyboard>/n");
    Key(SDL_SCANCODE_UP, true);
    input->Update();
    EXPECT_FLOAT_EQ(pitch.ReadValue<float>(), 1.0f);
    Key(SDL_SCANCODE_UP, false);
    Key(SDL_SCANCODE_S, true); // the other part keeps its key
    input->Update();
    EXPECT_FLOAT_EQ(pitch.ReadValue<float>(), -1.0f);
    Key(SDL_SCANCODE_S, false);

    EXPECT_EQ(TestFolder::ReadText(engine::ContentFolder() / "input/Actions.json"), shipped);

    // Back to the shipped bindings.
    input->RemoveAllBindingOverrides();
    EXPECT_TRUE(Pressed(SDL_SCANCODE_SPACE, bomb));
    EXPECT_FALSE(Pressed(SDL_SCANCODE_N, bomb));
}

TEST_F(BindingOverrideTest, OverridesLoadedBeforeTheSetAreAppliedWhenItAttaches)
{
    TestFolder folder;
    TestFolder::Write(folder / "bindings.json",
                      R"({"overrides": [{"action": "Actions/Seat/Reload", "binding": 0, "path": "<Keyboard>/o"}]})");
    ErrorReport r;
    ASSERT_TRUE(input->LoadBindingOverrides(folder / "bindings.json", r)) << r.ToString();
    InputActionAsset& set = LoadShipped();
    EXPECT_TRUE(report.Empty()) << report.ToString();
    EXPECT_TRUE(Pressed(SDL_SCANCODE_O, *set.FindAction("Seat/Reload")));
}

TEST_F(BindingOverrideTest, RebindingInPlaySavesAndLoadsBack)
{
    TestFolder folder;
    const auto file = folder / "config/bindings.json"; // the folder does not exist yet
    {
        InputActionAsset& set = LoadShipped();
        InputAction& canopy = *set.FindAction("Pilot/Canopy");
        InputAction& roll = *set.FindAction("General/Roll");
        std::string error;
        ASSERT_TRUE(input->SetBindingOverride(canopy, 0, "", "<Keyboard>/o", error)) << error;
        ASSERT_TRUE(input->SetBindingOverride(roll, 0, "negative", "<Keyboard>/leftArrow", error)) << error;
        ASSERT_TRUE(input->SetBindingOverride(canopy, 0, "", "<Keyboard>/9", error)) << error; // replaces
        EXPECT_EQ(input->Overrides().Entries().size(), 2u);
        ASSERT_TRUE(input->SaveBindingOverrides(file, error)) << error;
    }
    sets.clear();
    input = std::make_unique<InputSystem>();
    ErrorReport r;
    ASSERT_TRUE(input->LoadBindingOverrides(file, r)) << r.ToString();
    InputActionAsset& set = LoadShipped();
    EXPECT_TRUE(Pressed(SDL_SCANCODE_9, *set.FindAction("Pilot/Canopy")));
    Key(SDL_SCANCODE_LEFT, true);
    input->Update();
    EXPECT_FLOAT_EQ(set.FindAction("General/Roll")->ReadValue<float>(), -1.0f);
}

TEST_F(BindingOverrideTest, OverridesThatDoNotFitAreRefused)
{
    InputActionAsset& set = LoadShipped();
    InputAction& canopy = *set.FindAction("Pilot/Canopy");
    InputAction& flaps = *set.FindAction("Pilot/Flaps");
    InputAction& camera = *set.FindAction("General/Camera");
    struct Case {
        InputAction* action;
        int binding;
        const char* part;
        const char* path;
        const char* fragment;
    } cases[] = {
        {&canopy, 1, "", "<Keyboard>/o", "has no binding 1"},
        {&canopy, -1, "", "<Keyboard>/o", "has no binding -1"},
        {&canopy, 0, "up", "<Keyboard>/o", "has no parts"},
        {&canopy, 0, "", "<Keyboard>/nope", "has no control"},
        {&flaps, 0, "", "<Keyboard>/o", "name its part"},
        {&flaps, 0, "sideways", "<Keyboard>/o", "name its part"},
        {&flaps, 0, "positive", "<Gamepad>/leftStick", "1-D control"},
        {&camera, 0, "", "<Keyboard>/o", "gives a float"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(input->SetBindingOverride(*c.action, c.binding, c.part, c.path, error)) << c.path;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
    EXPECT_TRUE(input->Overrides().Entries().empty());
    EXPECT_TRUE(Pressed(SDL_SCANCODE_U, canopy)) << "a refused override changes nothing";

    // "" switches a binding off.
    std::string error;
    ASSERT_TRUE(input->SetBindingOverride(canopy, 0, "", "", error)) << error;
    EXPECT_FALSE(Pressed(SDL_SCANCODE_U, canopy));
}

TEST_F(BindingOverrideTest, CorruptFileIsReportedAndIgnored)
{
    TestFolder folder;
    const auto file = folder / "bindings.json";
    for (const char* text : {"{\"overrides\": [", "[]", "\x01\x02garbage"}) {
        TestFolder::Write(file, text);
        InputActionAsset& set = LoadShipped();
        ErrorReport r;
        EXPECT_FALSE(input->LoadBindingOverrides(file, r)) << text;
        ASSERT_FALSE(r.Empty());
        EXPECT_EQ(r.Errors().front().file, file.string());
        EXPECT_TRUE(r.Contains("shipped bindings are used")) << r.ToString();
        EXPECT_TRUE(input->Overrides().Entries().empty());
        EXPECT_TRUE(Pressed(SDL_SCANCODE_SPACE, *set.FindAction("Pilot/Bomb")));
        sets.clear();
    }
}

TEST_F(BindingOverrideTest, BrokenEntriesAreSkippedAndTheOthersApply)
{
    TestFolder folder;
    const auto file = folder / "bindings.json";
    TestFolder::Write(file, R"({"overrides": [
        {"action": "Actions/Pilot/Bomb", "binding": 7, "path": "<Keyboard>/n"},
        {"action": "Actions/Pilot/NoSuchAction", "binding": 0, "path": "<Keyboard>/n"},
        {"action": "Bomb", "binding": 0, "path": "<Keyboard>/n"},
        {"action": "Actions/Pilot/Canopy", "binding": "zero", "path": "<Keyboard>/n"},
        {"action": "Actions/Pilot/Canopy", "binding": 0},
        {"action": "Actions/Pilot/Boost", "binding": 0, "path": "<Keyboard>/comma"}]})");
    InputActionAsset& set = LoadShipped();
    ErrorReport r;
    EXPECT_FALSE(input->LoadBindingOverrides(file, r));
    const std::string text = r.ToString();
    EXPECT_NE(text.find("/overrides/0: \"Actions/Pilot/Bomb\" has no binding 7"), std::string::npos) << text;
    EXPECT_NE(text.find("/overrides/1: no action \"Actions/Pilot/NoSuchAction\""), std::string::npos) << text;
    EXPECT_NE(text.find("/overrides/2/action"), std::string::npos) << text;
    EXPECT_NE(text.find("/overrides/3/binding"), std::string::npos) << text;
    EXPECT_NE(text.find("/overrides/4/path"), std::string::npos) << text;
    EXPECT_EQ(r.Count(), 5u) << text;
    EXPECT_TRUE(Pressed(SDL_SCANCODE_SPACE, *set.FindAction("Pilot/Bomb")));
    EXPECT_TRUE(Pressed(SDL_SCANCODE_COMMA, *set.FindAction("Pilot/Boost")));
}

} // namespace
} // namespace engine::test

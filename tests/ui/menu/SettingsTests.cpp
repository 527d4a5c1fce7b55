// Stored preferences: every key read with its default, bad stored values reported by
// key and replaced, the settings page's widgets storing what the player sets so that
// a new start reads it back, the volume keys kept as 0…1 levels, and paint and picture
// choices held inside their folder.

#include "MenuFixture.h"

#include "ui/UnitsConverter.h"
#include "ui/menu/PreferenceWidgets.h"
#include "ui/menu/SettingsPage.h"
#include "ui/menu/StoredPreferences.h"
#include "ui/menu/TexturesDropdown.h"

#include "engine/render/QualitySettings.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"

#include <cmath>

namespace {

using vyr::menu::StoredPreferences;
using Type = engine::SettingsStore::Type;

class SettingsTest : public vyrtest::MenuFixture {
protected:
    std::vector<std::string> reports;
    StoredPreferences::Reporter Reporter()
    {
        return [this](const std::string& m) { reports.push_back(m); };
    }
};

TEST_F(SettingsTest, EveryKeyReadsItsDefaultFromAnEmptyStore)
{
    store->DeleteAll(); // the manager's wake-up stored the metric units of a fresh install
    for (const auto& k : StoredPreferences::Keys()) {
        const float expected = std::string_view(k.key) == "Quality" ? float(engine::QualitySettings::GetQualityLevel())
                                                                      : k.defaultValue;
        EXPECT_EQ(StoredPreferences::Get(*store, k.key, Reporter()), expected) << k.key;
    }
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(store->HasKey("Quality")) << "nothing is stored until the player picks a quality";
    EXPECT_EQ(StoredPreferences::Get(*store, "GSP"), 1.0f);
    EXPECT_EQ(StoredPreferences::Get(*store, "IAS"), 0.0f);
    EXPECT_EQ(StoredPreferences::Get(*store, "MaxViewRange"), 12000.0f);
}

TEST_F(SettingsTest, ABadStoredValueIsReportedByKeyAndReplacedByItsDefault)
{
    struct Case {
        const char* key;
        std::function<void(engine::SettingsStore&)> write;
        float read;    ///< what Get returns
        bool reported;
    };
    const Case cases[] = {
        {"TargetFrameRate", [](auto& s) { s.SetString("TargetFrameRate", "fast"); }, 60.0f, true},
        {"CockpitVolume", [](auto& s) { s.SetFloat("CockpitVolume", -80.0f); }, 0.75f, true},
        {"ExternalVolume", [](auto& s) { s.SetFloat("ExternalVolume", 0.3f); }, 0.3f, false},
        {"InvertPitch", [](auto& s) { s.SetInt("InvertPitch", 2); }, 0.0f, true},
        {"TargetFrameRate", [](auto& s) { s.SetFloat("TargetFrameRate", 72.5f); }, 60.0f, true},
        {"GSP", [](auto& s) { s.SetFloat("GSP", 0.0f); }, 0.0f, false},         // a hand-written 0.0: the number it is
        {"RenderScale", [](auto& s) { s.SetInt("RenderScale", 150); }, 150.0f, false},
        {"Altitude", [](auto& s) { s.SetInt("Altitude", 100); }, 100.0f, false}, // "never chosen"
        {"Altitude", [](auto& s) { s.SetInt("Altitude", 7); }, 100.0f, true},
        {"DefaultFov", [](auto& s) { s.SetFloat("DefaultFov", 500.0f); }, 60.0f, true},
    };
    for (const Case& c : cases) {
        reports.clear();
        store->DeleteAll();
        c.write(*store);
        EXPECT_EQ(StoredPreferences::Get(*store, c.key, Reporter()), c.read) << c.key;
        ASSERT_EQ(reports.size(), c.reported ? 1u : 0u) << c.key;
        if (c.reported) {
            EXPECT_NE(reports[0].find(std::string("\"") + c.key + "\""), std::string::npos) << reports[0];
        }
        // Whatever was stored is now a value of the key's own type that reads back unchanged.
        const auto* k = StoredPreferences::Find(c.key);
        EXPECT_EQ(store->TypeOf(c.key), k->type) << c.key;
        EXPECT_EQ(*store->GetNumber(c.key), c.read) << c.key;
    }
    // Quality has no fixed default: a bad one is removed, the current level stays in use.
    store->SetInt("Quality", 9);
    reports.clear();
    EXPECT_EQ(StoredPreferences::Get(*store, "Quality", Reporter()), float(engine::QualitySettings::GetQualityLevel()));
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_FALSE(store->HasKey("Quality"));
}

TEST_F(SettingsTest, WhatThePlayerSetsOnThePageHoldsAtTheNextStart)
{
    vyr::UnitsConverter::Initialize(store.get());
    float levelDb = 1.0f;
    vyr::menu::AudioSlider::setMixerLevel = [&](const std::string& name, float db) {
        if (name == "CockpitVolume") levelDb = db;
    };
    auto* page = scene.CreateObject("Settings")->AddComponent<vyr::menu::SettingsPage>();
    page->Build(*store);
    EXPECT_NEAR(levelDb, -2.5f, 0.05f) << "0.75 reaches the mixer as about -2.5 dB when the page opens";

    // Every key of the page, moved away from its default through its widget.
    std::map<std::string, float> expected;
    for (const auto& k : StoredPreferences::Keys()) {
        engine::SceneObject* w = page->WidgetOf(k.key);
        if (!w) {
            EXPECT_STREQ(k.page, "") << k.key << " has no widget";
            continue;
        }
        if (auto* t = w->GetComponent<engine::Toggle>()) {
            t->SetIsOn(!t->IsOn());
            expected[k.key] = t->IsOn() ? 1.0f : 0.0f;
        } else if (auto* d = w->GetComponent<engine::Dropdown>()) {
            const int last = int(d->options.size()) - 1;
            d->SetValue(d->Value() == last ? 0 : last);
            expected[k.key] = float(d->Value());
        } else if (auto* s = w->GetComponent<engine::Slider>()) {
            s->SetValue(s->wholeNumbers ? std::round(k.minValue + 1.0f) : k.minValue + (k.maxValue - k.minValue) * 0.3f);
            expected[k.key] = s->Value();
        } else {
            ADD_FAILURE() << k.key << " has no widget the page knows";
        }
    }
    EXPECT_LT(levelDb, -2.6f) << "the cockpit slider's level reaches the mixer";
    ASSERT_TRUE(store->Save());
    vyr::menu::AudioSlider::setMixerLevel = nullptr;

    const auto next = OpenStore();
    for (const auto& [key, value] : expected) {
        ASSERT_TRUE(next->HasKey(key)) << key;
        EXPECT_NEAR(*next->GetNumber(key), value, 1e-4f) << key;
        EXPECT_NEAR(StoredPreferences::Get(*next, key), value, 1e-4f) << key << " reads back without a report";
    }
    EXPECT_GE(*next->GetNumber("CockpitVolume"), 0.0f) << "no decibels in a volume key";
    // A unit chosen on the page is the converter's choice too.
    EXPECT_EQ(vyr::UnitsConverter::speed.currentOption, int(expected["Speed"]));
    vyr::UnitsConverter::Initialize(nullptr);
}

TEST_F(SettingsTest, AMenuSceneLeavesTheStoredVolumesAlone)
{
    // The fixture's manager woke in a scene that is not playable; the player's levels stay.
    store->SetFloat("CockpitVolume", 0.4f);
    vyr::FlyingSceneSetup setup;
    setup.map = "";
    setup.playable = false;
    engine::Scene other("Menu again");
    engine::PhysicsWorld otherPhysics(other);
    vyr::CreateFlyingScene(other, setup);
    EXPECT_FLOAT_EQ(store->GetFloat("CockpitVolume"), 0.4f);
    EXPECT_FALSE(store->HasKey("ExternalVolume"));
}

TEST_F(SettingsTest, APaintOrPictureChoiceStaysInsideItsFolder)
{
    engine::test::TestFolder::Write(folder / "custom_picture/badge.png", "png");
    const std::string pictures = (folder / "custom_picture").string();
    struct Case {
        const char* stored;
        const char* read;
    };
    const Case cases[] = {
        {"badge.png", "badge.png"}, {"Disabled", "Disabled"},     {"../settings.json", "Disabled"},
        {"/etc/passwd", "Disabled"}, {"sub/badge.png", "Disabled"}, {"..", "Disabled"},
        {"gone.png", "Disabled"},
    };
    for (const Case& c : cases) {
        reports.clear();
        store->SetString("custom_pictureLastSelected", c.stored);
        EXPECT_EQ(StoredPreferences::FileChoice(*store, "custom_pictureLastSelected", "Disabled", pictures, Reporter()),
                  c.read)
            << c.stored;
        EXPECT_EQ(reports.size(), std::string(c.stored) == c.read ? 0u : 1u) << c.stored;
        EXPECT_EQ(store->GetString("custom_pictureLastSelected"), c.read) << "a bad choice is replaced";
    }
    EXPECT_FALSE(StoredPreferences::IsBareFileName(""));
    EXPECT_FALSE(StoredPreferences::IsBareFileName("a\\b"));
    EXPECT_TRUE(StoredPreferences::IsBareFileName("Spitfire paint.png"));
}

TEST_F(SettingsTest, ThePaintListHoldsTheFolderAndItsStoredChoice)
{
    using vyr::menu::TextureTool;
    const engine::DataFolder data(folder / "data");
    const TextureTool tool(data);
    std::string error;
    const engine::Bitmap picture(4, 2, 0xFF0000FFu);
    for (const char* name : {"a.png", "b.png", "c.png"}) ASSERT_TRUE(tool.Save(picture, "p51d", name, error)) << error;
    for (const char* bad : {"../a.png", "/tmp/a.png", "x/a.png", ".."}) {
        EXPECT_FALSE(tool.Save(picture, "p51d", bad, error)) << bad;
        EXPECT_FALSE(tool.Load("p51d", bad, error)) << bad;
        EXPECT_FALSE(tool.Remove("p51d", bad, error)) << bad;
    }
    EXPECT_FALSE(tool.Save(picture, "../p51d", "a.png", error));
    ASSERT_TRUE(tool.Load("p51d", "b.png", error)) << error;
    EXPECT_EQ(tool.Load("p51d", "b.png", error)->Width(), 4);

    auto* d = scene.CreateObject("Paint")->AddComponent<engine::Dropdown>();
    auto* paints = d->Object().AddComponent<vyr::menu::TexturesDropdown>();
    paints->dropdown = d;
    paints->subFolder = "p51d";
    store->SetString("p51dLastSelected", "c.png");
    paints->Bind(*store, tool);
    EXPECT_EQ(d->options, (std::vector<std::string>{"Default", "a.png", "b.png", "c.png"}));
    EXPECT_EQ(paints->SelectedName(), "c.png");
    // Deleting the last one selects the one before it.
    paints->DeleteCurrent();
    EXPECT_EQ(paints->SelectedName(), "b.png");
    EXPECT_EQ(store->GetString("p51dLastSelected"), "b.png");
    EXPECT_EQ(tool.ListNames("p51d"), (std::vector<std::string>{"a.png", "b.png"}));
    d->SetValue(0);
    EXPECT_EQ(paints->SelectedName(), "") << "the default paint is no file";
    EXPECT_EQ(store->GetString("p51dLastSelected"), "Default");
    // A PNG the player names is copied in under its own name and chosen.
    const auto outside = folder / "elsewhere" / "Desert scheme.png";
    std::filesystem::create_directories(outside.parent_path());
    ASSERT_TRUE(picture.SavePng(outside, error)) << error;
    ASSERT_TRUE(paints->Import(outside, error)) << error;
    EXPECT_EQ(paints->SelectedName(), "Desert scheme.png");
    EXPECT_TRUE(std::filesystem::exists(folder / "data/p51d/Desert scheme.png"));
    engine::test::TestFolder::Write(folder / "elsewhere/notes.png", "not a picture");
    EXPECT_FALSE(paints->Import(folder / "elsewhere/notes.png", error));
    EXPECT_FALSE(paints->Import(folder / "elsewhere/..", error));
    EXPECT_EQ(paints->SelectedName(), "Desert scheme.png") << "a refused import changes nothing";
    // A stored choice that climbs out of the folder falls back to the default.
    store->SetString("p51dLastSelected", "../../settings.json");
    paints->SetSubFolder("p51d");
    EXPECT_EQ(paints->SelectedName(), "");
    EXPECT_EQ(store->GetString("p51dLastSelected"), "Default");
}

} // namespace

/*
 * Lays out the settings screen from the StoredPreferences table. For a tab, Build walks the table,
 * takes the entries whose page equals the tab's name and picks a widget from the entry's key, type
 * and range. The widget's object then gets a preference component, whose key and widget pointer
 * are set before its Load. Tab objects go to tabs_, which ShowTab switches, and key and object
 * pairs go to widgets_, which WidgetOf searches. Build appends to both lists, so it should run
 * once per page.
 */
#include "ui/menu/SettingsPage.h"

#include "ui/UnitsConverter.h"
#include "game/GameManager.h"
#include "ui/menu/MenuLayout.h"
#include "ui/menu/PaintFiles.h"
#include "ui/menu/PreferenceWidgets.h"
#include "ui/menu/StoredPreferences.h"

#include "engine/render/QualitySettings.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/Toggle.h"

#include <string_view>

namespace vyr::menu {

namespace {

constexpr float kTop = 230.0f, kRow = 54.0f, kColumn = 920.0f;
constexpr int kRowsPerColumn = 14;

// Matches a preference key to a unit list by exact name, so the two spellings have to stay the
// same. Null means the key is not a unit choice.
UnitsConverter::Usage* UsageOf(std::string_view key)
{
    for (UnitsConverter::Usage* u : UnitsConverter::allUsages)
        if (u->name == key) return u;
    return nullptr;
}

// The named options of a choice key, or empty for a number or on/off key.
std::vector<std::string> ChoicesOf(std::string_view key)
{
    if (key == "Quality") return {"Low", "Medium", "High", "Ultra"};
    // The position in the list is the number stored: "Mouse stick" is 2, the table's default for
    // this key.
    if (key == "ControlsMode") return {"Direct", "Tracking", "Mouse stick"};
    if (const UnitsConverter::Usage* u = UsageOf(key)) {
        std::vector<std::string> names;
        for (const auto& o : u->options) names.push_back(o.name + " (" + o.symbol + ")");
        return names;
    }
    return {};
}

// The suffix alone sends a key to AudioSlider, so a new key ending in "Volume" has to be a 0…1
// level.
bool IsVolume(std::string_view key) { return key.ends_with("Volume"); }

} // namespace

std::vector<std::string> SettingsPage::Tabs()
{
    // Build compares these names with the page of the table's entries, so a name changed here has
    // to change there too. "Paint files" is no entry's page and has to stay last, because Build
    // puts PaintFiles on tabs_.back().
    return {"Display", "Sound", "Flying", "Camera", "Display units", "Paint files"};
}

void SettingsPage::Build(engine::SettingsStore& store, engine::DataFolder dataFolder)
{
    engine::Transform& root = GetTransform();
    const std::vector<std::string> names = Tabs();
    for (size_t t = 0; t < names.size(); ++t) {
        // The index is captured by value, as the loop variable is gone when the button is pressed.
        AddButton(root, names[t], 60.0f + float(t) * 290.0f, 140.0f, 275.0f, 60.0f, [this, t] { ShowTab(int(t)); });
        engine::SceneObject* tab = Fill(root, "Tab " + names[t]);
        tabs_.push_back(tab);
        int row = 0;
        for (const PreferenceKey& k : StoredPreferences::Keys()) {
            if (names[t] != k.page) continue;
            // Rows fill a column downwards before the next one starts: row 13 sits at y 230 + 13 ×
            // 54 = 932, and row 14 goes back to y 230 at x 980.
            const float x = 60.0f + float(row / kRowsPerColumn) * kColumn;
            const float y = kTop + float(row % kRowsPerColumn) * kRow;
            ++row;
            engine::Transform& tr = tab->GetTransform();
            const std::vector<std::string> choices = ChoicesOf(k.key);
            // Tested before the on/off case: a unit with two options also has the range 0 to 1 and
            // would otherwise become a toggle.
            if (!choices.empty()) {
                AddText(tr, k.label, x, y, 440.0f, 48.0f);
                engine::Dropdown* d = AddDropdown(tr, choices, x + 450.0f, y, 400.0f, 48.0f);
                auto* pp = d->Object().AddComponent<PPDropdown>();
                pp->saveName = k.key;
                pp->dropdown = d;
                // The handler keeps a pointer to the usage, which has to outlive the drop-down.
                if (UnitsConverter::Usage* u = UsageOf(k.key)) pp->onChosen = [u](int i) { u->ChangeOption(i); };
                else if (std::string_view(k.key) == "Quality")
                    pp->onChosen = [](int i) { engine::QualitySettings::SetQualityLevel(i); };
                pp->Load(store);
                widgets_.emplace_back(k.key, &d->Object());
            } else if (k.type == engine::SettingsStore::Type::Int && k.minValue == 0.0f && k.maxValue == 1.0f) {
                engine::Toggle* toggle = AddToggle(tr, k.label, x, y, 850.0f, 48.0f);
                auto* pp = toggle->Object().AddComponent<PPToggle>();
                pp->saveName = k.key;
                pp->toggle = toggle;
                pp->Load(store);
                widgets_.emplace_back(k.key, &toggle->Object());
            } else {
                AddText(tr, k.label, x, y, 440.0f, 48.0f);
                const bool whole = k.type == engine::SettingsStore::Type::Int;
                engine::Slider* s = AddSlider(tr, x + 450.0f, y, 400.0f, 48.0f, k.minValue, k.maxValue, whole);
                if (IsVolume(k.key)) {
                    auto* a = s->Object().AddComponent<AudioSlider>();
                    a->parameterName = k.key;
                    a->slider = s;
                    a->Load(store);
                } else {
                    auto* pp = s->Object().AddComponent<PPSlider>();
                    pp->parameterName = k.key;
                    pp->slider = s;
                    pp->Load(store);
                }
                widgets_.emplace_back(k.key, &s->Object());
            }
        }
    }
    // The paint files, for the aircraft types of the scene's list.
    static const AircraftsList noTypes;
    // Without a game manager the paint page gets an empty type list. That list is static, so a
    // reference to it stays valid after Build returns.
    GameManager* gm = GameManager::gm.Get();
    paintFiles = tabs_.back()->AddComponent<PaintFiles>();
    paintFiles->Build(store, gm ? gm->list : noTypes, TextureTool(std::move(dataFolder)));
    ShowTab(0);
}

void SettingsPage::ShowTab(int tab)
{
    current_ = tab;
    // An index with no tab hides them all.
    for (size_t i = 0; i < tabs_.size(); ++i) tabs_[i]->SetActive(int(i) == tab);
}

// Null before Build, and for a key that has no tab, such as "Screenshots".
engine::SceneObject* SettingsPage::WidgetOf(const std::string& key) const
{
    for (const auto& [k, object] : widgets_)
        if (k == key) return object;
    return nullptr;
}

} // namespace vyr::menu

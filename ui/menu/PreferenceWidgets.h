#pragma once
// The settings widgets bound to stored preferences: each sits on the object of its
// widget, reads its key when the page is built (Load: a bad stored value is reported
// and replaced by the default, see StoredPreferences) and stores the widget's value on
// every change the player makes.
//   PPToggle    an int 0/1 key on a Toggle;
//   PPSlider    a float or int key on a Slider;
//   PPDropdown  an int key on a Dropdown (the option index);
//   AudioSlider a 0…1 volume key on a Slider; also sets the mixer's level, in
//               decibels, through the mixer seam. The decibels go to the mixer only,
//               never into the key.

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

#include <functional>
#include <string>

namespace engine {
class Dropdown;
class SettingsStore;
class Slider;
class Toggle;
} // namespace engine

namespace vyr::menu {

class PPToggle : public engine::Component {
public:
    std::string saveName;
    engine::Toggle* toggle = nullptr;
    void Load(engine::SettingsStore& store);
    static void DeclareFields(engine::FieldList&) {}
};

class PPSlider : public engine::Component {
public:
    std::string parameterName = "PitchSensitivity";
    engine::Slider* slider = nullptr;
    void Load(engine::SettingsStore& store);
    static void DeclareFields(engine::FieldList&) {}
};

class PPDropdown : public engine::Component {
public:
    std::string saveName;
    engine::Dropdown* dropdown = nullptr;
    /// Runs after the choice is stored (a unit choice updates the converter).
    std::function<void(int)> onChosen;
    void Load(engine::SettingsStore& store);
    static void DeclareFields(engine::FieldList&) {}
};

class AudioSlider : public engine::Component {
public:
    std::string parameterName = "MusicVolume";
    float multiplier = 1.0f;
    engine::Slider* slider = nullptr;
    /// The audio mixer: sets level `name` to `decibels` (unset: no mixer in this build).
    static inline std::function<void(const std::string& name, float decibels)> setMixerLevel;

    /// 20 log10(value × multiplier), −80 dB for silence.
    static float Decibels(float value, float multiplier);
    void Load(engine::SettingsStore& store);
    /// The slider's level to the mixer and its value to the store.
    void SetLevel();
    static void DeclareFields(engine::FieldList&) {}

private:
    engine::SettingsStore* store_ = nullptr;
};

} // namespace vyr::menu

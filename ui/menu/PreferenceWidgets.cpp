/*
 * Ties toggles, sliders and drop-downs to stored preferences. Each Load shows the stored value
 * without notice, then subscribes, so loading does not write the value back. The callbacks keep
 * using the store and the widget after Load returns, so both must outlive them, and a second Load
 * would subscribe again.
 */
#include "ui/menu/PreferenceWidgets.h"

#include "ui/menu/StoredPreferences.h"

#include "engine/store/SettingsStore.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"

#include <algorithm>
#include <cmath>

namespace vyr::menu {

void PPToggle::Load(engine::SettingsStore& store)
{
    if (!toggle) return;
    toggle->SetIsOnWithoutNotify(StoredPreferences::Get(store, saveName) == 1.0f);
    toggle->onValueChanged.Subscribe([this, &store](bool on) { StoredPreferences::Set(store, saveName, on ? 1.0f : 0.0f); });
}

void PPSlider::Load(engine::SettingsStore& store)
{
    if (!slider) return;
    slider->SetValueWithoutNotify(StoredPreferences::Get(store, parameterName));
    slider->onValueChanged.Subscribe([this, &store](float v) { StoredPreferences::Set(store, parameterName, v); });
}

void PPDropdown::Load(engine::SettingsStore& store)
{
    if (!dropdown) return;
    dropdown->SetValueWithoutNotify(int(StoredPreferences::Get(store, saveName)));
    // The choice is stored before onChosen runs, so that callback can already read the new value.
    dropdown->onValueChanged.Subscribe([this, &store](int index) {
        StoredPreferences::Set(store, saveName, float(index));
        if (onChosen) onChosen(index);
    });
}

float AudioSlider::Decibels(float value, float multiplier)
{
    const float linear = value * multiplier;
    // Half level gives about -6 dB. The floor avoids the logarithm of zero and joins smoothly,
    // since 1e-4 is itself -80 dB.
    return linear > 1e-4f ? 20.0f * std::log10(linear) : -80.0f;
}

void AudioSlider::Load(engine::SettingsStore& store)
{
    store_ = &store;
    if (!slider) return;
    // The store holds slider times multiplier: with a multiplier of 0.8, a stored 0.4 puts the
    // slider at 0.5, and SetLevel writes 0.4 again. Using 1 for a multiplier of zero or less
    // avoids dividing by zero.
    const float m = multiplier > 0.0f ? multiplier : 1.0f;
    slider->SetValueWithoutNotify(StoredPreferences::Get(store, parameterName) / m);
    slider->onValueChanged.Subscribe([this](float) { SetLevel(); });
    if (setMixerLevel) setMixerLevel(parameterName, Decibels(slider->Value(), multiplier));
}

void AudioSlider::SetLevel()
{
    if (!slider) return;
    if (setMixerLevel) setMixerLevel(parameterName, Decibels(slider->Value(), multiplier));
    if (store_) StoredPreferences::Set(*store_, parameterName, slider->Value() * multiplier);
}

} // namespace vyr::menu

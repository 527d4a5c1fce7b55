#pragma once
// MixerLayout: the game's mixer. Master ("MasterVolume") carries Music
// ("MusicVolume"), External ("ExternalVolume" × "ExternalBlend"), Cockpit
// ("CockpitVolume" × "CockpitBlend") and Persistent (heard inside and outside: the
// master level only), plus the mixer-wide "Pitch". The player's stored 0…1 volumes
// reach it as decibels (20 log10 v, −80 dB for 0): the store keeps 0…1, never dB.

#include "engine/audio/AudioMixer.h"

namespace engine {
class SettingsStore;
}

namespace vyr {

class MixerLayout {
public:
    struct Ids {
        int cockpitBlend = -1, externalBlend = -1, pitch = -1, master = -1;
    };

    /// Builds the layout into `mixer` (replacing what it held).
    static Ids Build(engine::AudioMixer& mixer);
    /// The four stored volumes into the mixer (a missing key is 0.75; a value outside 0…1
    /// is clamped and reported with its key).
    static void ApplyStored(engine::AudioMixer& mixer, const engine::SettingsStore* store);
    /// Silences the cockpit and outside groups of a menu scene, at the mixer only.
    static void MuteScene(engine::AudioMixer& mixer);
    static Ids Find(const engine::AudioMixer& mixer);
};

} // namespace vyr

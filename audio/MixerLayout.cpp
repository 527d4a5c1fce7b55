/*
 * Builds the game's group tree in an engine mixer, loads the player's volumes into it as decibels
 * and can silence the two scene groups. Build replaces the mixer's content, so it comes before the
 * other calls, and returns its parameter ids through Find. ApplyStored and MuteScene both write
 * CockpitVolume and ExternalVolume, so the later call decides.
 */
#include "audio/MixerLayout.h"

#include "core/VyrAudio.h"

#include "engine/scene/Debug.h"
#include "engine/store/SettingsStore.h"

#include <algorithm>
#include <cmath>

namespace vyr {

namespace {
constexpr const char* kVolumes[] = {"MasterVolume", "MusicVolume", "CockpitVolume", "ExternalVolume"};
}

MixerLayout::Ids MixerLayout::Build(engine::AudioMixer& mixer)
{
    mixer.Clear();
    // Parent -1 makes this the root; its id is the parent of the four groups below, so it must be
    // added first.
    const int master = mixer.AddGroup("Master", -1, {"MasterVolume"});
    mixer.AddGroup("Music", master, {"MusicVolume"});
    mixer.AddGroup(VyrAudio::MixerGroupName(VyrAudioGroup::External), master, {"ExternalVolume", "ExternalBlend"});
    mixer.AddGroup(VyrAudio::MixerGroupName(VyrAudioGroup::Cockpit), master, {"CockpitVolume", "CockpitBlend"});
    mixer.AddGroup(VyrAudio::MixerGroupName(VyrAudioGroup::Persistent), master, {});
    mixer.AddParameter(engine::AudioMixer::kPitch, 1.0f);
    return Find(mixer);
}

MixerLayout::Ids MixerLayout::Find(const engine::AudioMixer& mixer)
{
    return {mixer.FindParameter("CockpitBlend"), mixer.FindParameter("ExternalBlend"),
            mixer.FindParameter(engine::AudioMixer::kPitch), mixer.FindParameter("MasterVolume")};
}

void MixerLayout::ApplyStored(engine::AudioMixer& mixer, const engine::SettingsStore* store)
{
    for (const char* key : kVolumes) {
        float v = store ? store->GetFloat(key, 0.75f) : 0.75f;
        // Written as a negated range test so that NaN fails it too. A stored 1.5 becomes 1 and
        // -0.2 becomes 0, while NaN and infinities become 0.75.
        if (!(v >= 0.0f && v <= 1.0f)) {
            engine::Debug::LogError(std::string(key) + " is " + std::to_string(v) + "; volumes are 0 to 1",
                                    "MixerLayout");
            v = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.75f;
        }
        mixer.SetFloat(key, engine::AudioMixer::GainToDb(v));
    }
}

void MixerLayout::MuteScene(engine::AudioMixer& mixer)
{
    mixer.SetFloat("CockpitVolume", engine::AudioMixer::kSilentDb);
    mixer.SetFloat("ExternalVolume", engine::AudioMixer::kSilentDb);
}

} // namespace vyr

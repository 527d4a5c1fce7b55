#pragma once
// VyrAudio: one sound emitter of a simulated object, held by the object's AVM. Its
// source sits on the manager's global holder (heard at every distance) or its local
// holder (heard only while the manager is local: from inside the aircraft). It is
// made playing, looped, silent (volume 0) and, with a clip, at a random place in it,
// so that the owner only moves its volume and pitch; one-shots play on clip-less
// emitters. It rolls off logarithmically from 300 m (minimum distance) to 2000 m and
// goes to the mixer group of its VyrAudioGroup (looked up by name: the layout is the
// listener's).
//
// Random places come from a generator of the sound's own, never the simulation's: the
// sound must not change what the mission does.

#include "engine/audio/AudioSource.h"
#include "engine/scene/Random.h"

#include <span>

namespace vyr {

class AVM;

enum class VyrAudioGroup { External = 0, Cockpit = 1, Persistent = 2 };

class VyrAudio {
public:
    static constexpr float kMinDistance = 300.0f; ///< m
    static constexpr float kMaxDistance = 2000.0f; ///< m

    engine::AudioSource* source = nullptr;
    VyrAudioGroup group = VyrAudioGroup::External;
    AVM* avm = nullptr;
    bool global = false;

    /// Use AVM::AddAudio.
    VyrAudio(AVM& owner, const engine::ClipRef& clip, VyrAudioGroup group, bool global);

    /// global, or the manager is local.
    bool Enabled() const;
    bool Active() const;
    /// Only while enabled and active.
    void Play();
    void Stop();
    /// Only while active.
    void PlayOneShot(const engine::ClipRef& clip, float volume = 1.0f);
    /// A uniformly chosen clip of `clips` (nothing when empty).
    void PlayOneRandom(std::span<const engine::ClipRef> clips, float volume = 1.0f);
    /// The source's volume (0…1) and pitch.
    void SetVolume(float v) { source->volume = v; }
    void SetPitch(float p) { source->pitch = p; }

    /// The mixer group of each VyrAudioGroup: "External", "Cockpit", "Persistent".
    static const char* MixerGroupName(VyrAudioGroup group);
    /// The sound's own generator.
    static engine::Random& SoundRandom();
};

/// One group of an AVM: its mixer output and two clip-less emitters for one-shots.
struct VyrAudioType {
    VyrAudioGroup group = VyrAudioGroup::External;
    int mixer = -1;             ///< mixer group index (−1: no layout, full gain)
    VyrAudio* local = nullptr;  ///< on the local holder
    VyrAudio* global = nullptr; ///< on the global holder
};

} // namespace vyr

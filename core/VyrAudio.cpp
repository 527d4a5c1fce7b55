#include "core/VyrAudio.h"

#include "core/AVM.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace vyr {

VyrAudio::VyrAudio(AVM& owner, const engine::ClipRef& clip, VyrAudioGroup group_, bool global_)
    : group(group_), avm(&owner), global(global_)
{
    engine::Transform* holder = global ? owner.globalHolder : owner.localHolder;
    source = holder->Object().AddComponent<engine::AudioSource>();
    source->clip = clip;
    source->volume = 0.0f;
    source->loop = true;
    source->minDistance = kMinDistance;
    source->maxDistance = kMaxDistance;
    source->mixerGroup = owner.Type(group).mixer;
    source->dopplerLevel = source->spatialBlend = owner.use3dSound ? 1.0f : 0.0f;
    if (clip) {
        source->playOnAwake = true;
        source->Play();
        source->SetTime(SoundRandom().Range(0.0f, clip->Length()));
    }
}

bool VyrAudio::Enabled() const { return global || avm->localActive; }

bool VyrAudio::Active() const { return source && source->IsActiveAndEnabled(); }

void VyrAudio::Play()
{
    if (Enabled() && Active()) source->Play();
}

void VyrAudio::Stop()
{
    if (Enabled() && Active()) source->Stop();
}

void VyrAudio::PlayOneShot(const engine::ClipRef& clip, float volume)
{
    if (Active()) source->PlayOneShot(clip, volume);
}

void VyrAudio::PlayOneRandom(std::span<const engine::ClipRef> clips, float volume)
{
    if (clips.empty() || !Active()) return;
    PlayOneShot(clips[size_t(SoundRandom().Range(0, int(clips.size())))], volume);
}

const char* VyrAudio::MixerGroupName(VyrAudioGroup group)
{
    switch (group) {
    case VyrAudioGroup::External: return "External";
    case VyrAudioGroup::Cockpit: return "Cockpit";
    case VyrAudioGroup::Persistent: return "Persistent";
    }
    return "External";
}

engine::Random& VyrAudio::SoundRandom()
{
    static engine::Random random(0x5eed);
    return random;
}

} // namespace vyr

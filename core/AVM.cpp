/*
 * Owns an object's sounds and switches them between 3D and flat playback. Awake() builds a local
 * and a global sound for each group, and InitializeFirstTime() lets the attachSounds callback add
 * more. Start() and each Update() ask hearsIn3d and call UpdatePlayer() only when the answer
 * changes.
 */
#include "core/AVM.h"

#include "core/Extensions.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace vyr {

VyrAudioType& AVM::Type(VyrAudioGroup group)
{
    switch (group) {
    case VyrAudioGroup::Cockpit: return cockpit;
    case VyrAudioGroup::Persistent: return persistent;
    // Other values also get the external group, so a reference is always returned.
    default: return external;
    }
}

void AVM::Awake()
{
    VyrComponent::Awake();
    engine::Transform& t = GetTransform();
    localHolder = &Extensions::CreateChild(t, "Local Sounds Holder")->GetTransform();
    globalHolder = &Extensions::CreateChild(t, "Global Sounds Holder")->GetTransform();
    // Until the first check the object is heard from outside.
    localHolder->Object().SetActive(false);
    const engine::AudioMixer& mixer = engine::AudioSystem::Current().Mixer();
    for (VyrAudioType* type : {&external, &cockpit, &persistent}) {
        type->mixer = mixer.FindGroup(VyrAudio::MixerGroupName(type->group));
        type->local = AddAudio(nullptr, type->group, false);
        type->global = AddAudio(nullptr, type->group, true);
    }
}

VyrAudio* AVM::AddAudio(const engine::ClipRef& clip, VyrAudioGroup group, bool global)
{
    // Each sound has its own heap allocation, so returned pointers stay valid when owned_ grows.
    owned_.push_back(std::make_unique<VyrAudio>(*this, clip, group, global));
    AddVyrAudio(owned_.back().get());
    return owned_.back().get();
}

void AVM::AddVyrAudio(VyrAudio* sa)
{
    // Stores a bare pointer: the sound must outlive its entry here.
    vyrAudios_.push_back(sa);
    if (sa->group == VyrAudioGroup::Cockpit) vyrAudiosCockpit_.push_back(sa);
}

void AVM::InitializeFirstTime(VyrObject* vyrObj)
{
    VyrComponent::InitializeFirstTime(vyrObj);
    if (attachSounds) attachSounds(*this);
}

void AVM::Start() { CheckPlayer(); }

void AVM::Update() { CheckPlayer(); }

void AVM::CheckPlayer()
{
    // Without a callback the object is heard in 3D.
    const bool wanted = hearsIn3d ? hearsIn3d(*this) : true;
    if (wanted != use3dSound) UpdatePlayer(wanted);
}

void AVM::UpdatePlayer(bool newUse3dSound)
{
    use3dSound = newUse3dSound;
    localActive = !newUse3dSound;
    localHolder->Object().SetActive(localActive);
    const float level = newUse3dSound ? 1.0f : 0.0f;
    // Level 1 gives full spatial blend and Doppler, 0 neither.
    for (VyrAudio* a : vyrAudios_) a->source->dopplerLevel = a->source->spatialBlend = level;
}

} // namespace vyr

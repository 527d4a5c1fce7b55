#include "audio/VyrAudioListener.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace vyr {

float VyrAudioListener::BlendDb(float x) { return 20.0f * std::log10(std::max(0.0f, x) + 0.0001f); }

float VyrAudioListener::MixerPitch(float timeScale) { return std::max(kMinPitch, timeScale); }

void VyrAudioListener::Awake()
{
    Object().AddComponent<engine::AudioListener>();
    listener = this;
    engine::AudioMixer& mixer = engine::AudioSystem::Current().Mixer();
    ids_ = MixerLayout::Find(mixer);
    if (ids_.master >= 0) masterTarget_ = mixer.GetFloat(ids_.master);
    master_ = engine::AudioMixer::kSilentDb;
    if (ids_.master >= 0) mixer.SetFloat(ids_.master, master_);
    position = GetTransform().Position();
}

void VyrAudioListener::OnDestroy()
{
    engine::AudioMixer& mixer = engine::AudioSystem::Current().Mixer();
    // A scene closed during its fade-in leaves the player's level, not a half-faded one.
    if (fading_ && ids_.master >= 0) mixer.SetFloat(ids_.master, masterTarget_);
    if (listener.Get() == this) listener = nullptr;
}

void VyrAudioListener::Update()
{
    const engine::Time& time = GetScene().GetTime();
    const float dt = time.unscaledDeltaTime;
    engine::AudioMixer& mixer = engine::AudioSystem::Current().Mixer();
    if (fading_) {
        master_ = std::min(masterTarget_, master_ + kFadeInRate * dt);
        if (ids_.master >= 0) mixer.SetFloat(ids_.master, master_);
        fading_ = master_ < masterTarget_;
    }
    const float target = view.cockpitRatio ? std::clamp(view.cockpitRatio(), 0.0f, 1.0f) : 0.0f;
    const float step = kRatioRate * dt;
    cockpitRatio += std::clamp(target - cockpitRatio, -step, step);
    if (ids_.cockpitBlend >= 0) mixer.SetFloat(ids_.cockpitBlend, BlendDb(cockpitRatio));
    if (ids_.externalBlend >= 0) mixer.SetFloat(ids_.externalBlend, BlendDb(1.0f - cockpitRatio));
    if (ids_.pitch >= 0) mixer.SetFloat(ids_.pitch, MixerPitch(time.timeScale));

    engine::Transform* parent = view.parent ? view.parent() : nullptr;
    if (parent && parent != parent_) {
        GetTransform().SetParent(parent, false);
        GetTransform().SetLocalPosition(engine::Vector3(0.0f));
        GetTransform().SetLocalRotation(engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    }
    parent_ = parent;
    position = GetTransform().Position();
}

} // namespace vyr

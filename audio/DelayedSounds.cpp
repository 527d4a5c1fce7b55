#include "audio/DelayedSounds.h"

#include "audio/SoundLibrary.h"
#include "audio/VyrAudioListener.h"

#include "core/GameState.h"
#include "core/VyrAudio.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/math/Vector.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace vyr {

float DelayedSounds::Delay(const engine::Vector3& position, const engine::Vector3& listener)
{
    const float d = engine::Distance(position, listener);
    return std::isfinite(d) ? d / engine::AudioSystem::kSpeedOfSound : 0.0f;
}

void DelayedSounds::Awake()
{
    current = this;
    const int group = engine::AudioSystem::Current().Mixer().FindGroup(VyrAudio::MixerGroupName(VyrAudioGroup::External));
    for (auto& e : emitters_) {
        e = GetScene().CreateObject("Delayed Sound")->AddComponent<engine::AudioSource>();
        e->spatialBlend = 1.0f;
        e->dopplerLevel = 0.0f;
        e->maxDistance = 8000.0f;
        e->mixerGroup = group;
    }
    MakeClips();
}

void DelayedSounds::MakeClips()
{
    const std::string recipe = "sounds/surroundings:";
    for (size_t i = 0; i < hits_.size(); ++i) hits_[i] = SoundLibrary::Clip(recipe + "hit" + std::to_string(i + 1));
    explosionSmall_ = SoundLibrary::Clip(recipe + "explosionSmall");
    explosionLarge_ = SoundLibrary::Clip(recipe + "explosionLarge");
}

void DelayedSounds::OnDestroy()
{
    if (current == this) current = nullptr;
}

engine::ClipRef DelayedSounds::Pick(std::span<const std::string> ids, std::span<const engine::ClipRef> fallback)
{
    engine::Random& r = VyrAudio::SoundRandom();
    // Named clips are made on their first use (once per id); the game's own are ready.
    if (!ids.empty())
        if (auto clip = SoundLibrary::Clip(ids[size_t(r.Range(0, int(ids.size())))])) return clip;
    return fallback.empty() ? nullptr : fallback[size_t(r.Range(0, int(fallback.size())))];
}

void DelayedSounds::Schedule(const engine::Vector3& position, const engine::ClipRef& clip, float volume,
                             float minDistance)
{
    if (!clip) return;
    auto it = std::find_if(pending_.begin(), pending_.end(), [](const Pending& p) { return !p.clip; });
    if (it == pending_.end()) return; // a storm of sounds: the newest is dropped
    // Kept in map space: a floating-origin shift before the sound arrives moves it with the world.
    *it = {clip, position - GameState::refPos, clock_ + Delay(position, VyrAudioListener::position), volume,
           minDistance};
}

void DelayedSounds::Hit(const engine::Vector3& position, std::span<const std::string> clips)
{
    Schedule(position, Pick(clips, hits_), 0.8f, 15.0f);
}

void DelayedSounds::Explosion(const engine::Vector3& position, float tnt, std::span<const std::string> clips)
{
    const bool large = tnt >= kLargeTnt;
    const float t = std::isfinite(tnt) ? std::max(tnt, 0.0f) : 0.0f;
    Schedule(position, Pick(clips, std::span<const engine::ClipRef>(large ? &explosionLarge_ : &explosionSmall_, 1)), 1.0f,
             std::clamp(60.0f * std::cbrt(t), 20.0f, 600.0f));
}

int DelayedSounds::PendingCount() const
{
    return int(std::count_if(pending_.begin(), pending_.end(), [](const Pending& p) { return bool(p.clip); }));
}

void DelayedSounds::Update()
{
    clock_ += GetScene().GetTime().deltaTime;
    for (Pending& p : pending_) {
        if (!p.clip || p.due > clock_) continue;
        engine::AudioSource* e = emitters_[size_t(nextEmitter_)];
        nextEmitter_ = (nextEmitter_ + 1) % kEmitters;
        e->GetTransform().SetPosition(p.position + GameState::refPos);
        e->minDistance = p.minDistance;
        e->PlayOneShot(p.clip, p.volume);
        p.clip = nullptr;
    }
}

} // namespace vyr

/*
 * Turns gun fire events into looped fire and tails. Start groups the guns by preset, fetches each
 * group's samples and lets the group subscribe to its guns; from then on events call OnShot, while
 * Update advances each group's state machine every frame. OnShot only requests a start, and Update
 * alone picks the sample, runs the loops and ends them.
 */
#include "audio/GunsAudio.h"

#include "audio/SoundLibrary.h"

#include "aircraft/VyrAircraft.h"
#include "core/AVM.h"
#include "weapons/Gun.h"
#include "weapons/GunPreset.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace vyr {

int GunsGroupAudio::ChooseSample(std::span<const GunAudioSample> samples, int n)
{
    // Starting below any possible match lets even n = 0 select a sample. With amounts 1, 2, 4, 8
    // and n = 3 the matches are 0.33, 0.67, 0.75 and 0.38, so the sample for 4 wins.
    int best = -1;
    float bestMatch = -1.0f;
    for (size_t i = 0; i < samples.size(); ++i) {
        float match = float(n) / float(std::max(1, samples[i].amount));
        if (match > 1.0f) match = 1.0f / match;
        if (match > bestMatch) {
            bestMatch = match;
            best = int(i);
        }
    }
    return best;
}

float GunsGroupAudio::Period() const { return GunSynth::Period(preset ? preset->fireRate : 600.0f); }

void GunsGroupAudio::Create(AVM& owner)
{
    avm = &owner;
    outSource = owner.AddAudio(nullptr, VyrAudioGroup::External, true);
    inSource = owner.AddAudio(nullptr, VyrAudioGroup::Cockpit, false);
    // The callback holds this group's address, so the group must not move while subscribed. Guns
    // added to the list after this call would not trigger it.
    for (const engine::Ref<Gun>& g : guns)
        if (Gun* gun = g.Get()) subscriptions_.emplace_back(g, gun->OnFireEvent.Subscribe([this](float) { OnShot(); }));
}

GunsGroupAudio::~GunsGroupAudio()
{
    // A gun may be gone before its group, so the reference is checked before unsubscribing.
    for (auto& [gun, handle] : subscriptions_)
        if (Gun* g = gun.Get()) g->OnFireEvent.Unsubscribe(handle);
}

int GunsGroupAudio::FiringCount() const
{
    return int(std::count_if(guns.begin(), guns.end(), [](const engine::Ref<Gun>& g) { return g && g->Firing(); }));
}

void GunsGroupAudio::PlayTails()
{
    // Single-shot guns never reach WaitFrame, so sample is still null for them and the first one
    // is used.
    const GunAudioSample* s = sample ? sample : (samples.empty() ? nullptr : &samples.front());
    if (!s) return;
    outSource->PlayOneShot(s->endOut);
    inSource->PlayOneShot(s->endIn);
}

void GunsGroupAudio::OnShot()
{
    if (preset && !preset->fullAuto) {
        PlayTails();
        return;
    }
    // A shot while the loops fade out starts them again rather than going unheard.
    if (!firing || state == State::Fading) {
        firing = true;
        state = State::WaitFrame;
    }
}

void GunsGroupAudio::Update(float dt)
{
    switch (state) {
    case State::Idle: return;
    case State::WaitFrame: {
        // The gun may have stopped firing since its event; counting at least one still gives that
        // shot a loop.
        const int index = ChooseSample(samples, std::max(1, FiringCount()));
        if (index < 0) {
            state = State::Idle;
            firing = false;
            return;
        }
        // Points into samples, which must not be resized from here on.
        sample = &samples[size_t(index)];
        const float period = Period();
        const float length = sample->autoOut ? sample->autoOut->Length() : 0.0f;
        // Rounds down to a whole period so that the loop starts in step with the shots: with a
        // period of 0.1 s, a draw of 0.734 starts at 0.7. Both sources get the same start and stay
        // aligned.
        const float start = std::floor(VyrAudio::SoundRandom().Range(0.0f, length) / period) * period;
        for (auto [source, clip] : {std::pair{outSource, sample->autoOut}, std::pair{inSource, sample->autoIn}}) {
            source->source->clip = clip;
            source->source->loop = true;
            source->source->Play();
            source->source->SetTime(start);
            source->SetVolume(1.0f);
        }
        timer = period;
        state = State::Looping;
        return;
    }
    case State::Looping:
        timer -= dt;
        if (timer > 0.0f) return;
        // Adds a period instead of restarting the timer, so the overshoot of a long frame is not
        // lost.
        timer += Period();
        if (FiringCount() > 0) return;
        PlayTails();
        state = State::Fading;
        return;
    case State::Fading: {
        // Linear fade over one period: at 0.1 s and 20 ms frames, each frame takes off 0.2.
        const float v = outSource->source->volume - dt / Period();
        if (v > 0.0f) {
            outSource->SetVolume(v);
            inSource->SetVolume(v);
            return;
        }
        for (VyrAudio* s : {outSource, inSource}) {
            s->SetVolume(0.0f);
            s->source->Stop();
        }
        firing = false;
        state = State::Idle;
        return;
    }
    }
}

void GunsAudio::Start()
{
    if (!aircraft || !avm) return;
    for (Gun* gun : aircraft->Object().GetComponentsInChildren<Gun>()) {
        const GunPreset* p = gun->gunPreset.get();
        // A gun without a preset joins no group and gets no sound.
        if (!p) continue;
        auto it = std::find_if(groups.begin(), groups.end(), [p](const auto& g) { return g->preset == p; });
        if (it == groups.end()) {
            auto g = std::make_unique<GunsGroupAudio>();
            g->preset = p;
            GunSoundInput in;
            in.fireRate = p->fireRate;
            in.caliber = p->ammunition ? p->ammunition->caliber : 7.62f;
            in.seed = SoundLibrary::Seed(p->designation);
            g->samples = SoundLibrary::GunSamples(in, p->designation);
            groups.push_back(std::move(g));
            it = groups.end() - 1;
        }
        (*it)->guns.emplace_back(gun);
    }
    // Only now are the gun lists complete, and Create subscribes just the guns it finds.
    for (auto& g : groups) g->Create(*avm);
}

void GunsAudio::Update()
{
    const float dt = GetScene().GetTime().deltaTime;
    for (auto& g : groups) g->Update(dt);
}

} // namespace vyr

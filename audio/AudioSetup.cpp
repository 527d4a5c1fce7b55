#include "audio/AudioSetup.h"

#include "audio/DelayedSounds.h"
#include "audio/EnginesAudio.h"
#include "audio/GunsAudio.h"
#include "audio/MixerLayout.h"
#include "audio/PistonEngineFX.h"
#include "audio/SurroundingsAudio.h"
#include "audio/VyrAudioListener.h"

#include "aircraft/VyrAircraft.h"
#include "core/AVM.h"
#include "core/Features.h"
#include "core/SoundEvents.h"
#include "flight/Engine.h"
#include "flight/EnginePreset.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/Debug.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <cstdlib>
#include <string_view>

namespace vyr {

const char* AudioSetup::kSilentMessage = "No audio device: the game runs silent";

bool AudioSetup::OpenOutput(const engine::SettingsStore* store)
{
    engine::AudioSystem& audio = engine::AudioSystem::Current();
    static bool told = false;
    bool ok = audio.HasDevice();
    if (!ok) {
        std::string why;
        ok = audio.OpenDefault(why);
        // OpenAL's null output (asked for with ALSOFT_DRIVERS=null) opens but is heard by no one.
        const char* drivers = std::getenv("ALSOFT_DRIVERS");
        if (ok && drivers && std::string_view(drivers) == "null") why = "ALSOFT_DRIVERS=null, OpenAL's silent output";
        if (!why.empty() && !told) {
            told = true;
            engine::Debug::Log(std::string(kSilentMessage) + " (" + why + ")", "Audio");
        }
    }
    MixerLayout::Build(audio.Mixer());
    MixerLayout::ApplyStored(audio.Mixer(), store);
    return ok;
}

void AudioSetup::AttachSounds(AVM& avm)
{
    VyrAircraft* aircraft = avm.aircraft;
    if (!aircraft) return;
    engine::SceneObject& o = avm.Object();
    auto add = [&](auto* c) {
        c->aircraft = aircraft;
        c->avm = &avm;
    };
    add(o.AddComponent<EnginesAudio>());
    add(o.AddComponent<GunsAudio>());
    add(o.AddComponent<MechanicalAudio>());
    add(o.AddComponent<AmbientAudio>());
    for (Engine* e : aircraft->engines)
        if (e && !e->Preset().IsJet()) {
            auto* fx = o.AddComponent<PistonEngineFX>();
            fx->engine = e;
            fx->avm = &avm;
        }
}

void AudioSetup::Install()
{
    AVM::attachSounds = &AudioSetup::AttachSounds;
    // Every aircraft is placed in the world but the player's own, which is heard in the
    // head unless he looks through the free camera.
    AVM::hearsIn3d = [](const AVM& avm) {
        const VyrAircraft* player = VyrAircraft::player.Get();
        if (!player || avm.aircraft != player) return true;
        return VyrAudioListener::view.freeCamera ? VyrAudioListener::view.freeCamera() : true;
    };
    SoundEvents::onHit = [](const engine::Vector3& p, std::span<const std::string> clips) {
        if (DelayedSounds::current) DelayedSounds::current->Hit(p, clips);
    };
    SoundEvents::onExplosion = [](const engine::Vector3& p, float tnt, std::span<const std::string> clips) {
        if (DelayedSounds::current) DelayedSounds::current->Explosion(p, tnt, clips);
    };
}

VyrAudioListener* AudioSetup::CreateListener(engine::Scene& scene)
{
    // The menu scene may have silenced the groups at the mixer: the player's levels again.
    MixerLayout::ApplyStored(engine::AudioSystem::Current().Mixer(), Features::Store());
    engine::SceneObject* o = scene.CreateObject("Audio Listener");
    o->AddComponent<DelayedSounds>();
    return o->AddComponent<VyrAudioListener>();
}

} // namespace vyr

/*
 * Plays backfire pops while a working engine is hotter than its maximum. Start collects the clips
 * once; Update runs popCooldown down by frame time and, once it is below zero, plays a pop and
 * draws the next wait.
 */
#include "audio/PistonEngineFX.h"

#include "audio/EnginesAudio.h"
#include "audio/SoundLibrary.h"

#include "core/AVM.h"
#include "flight/Engine.h"
#include "flight/EnginePreset.h"
#include "flight/PistonEngine.h"
#include "flight/Propeller.h"
#include "flight/PropellerPreset.h"

#include "engine/scene/Scene.h"

namespace vyr {

void PistonEngineFX::Start()
{
    Engine* e = engine.Get();
    if (!e) return;
    const EnginePreset& p = e->Preset();
    EngineSoundInput in = EnginesGroupAudio::SoundInput(*e);
    for (const std::string& id : p.enginePops) pops.push_back(SoundLibrary::EngineClip(id, EngineSynth::Role::Pop, in));
    if (pops.empty()) pops.push_back(SoundLibrary::EngineClip("", EngineSynth::Role::Pop, in));
}

void PistonEngineFX::Update()
{
    Engine* e = engine.Get();
    // The countdown stands still, not reset, while the engine is cool.
    if (!e || !avm || !e->Working() || !(e->temperature > e->maximumTemperature)) return;
    if (popCooldown < 0.0f) {
        avm->persistent.global->PlayOneRandom(pops, 0.4f);
        // With a draw of 1.0 at 10 degrees over, the wait is 1 / (3 + 2) = 0.2 s.
        popCooldown = Cooldown(VyrAudio::SoundRandom().Range(0.7f, 1.5f), e->temperature - e->maximumTemperature);
    } else {
        popCooldown -= GetScene().GetTime().deltaTime;
    }
}

} // namespace vyr

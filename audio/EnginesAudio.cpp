/*
 * Drives an aircraft's engine sounds by setting volume and pitch on looping sources. Start sorts
 * the engines into groups by preset and then lets each group create its sources; Update drops
 * engines that have left the aircraft and passes frame time, boost and position to each group. A
 * group reduces its engines to the highest shaft speed and the highest volume, and derives three
 * volumes and two pitches from them. Create has to run before a group's Update, which uses the
 * sources and the per-engine states made there.
 */
#include "audio/EnginesAudio.h"

#include "audio/SoundLibrary.h"
#include "audio/VyrAudioListener.h"

#include "aircraft/VyrAircraft.h"
#include "core/AVM.h"
#include "flight/Engine.h"
#include "flight/EnginePreset.h"
#include "flight/PistonEngine.h"
#include "flight/Propeller.h"
#include "flight/PropellerPreset.h"

#include "engine/math/Vector.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace vyr {

using Role = EngineSynth::Role;

float EnginesGroupAudio::FullReference(const EnginePreset& p) { return p.IsJet() ? p.fullRps : p.nominalRPS; }

// The two volumes add up to b, split linearly by speed. With idle 60, full 300, a = 120 and b =
// 0.8, k is 0.75, giving 0.6 idle and 0.2 full. Equal reference speeds would divide by zero, so
// everything then goes to the idle loop.
std::pair<float, float> EnginesGroupAudio::Blend(const EnginePreset& p, float a, float b)
{
    const float full = FullReference(p);
    const float k = p.idleRPS != full ? std::clamp((a - full) / (p.idleRPS - full), 0.0f, 1.0f) : 1.0f;
    const float idle = b * k;
    return {idle, b - idle};
}

float EnginesGroupAudio::SpatialVolume(float b, float sqrDistance)
{
    // The factor 5 brings the drone to full level long before kSpatialFar: at 500 m it is about
    // 0.2, and it reaches 1 near 934 m. Nearer than 300 m the value is negative and clamps to
    // silence.
    return b * std::clamp(5.0f * (sqrDistance - kSpatialNear) / (kSpatialFar - kSpatialNear), 0.0f, 1.0f);
}

EngineSoundInput EnginesGroupAudio::SoundInput(const Engine& e)
{
    const EnginePreset& p = e.Preset();
    EngineSoundInput in;
    in.cylinders = p.cylinders;
    in.idleRPS = p.idleRPS;
    in.fullRPS = FullReference(p);
    in.jet = p.IsJet();
    // The struct defaults to three blades, so this must be cleared for jets and for pistons
    // without a propeller, or they would get a blade tone.
    in.blades = 0;
    if (auto* piston = dynamic_cast<const PistonEngine*>(&e))
        if (const Propeller* prop = piston->propeller.Get()) {
            in.blades = prop->Preset().bladesAmount;
            in.reductionGear = prop->reductionGear;
        }
    return in;
}

void EnginesGroupAudio::Create(AVM& avm, const EngineSoundInput& in)
{
    const EnginePreset& p = *preset;
    // A reference of zero or less gives an inverse of 0, which avoids the division; Update's floor
    // then holds the idle pitch at 1.
    invertIdleRPS = p.idleRPS > 0.0f ? 1.0f / p.idleRPS : 0.0f;
    invertFullRPS = FullReference(p) > 0.0f ? 1.0f / FullReference(p) : 0.0f;
    auto clip = [&](const std::string& id, Role role) { return SoundLibrary::EngineClip(id, role, in); };
    idleCockpit = avm.AddAudio(clip(p.idleAudioCockpit, Role::IdleCockpit), VyrAudioGroup::Cockpit, false);
    fullCockpit = avm.AddAudio(clip(p.fullAudioCockpit, Role::FullCockpit), VyrAudioGroup::Cockpit, false);
    idleExternal = avm.AddAudio(clip(p.idleAudioExtSelf, Role::IdleExternal), VyrAudioGroup::External, true);
    fullExternal = avm.AddAudio(clip(p.fullAudioExtSelf, Role::FullExternal), VyrAudioGroup::External, true);
    spatial = avm.AddAudio(clip(p.spatialAudio, Role::Spatial), VyrAudioGroup::External, true);
    spatial->source->minDistance = 600.0f;
    startUpClip = clip(p.startUpAudio, Role::StartUp);
    shutDownClip = clip(p.shutDownAudio, Role::ShutDown);
    // Must stay the same length as engines, since Update indexes both with the same i.
    enginesPreviousStates.assign(engines.size(), {});
}

void EnginesGroupAudio::Update(float dt, bool boosting, bool enginesStopped, const engine::Vector3& position,
                               AVM& avm)
{
    counter -= dt;
    float a = 0.0f, b = 0.0f;
    for (size_t i = 0; i < engines.size(); ++i) {
        const Engine* e = engines[i];
        a = std::max(a, e->rps);
        b = std::max(b, e->trueEngineVolume);
        Previous& prev = enginesPreviousStates[i];
        const bool working = e->Working();
        // One counter serves the whole group: if two engines ignite in the same frame, the first
        // plays the clip and the second is silent. The change is recorded below either way, so a
        // clip held back by the counter is dropped, not delayed.
        if (e->igniting && !prev.igniting && counter < 0.0f) {
            avm.persistent.global->PlayOneShot(startUpClip);
            counter = kStartStopInterval;
        }
        if (prev.working && !working && counter < 0.0f) {
            avm.persistent.global->PlayOneShot(shutDownClip);
            counter = kStartStopInterval;
        }
        prev.igniting = e->igniting;
        prev.working = working;
    }
    // std::max passes over a NaN here, because comparing with it is false, but infinity gets
    // through and has to be caught.
    if (!std::isfinite(a)) a = 0.0f;
    if (!std::isfinite(b)) b = 0.0f;
    const auto [idleVolume, fullVolume] = Blend(*preset, a, b);
    const float spatialVolume = SpatialVolume(b, engine::SqrMagnitude(position - VyrAudioListener::position));
    // Compares with the last value applied, not with last frame's, so a slow drift adds up until
    // it passes the threshold. The stored values start at −1, which lets the first write through.
    auto write = [](float value, float& previous, auto&& apply) {
        if (std::fabs(value - previous) <= kWriteThreshold) return;
        previous = value;
        apply(value);
    };
    write(idleVolume, previousIdleVolume, [&](float v) {
        idleCockpit->SetVolume(v);
        idleExternal->SetVolume(v);
    });
    write(fullVolume, previousFullVolume, [&](float v) {
        fullCockpit->SetVolume(v);
        fullExternal->SetVolume(v);
    });
    write(spatialVolume, previousSpacialVolume, [&](float v) { spatial->SetVolume(v); });
    // Volumes are already written, so the sounds can still fade, while the pitches keep their last
    // values.
    if (enginesStopped) return;
    // The floor keeps the idle loop from playing below its rendered speed.
    const float idlePitch = std::max(1.0f, a * invertIdleRPS);
    // Works out as a / full reference above idle speed: with idle 60, full 300 and a = 150, the
    // idle pitch is 2.5 and the full pitch 0.5.
    float fullPitch = idlePitch * preset->idleRPS * invertFullRPS;
    if (boosting && !preset->IsJet()) fullPitch *= kBoostPitch;
    write(idlePitch, previousIdlePitch, [&](float v) {
        idleCockpit->SetPitch(v);
        idleExternal->SetPitch(v);
    });
    write(fullPitch, previousFullPitch, [&](float v) {
        fullCockpit->SetPitch(v);
        fullExternal->SetPitch(v);
        // The drone is rendered at the full reference speed, so it takes the full loop's pitch.
        spatial->SetPitch(v);
    });
}

void EnginesAudio::Start()
{
    if (!aircraft || !avm) return;
    for (Engine* e : aircraft->engines) {
        if (!e) continue;
        const EnginePreset* p = &e->Preset();
        // Presets are matched by address, not by content.
        auto it = std::find_if(groups.begin(), groups.end(), [p](const auto& g) { return g->preset == p; });
        if (it == groups.end()) {
            groups.push_back(std::make_unique<EnginesGroupAudio>());
            groups.back()->preset = p;
            // push_back may reallocate and invalidate the iterator, so it is taken again.
            it = groups.end() - 1;
        }
        (*it)->engines.push_back(e);
    }
    for (auto& g : groups) {
        // The first engine speaks for the group: its propeller sets the blade tone for all. Create
        // waits until the groups are complete, as it sizes the states by engine count.
        const EngineSoundInput in = EnginesGroupAudio::SoundInput(*g->engines.front());
        g->Create(*avm, in);
    }
}

void EnginesAudio::Update()
{
    if (!aircraft || !avm) return;
    // Engines torn off with their nacelle leave the aircraft's list: drop them here too.
    for (auto& g : groups)
        for (size_t i = g->engines.size(); i-- > 0;)
            if (std::find(aircraft->engines.begin(), aircraft->engines.end(), g->engines[i]) == aircraft->engines.end()) {
                // Both lists lose the same index to stay aligned. Walking backwards means an erase
                // does not shift entries still to be visited. A group left empty stays, and its
                // volumes fall to zero.
                g->engines.erase(g->engines.begin() + long(i));
                g->enginesPreviousStates.erase(g->enginesPreviousStates.begin() + long(i));
            }
    const float dt = GetScene().GetTime().deltaTime;
    const bool stopped = aircraft->EnginesOff();
    const engine::Vector3 position = GetTransform().Position();
    for (auto& g : groups) g->Update(dt, aircraft->boost, stopped, position, *avm);
}

} // namespace vyr

// What the sound costs a frame: sixteen P-51Ds spread from 50 m to 1.5 km around
// the listener, engines at full throttle and every gun firing, stepped frame by
// frame (1/60 s) once silent (no audio device: the frame as a headless or
// soundless run has it) and once heard (the loopback device, rendering each frame's
// 1/60 s of stereo at 48 kHz on this thread, so that the mixing is counted too).
// Printed: the silent frame, the sound frame, and the difference as a share of a
// 60 fps frame (the target: at most 5 %), with the voices and gun loops playing at the
// end. Each phase is 5 s, so that every gun still fires at the end of the second (the
// outboard guns' belts last about 20 s).
#include "app/AirStart.h"
#include "app/GameSetup.h"
#include "audio/AudioSetup.h"
#include "audio/MixerLayout.h"
#include "aircraft/VyrAircraft.h"
#include "audio/GunsAudio.h"
#include "core/AVM.h"
#include "core/ObjectData.h"
#include "weapons/Gun.h"
#include "flight/Engine.h"
#include "game/Game.h"

#include "engine/assets/ErrorReport.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRate = 48000;

struct Battle {
    engine::Scene scene;
    engine::PhysicsWorld world{scene};
    vyr::app::AirStart airStart{scene, VYR_CONTENT_DIR};
    std::vector<vyr::VyrAircraft*> aircraft;
    std::vector<float> block = std::vector<float>(2 * 801);

    Battle()
    {
        vyr::app::RegisterAllComponents();
        vyr::app::SetContentRoot(VYR_CONTENT_DIR);
        vyr::Game::Reset();
        vyr::MixerLayout::Build(engine::AudioSystem::Current().Mixer());
        vyr::AudioSetup::CreateListener(scene);
        engine::ErrorReport report;
        aircraft = airStart.SpawnSide("p51d", 16, true, report);
        for (size_t i = 0; i < aircraft.size(); ++i) {
            // A spiral out from the listener, all flying the same way.
            const float r = 50.0f + 1450.0f * float(i) / 15.0f, a = 2.4f * float(i);
            vyr::VyrAircraft* p = aircraft[i];
            p->rb->MovePosition({r * std::cos(a), 2000.0f + 20.0f * float(i), r * std::sin(a)});
            p->rb->MoveRotation(engine::kIdentityRotation);
            p->rb->SetVelocity({0.0f, 0.0f, 140.0f});
            p->rb->SetUseGravity(false);
            if (p->data) p->data->ResetVelocityHistory();
        }
    }

    void Frame(bool heard)
    {
        for (vyr::VyrAircraft* p : aircraft) {
            for (vyr::Engine* e : p->engines) e->throttleInput = 1.0f;
            vyr::VyrAircraft::FirePrimaries(*p);
        }
        scene.Frame(kFrame);
        if (heard) engine::AudioSystem::Current().Render(block.data(), kRate / 60);
    }
};

Battle& TheBattle()
{
    static Battle b;
    return b;
}

double silentMs = 0.0;

double RunFrames(benchmark::State& state, bool heard)
{
    Battle& b = TheBattle();
    for (int i = 0; i < 30; ++i) b.Frame(heard); // settle: voices bound, clips made
    double total = 0.0;
    long frames = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        b.Frame(heard);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ++frames;
    }
    const double ms = total / double(std::max<long>(frames, 1));
    state.counters["ms/frame"] = ms;
    return ms;
}

void SilentFrame(benchmark::State& state)
{
    engine::AudioSystem::Current().Close();
    silentMs = RunFrames(state, false);
}

void SoundFrame(benchmark::State& state)
{
    std::string why;
    if (!engine::AudioSystem::Current().OpenLoopback(kRate, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    const double ms = RunFrames(state, true);
    state.counters["voices"] = engine::AudioSystem::Current().ActiveVoices();
    int looping = 0, rounds = 0;
    for (vyr::VyrAircraft* p : TheBattle().aircraft) {
        if (auto* g = p->avm->Object().GetComponent<vyr::GunsAudio>())
            for (auto& group : g->groups) looping += group->state == vyr::GunsGroupAudio::State::Looping;
        for (vyr::Gun* gun : p->primaries) rounds += gun->roundsFired;
    }
    state.counters["gun loops"] = looping;
    state.counters["rounds"] = rounds;
    state.counters["sound % of 60 fps frame"] = 100.0 * (ms - silentMs) / (1000.0 / 60.0);
    std::printf("16 P-51Ds, engines and guns: silent frame %.3f ms, with sound %.3f ms: sound %.3f ms = %.2f %% of a "
                "60 fps frame (target <= 5 %%), %d voices\n",
                silentMs, ms, ms - silentMs, 100.0 * (ms - silentMs) / (1000.0 / 60.0),
                engine::AudioSystem::Current().ActiveVoices());
    engine::AudioSystem::Current().Close();
}

BENCHMARK(SilentFrame)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(SoundFrame)->Iterations(300)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

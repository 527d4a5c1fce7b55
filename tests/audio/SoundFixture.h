#pragma once
// Shipped fighters in the air with the game's sound, rendered through OpenAL's
// loopback device: the mixer as the game lays it out, a listener (the engine's ears,
// or the game's VyrAudioListener), and frames whose sound is kept for measuring.

#include "audio/AudioSetup.h"
#include "audio/MixerLayout.h"
#include "audio/VyrAudioListener.h"
#include "audio/SoundLibrary.h"

#include "app/AirStart.h"
#include "app/GameSetup.h"
#include "aircraft/VyrAircraft.h"
#include "core/ObjectData.h"
#include "game/Game.h"

#include "engine/assets/ErrorReport.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/math/Vector.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vyrtest {

class SoundFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;
    static constexpr int kRate = 48000;
    engine::AudioSystem& audio = engine::AudioSystem::Current();

    SoundFixture()
    {
        vyr::app::RegisterAllComponents();
        vyr::app::SetContentRoot(VYR_CONTENT_DIR);
        vyr::Game::Reset();
        engine::Random::Shared().Seed(20);
        vyr::VyrAircraft::player = nullptr;
        vyr::VyrAircraft::allyAircrafts.clear();
        vyr::VyrAircraft::axisAircrafts.clear();
        std::string why;
        opened = audio.OpenLoopback(kRate, why);
        EXPECT_TRUE(opened) << why;
        vyr::MixerLayout::Build(audio.Mixer());
        vyr::MixerLayout::ApplyStored(audio.Mixer(), nullptr);
        // Full levels: the stored default of 0.75 would only scale what is measured.
        for (const char* l : {"MasterVolume", "CockpitVolume", "ExternalVolume"}) audio.Mixer().SetFloat(l, 0.0f);
    }
    ~SoundFixture() override
    {
        vyr::VyrAircraft::player = nullptr;
        vyr::VyrAircraft::allyAircrafts.clear();
        vyr::VyrAircraft::axisAircrafts.clear();
        vyr::Game::Reset();
        audio.StopOneShots();
        audio.Close();
        audio.Mixer().Clear();
    }

    /// The game's listener at `position`, looking along +z; it fades the master level in over
    /// its first second.
    vyr::VyrAudioListener* Ears(const engine::Vector3& position)
    {
        vyr::VyrAudioListener* l = vyr::AudioSetup::CreateListener(scene);
        for (const char* level : {"MasterVolume", "CockpitVolume", "ExternalVolume"}) audio.Mixer().SetFloat(level, 0.0f);
        l->GetTransform().SetPosition(position);
        vyr::VyrAudioListener::position = position;
        return l;
    }

    /// A shipped fighter, engines on, at `position` flying along +z at `speed` m/s (held
    /// still, its engines running, when `still`).
    vyr::VyrAircraft* Spawn(const std::string& id, const engine::Vector3& position, float speed, bool still = false)
    {
        engine::ErrorReport report;
        const auto list = airStart.SpawnSide(id, 1, true, report);
        EXPECT_TRUE(report.Empty()) << report.ToString();
        if (list.empty()) return nullptr;
        vyr::VyrAircraft* a = list.front();
        a->rb->MovePosition(position);
        a->rb->MoveRotation(engine::kIdentityRotation);
        a->rb->SetVelocity({0.0f, 0.0f, speed});
        a->rb->SetAngularVelocity(engine::Vector3(0.0f));
        if (still) a->rb->SetKinematic(true);
        if (a->data) a->data->ResetVelocityHistory();
        return a;
    }

    /// Frames of one fixed step each, `each` before every frame; returns the mixed left
    /// channel of the frames (nothing kept when `keep` is false).
    template <typename F>
    std::vector<float> Run(float seconds, F each, bool keep = true)
    {
        std::vector<float> out, block;
        const int frames = int(seconds / kStep + 0.5f);
        for (int i = 0; i < frames; ++i) {
            each();
            scene.Frame(kStep);
            const int n = int(std::lround(double(frameCount_ + 1) * kRate * kStep) -
                              std::lround(double(frameCount_) * kRate * kStep));
            ++frameCount_;
            block.resize(size_t(2 * n));
            audio.Render(block.data(), n);
            if (keep)
                for (int k = 0; k < n; ++k) out.push_back(block[size_t(2 * k)]);
        }
        return out;
    }
    std::vector<float> Run(float seconds) { return Run(seconds, [] {}); }

    static float Rms(const std::vector<float>& x)
    {
        double s = 0.0;
        for (float v : x) s += double(v) * v;
        return x.empty() ? 0.0f : float(std::sqrt(s / double(x.size())));
    }

    bool opened = false;
    engine::Scene scene;
    engine::PhysicsWorld world{scene};
    vyr::app::AirStart airStart{scene, VYR_CONTENT_DIR};

private:
    long frameCount_ = 0;
};

} // namespace vyrtest

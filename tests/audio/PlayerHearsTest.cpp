// The game's own flying scene (as `vyr play` builds it) with the default mission,
// heard through the loopback device as the player hears it: parked on Northcliffe,
// engines off; he starts them and hears the starter and the catch, then the idle;
// the throttle opens and the engine roars; from the cockpit he hears the inside.

#include "app/GameSetup.h"
#include "app/PlayScene.h"
#include "aircraft/AircraftsList.h"
#include "aircraft/VyrAircraft.h"
#include "audio/MixerLayout.h"
#include "audio/VyrAudioListener.h"
#include "camera/PlayerCamera.h"
#include "core/AVM.h"
#include "core/Features.h"
#include "crew/CrewMember.h"
#include "flight/Engine.h"
#include "flight/EnginePreset.h"
#include "game/DefaultMission.h"
#include "game/Game.h"
#include "player/PlayerManager.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ErrorReport.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/FrequencyBins.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vyrtest {
namespace {

constexpr int kRate = 48000;

float Rms(const std::vector<float>& x)
{
    double s = 0.0;
    for (float v : x) s += double(v) * v;
    return x.empty() ? 0.0f : float(std::sqrt(s / double(x.size())));
}

TEST(PlayerHears, HisEngineCatchIdleAndRoarAndTheCockpitFromInside)
{
    vyr::app::RegisterAllComponents();
    vyr::app::SetContentRoot(VYR_CONTENT_DIR);
    engine::AudioSystem& audio = engine::AudioSystem::Current();
    std::string why;
    ASSERT_TRUE(audio.OpenLoopback(kRate, why)) << why;
    vyr::MixerLayout::Build(audio.Mixer());

    engine::SettingsStore store{std::filesystem::path()};
    engine::AssetDatabase assets(VYR_CONTENT_DIR);
    engine::ErrorReport report;
    const vyr::AircraftsList list = vyr::AircraftsList::Load(assets, "aircraft/list", report);
    ASSERT_TRUE(vyr::DefaultMission::StoreIfMissing(store, list));
    vyr::Features::SetStore(&store);
    vyr::Game::Reset();
    vyr::PlayerManager::Reset();
    {
        engine::Scene scene("Flying");
        engine::PhysicsWorld physics(scene);
        vyr::app::PlaySceneOptions options;
        options.contentDir = VYR_CONTENT_DIR;
        options.headsUpDisplay = false;
        const vyr::app::PlayScene play = vyr::app::BuildPlayScene(scene, options);
        ASSERT_TRUE(play.gm);
        std::vector<float> block;
        auto run = [&](float seconds, auto each) {
            std::vector<float> out;
            for (int i = 0; i < int(seconds * 60.0f + 0.5f); ++i) {
                each();
                scene.Frame(1.0f / 60.0f);
                block.resize(2 * 800);
                audio.Render(block.data(), 800);
                for (int k = 0; k < 800; ++k) out.push_back(block[size_t(2 * k)]);
            }
            return out;
        };
        auto nothing = [] {};
        run(1.5f, nothing);
        vyr::VyrAircraft* me = vyr::VyrAircraft::player.Get();
        ASSERT_TRUE(me);
        ASSERT_TRUE(vyr::VyrAudioListener::listener);
        EXPECT_TRUE(me->EnginesOff());
        EXPECT_FALSE(me->avm->use3dSound) << "his own aircraft, heard in the head";
        vyr::Engine& engine = *me->engines.front();

        vyr::VyrAircraft::SetEngines(*me); // I: the engines start
        const auto starting = run(8.0f, nothing);
        ASSERT_TRUE(engine.Working()) << "it caught";
        EXPECT_GT(Rms(starting), 0.01f) << "the starter and the catch";

        const auto idle = run(1.0f, nothing);
        const float idleRpm = engine.rps * 60.0f / (2.0f * 3.14159265f);
        const float idleF = idleRpm * float(engine.Preset().cylinders) / 120.0f;
        // Over the country's ambience near the ground: the idle's firing line.
        EXPECT_NEAR(engine::FrequencyBins(idle, kRate).PeakFrequency(0.6f * idleF, 1.6f * idleF), idleF, 0.05f * idleF);

        auto open = [&] { engine.throttleInput = 1.0f; };
        run(6.0f, open);
        const auto roar = run(1.0f, open);
        const float fullRpm = engine.rps * 60.0f / (2.0f * 3.14159265f);
        EXPECT_GT(fullRpm, 2.5f * idleRpm);
        EXPECT_GT(Rms(roar), 1.3f * Rms(idle)) << "louder with the throttle open";

        // From the cockpit: the inside sound, by his seat's share (the canopy open, the
        // outside comes in too).
        engine::AudioMixer& m = audio.Mixer();
        auto inside = [&] {
            const float in = m.GroupGain(m.FindGroup("Cockpit")), out = m.GroupGain(m.FindGroup("External"));
            return in / (in + out);
        };
        vyr::PlayerCamera::subCam = &vyr::PlayerCamera::firstPerson;
        run(1.0f, open);
        const float seat = vyr::PlayerManager::Crew()->audioCockpitRatio;
        EXPECT_GT(seat, 0.3f);
        EXPECT_NEAR(inside(), seat, 0.01f);
        EXPECT_FALSE(me->avm->use3dSound);
        vyr::PlayerCamera::subCam = &vyr::PlayerCamera::external;
        run(1.0f, open);
        EXPECT_LT(inside(), 0.001f) << "outside, the chase view";
        vyr::PlayerCamera::subCam = &vyr::PlayerCamera::free;
        run(0.1f, open);
        EXPECT_TRUE(me->avm->use3dSound) << "the free camera hears his aircraft placed, with Doppler";
        scene.DestroyImmediate(play.player);
    }
    vyr::Features::SetStore(nullptr);
    vyr::Game::Reset();
    audio.StopOneShots();
    audio.Close();
    audio.Mixer().Clear();
}

} // namespace
} // namespace vyrtest

// The rules by which the aircraft's sounds move: engine blends and groups, gun
// samples by number firing, the listener's blend and pitch, 3D or in the head by
// seat and view, the siren, sounds that travel at the speed of sound.

#include "SoundFixture.h"

#include "audio/DelayedSounds.h"
#include "audio/EnginesAudio.h"
#include "audio/GunsAudio.h"
#include "audio/PistonEngineFX.h"
#include "audio/Siren.h"
#include "audio/SurroundingsAudio.h"
#include "core/AVM.h"
#include "core/SoundEvents.h"
#include "flight/Engine.h"
#include "flight/EngineLibrary.h"
#include "flight/EnginePreset.h"
#include "flight/PistonEngine.h"
#include "weapons/ProjectilePool.h"
#include "weapons/WeaponsLibrary.h"

#include "engine/scene/Debug.h"

#include <cstdlib>

namespace vyrtest {
namespace {

using vyr::EnginesGroupAudio;
using vyr::GunsGroupAudio;

TEST(EngineBlend, IdleAndFullByShaftSpeedAndTheDroneByDistance)
{
    vyr::EnginePreset p;
    p.idleRPS = 60.0f;
    p.nominalRPS = 300.0f;
    struct Case {
        float a, idle, full;
    } cases[] = {{30.0f, 0.8f, 0.0f}, {60.0f, 0.8f, 0.0f}, {180.0f, 0.4f, 0.4f}, {300.0f, 0.0f, 0.8f}, {330.0f, 0.0f, 0.8f}};
    for (const Case& c : cases) {
        const auto [idle, full] = EnginesGroupAudio::Blend(p, c.a, 0.8f);
        EXPECT_NEAR(idle, c.idle, 1e-5f) << c.a;
        EXPECT_NEAR(full, c.full, 1e-5f) << c.a;
    }
    // The × 5 of the formula makes the drone full at ≈ 934 m, not 2 km.
    EXPECT_FLOAT_EQ(EnginesGroupAudio::SpatialVolume(1.0f, 300.0f * 300.0f), 0.0f);
    EXPECT_NEAR(EnginesGroupAudio::SpatialVolume(1.0f, 934.0f * 934.0f), 1.0f, 0.01f);
    EXPECT_NEAR(EnginesGroupAudio::SpatialVolume(0.5f, 600.0f * 600.0f), 0.5f * 5.0f * 270000.0f / 3910000.0f, 1e-5f);
    // A jet's full reference is its fullRps; a piston engine's, its nominal speed.
    p.type = vyr::EnginePreset::Type::Jet;
    EXPECT_FLOAT_EQ(EnginesGroupAudio::FullReference(p), p.fullRps);
}

TEST(GunSamples, TheBestMatchOfNumberFiringWinsAndTheFirstOfEqualOnes)
{
    std::vector<vyr::GunAudioSample> samples(2);
    samples[0].amount = 1;
    samples[1].amount = 4;
    EXPECT_EQ(GunsGroupAudio::ChooseSample(samples, 2), 0) << "0.5 against 0.5: the first listed";
    EXPECT_EQ(GunsGroupAudio::ChooseSample(samples, 1), 0);
    EXPECT_EQ(GunsGroupAudio::ChooseSample(samples, 3), 1);
    EXPECT_EQ(GunsGroupAudio::ChooseSample(samples, 8), 1);
    EXPECT_EQ(GunsGroupAudio::ChooseSample({}, 2), -1);
}

TEST(AudioListener, MixerPitchFollowsTheClockDownToAFloor)
{
    EXPECT_FLOAT_EQ(vyr::VyrAudioListener::MixerPitch(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(vyr::VyrAudioListener::MixerPitch(0.25f), 0.25f);
    EXPECT_FLOAT_EQ(vyr::VyrAudioListener::MixerPitch(0.01f), 0.03125f);
    EXPECT_FLOAT_EQ(vyr::VyrAudioListener::MixerPitch(0.0f), 0.03125f) << "paused";
}

class SoundRules : public SoundFixture {
protected:
    void TearDown() override { vyr::VyrAudioListener::view = {}; }
};

TEST_F(SoundRules, TheListenersBlendByViewStaysApartFromThePlayersLevels)
{
    ASSERT_TRUE(opened);
    vyr::VyrAircraft* a = Spawn("p51d", {0.0f, 2000.0f, 0.0f}, 0.0f, true);
    ASSERT_TRUE(a);
    vyr::VyrAudioListener* l = Ears({0.0f, 2000.0f, 0.0f});
    engine::AudioMixer& m = audio.Mixer();
    m.SetFloat("CockpitVolume", engine::AudioMixer::GainToDb(0.5f));
    vyr::VyrAircraft::player = a;
    float ratio = 0.0f;
    bool free = false;
    vyr::VyrAudioListener::view.cockpitRatio = [&] { return ratio; };
    vyr::VyrAudioListener::view.freeCamera = [&] { return free; };

    Run(0.1f, [] {}, false);
    EXPECT_NEAR(l->cockpitRatio, 0.5f, 0.02f) << "from 1 at 5 per second";
    Run(1.2f, [] {}, false); // and the master level faded in
    EXPECT_NEAR(l->cockpitRatio, 0.0f, 1e-6f);
    const int cockpit = m.FindGroup("Cockpit"), external = m.FindGroup("External");
    const float master = m.GroupGain(m.FindGroup("Master"));
    EXPECT_NEAR(master, 0.75f, 1e-3f) << "the stored master level, reached";
    EXPECT_LT(m.GroupGain(cockpit), 1e-3f);
    EXPECT_NEAR(m.GroupGain(external) / master, 1.0f, 1e-3f);
    EXPECT_FALSE(a->avm->use3dSound) << "the player's own, seen from his seat or the chase view: in the head";
    EXPECT_TRUE(a->avm->localActive);

    ratio = 0.8f; // first person, his seat's share
    Run(0.1f, [] {}, false);
    EXPECT_NEAR(l->cockpitRatio, 0.5f, 0.02f) << "5 per second";
    Run(0.2f, [] {}, false);
    EXPECT_NEAR(l->cockpitRatio, 0.8f, 1e-5f);
    EXPECT_NEAR(m.GroupGain(cockpit) / master, 0.5f * 0.8f, 0.01f) << "the player's level × the blend";
    float stored = 0.0f;
    ASSERT_TRUE(m.GetFloat("CockpitVolume", stored));
    EXPECT_NEAR(stored, engine::AudioMixer::GainToDb(0.5f), 1e-4f) << "the blend never writes the player's level";

    free = true;
    ratio = 0.0f;
    Run(0.1f, [] {}, false);
    EXPECT_TRUE(a->avm->use3dSound) << "the free camera hears it placed";
    EXPECT_FALSE(a->avm->localHolder->Object().ActiveSelf());
    for (const vyr::VyrAudio* s : a->avm->Audios()) EXPECT_EQ(s->source->spatialBlend, 1.0f);

    scene.GetTime().timeScale = 0.25f;
    Run(0.1f, [] {}, false);
    float pitch = 0.0f;
    m.GetFloat("Pitch", pitch);
    EXPECT_FLOAT_EQ(pitch, 0.25f);
}

TEST_F(SoundRules, IdenticalEnginesShareAGroupAndAnotherTypeGetsItsOwn)
{
    ASSERT_TRUE(opened);
    vyr::VyrAircraft* a = Spawn("p51d", {0.0f, 2000.0f, 0.0f}, 0.0f, true);
    ASSERT_TRUE(a);
    Run(0.1f, [] {}, false);
    // Two more engines beside the shipped one: one of its type, one of another.
    engine::SceneObject* spare = scene.CreateObject("Spare Engines");
    spare->SetActive(false);
    auto* twin = spare->AddComponent<vyr::PistonEngine>();
    twin->preset = a->engines.front()->preset;
    auto* other = spare->AddComponent<vyr::PistonEngine>();
    engine::ErrorReport report;
    other->preset = vyr::EngineLibrary::GetEngine("engines/db601a", report);
    ASSERT_TRUE(other->preset) << report.ToString();

    struct Case {
        std::vector<vyr::Engine*> engines;
        size_t groups;
    } cases[] = {{{a->engines.front(), twin}, 1}, {{a->engines.front(), twin, other}, 2}};
    const auto shipped = a->engines;
    for (const Case& c : cases) {
        a->engines = c.engines;
        auto* sounds = a->avm->Object().AddComponent<vyr::EnginesAudio>();
        sounds->aircraft = a;
        sounds->avm = a->avm;
        Run(0.05f, [] {}, false);
        EXPECT_EQ(sounds->groups.size(), c.groups);
        a->avm->Object().GetScene().DestroyImmediate(sounds);
    }
    a->engines = shipped;
}

TEST_F(SoundRules, AnEngineCatchingAndStoppingPlaysItsClipsAtMostOncePerInterval)
{
    ASSERT_TRUE(opened);
    vyr::VyrAircraft* a = Spawn("p51d", {0.0f, 2000.0f, 0.0f}, 0.0f, true);
    ASSERT_TRUE(a);
    Ears({0.0f, 2000.0f, 20.0f});
    Run(0.2f, [] {}, false);
    vyr::VyrAircraft::SetEngines(*a, false, true);
    Run(0.1f, [] {}, false);
    EXPECT_EQ(audio.ActiveOneShots(), 1) << "the shut-down clip";
    Run(3.0f, [] {}, false);
    EXPECT_EQ(audio.ActiveOneShots(), 0);
    vyr::VyrAircraft::SetEngines(*a, true, false);
    Run(0.5f, [] {}, false);
    EXPECT_FALSE(a->engines.front()->Working());
    EXPECT_EQ(audio.ActiveOneShots(), 1) << "the starter and the catch";
    Run(6.0f, [] {}, false);
    EXPECT_TRUE(a->engines.front()->Working()) << "it caught";
}

TEST_F(SoundRules, ASirenSoundsWithSpeedAndEndsForGoodWithItsLastRotor)
{
    ASSERT_TRUE(opened);
    // The shipped Ju 87 with its own sirens, driven by the rotors on its gear legs.
    vyr::VyrAircraft* a = Spawn("ju87b2", {0.0f, 3000.0f, 0.0f}, 0.0f, true);
    ASSERT_TRUE(a);
    auto* siren = a->Object().GetComponent<vyr::Siren>();
    ASSERT_NE(siren, nullptr);
    ASSERT_EQ(siren->spinners.size(), 2u);
    engine::SceneObject* rotor = siren->spinners[0];
    engine::SceneObject* other = siren->spinners[1];
    ASSERT_TRUE(rotor && other);
    EXPECT_FLOAT_EQ(siren->Fraction(siren->minSpeed), 0.0f);
    EXPECT_FLOAT_EQ(siren->Fraction(1.5f * siren->minSpeed), 1.0f) << "full volume and pitch";
    EXPECT_FLOAT_EQ(siren->Fraction(std::nanf("")), 0.0f);

    Run(0.1f, [] {}, false);
    ASSERT_TRUE(siren->siren);
    EXPECT_FLOAT_EQ(siren->siren->source->volume, 0.0f) << "standing still";
    // Diving fast: at 1.5 × minSpeed IAS and more, full volume at full pitch.
    a->rb->SetKinematic(false);
    a->rb->SetUseGravity(false);
    a->rb->SetVelocity({0.0f, -250.0f, 0.0f});
    a->data->ResetVelocityHistory();
    const engine::Quaternion before = rotor->GetTransform().Rotation();
    Run(0.2f, [&] { a->rb->SetVelocity({0.0f, -250.0f, 0.0f}); }, false);
    ASSERT_GE(a->data->ias.Get(), 1.5f * siren->minSpeed);
    EXPECT_FLOAT_EQ(siren->siren->source->volume, siren->maxVolume);
    EXPECT_FLOAT_EQ(siren->siren->source->pitch, siren->maxPitch);
    EXPECT_NE(rotor->GetTransform().Rotation(), before) << "the rotor turns";

    // One rotor torn off: the other still sounds; both gone: it stops, and stays silent.
    rotor->GetTransform().SetParent(nullptr);
    Run(0.1f, [&] { a->rb->SetVelocity({0.0f, -250.0f, 0.0f}); }, false);
    EXPECT_FALSE(siren->ended);
    EXPECT_TRUE(siren->siren->source->IsPlaying());
    other->GetTransform().SetParent(nullptr);
    Run(0.1f, [&] { a->rb->SetVelocity({0.0f, -250.0f, 0.0f}); }, false);
    EXPECT_TRUE(siren->ended);
    EXPECT_FALSE(siren->siren->source->IsPlaying());
}

TEST_F(SoundRules, AnExplosionIsHeardAfterItsDistanceOverTheSpeedOfSoundAndWaitsWhilePaused)
{
    ASSERT_TRUE(opened);
    Ears({0.0f, 1000.0f, 0.0f});
    Run(0.1f, [] {}, false);
    ASSERT_TRUE(vyr::DelayedSounds::current);
    const float distance = 686.0f; // 2 s
    EXPECT_NEAR(vyr::DelayedSounds::Delay({0.0f, 1000.0f, distance}, {0.0f, 1000.0f, 0.0f}), 2.0f, 1e-3f);
    EXPECT_EQ(vyr::DelayedSounds::Delay({std::nanf(""), 0.0f, 0.0f}, {}), 0.0f);
    vyr::SoundEvents::Explosion({0.0f, 1000.0f, distance}, 250.0f);
    EXPECT_EQ(vyr::DelayedSounds::current->PendingCount(), 1);
    Run(1.0f, [] {}, false);
    scene.GetTime().timeScale = 0.0f; // paused: the sound holds, no division by zero
    Run(5.0f, [] {}, false);
    EXPECT_EQ(vyr::DelayedSounds::current->PendingCount(), 1);
    EXPECT_EQ(audio.ActiveOneShots(), 0);
    scene.GetTime().timeScale = 1.0f;
    Run(0.9f, [] {}, false);
    EXPECT_EQ(vyr::DelayedSounds::current->PendingCount(), 1);
    Run(0.2f, [] {}, false);
    EXPECT_EQ(vyr::DelayedSounds::current->PendingCount(), 0);
    EXPECT_EQ(audio.ActiveOneShots(), 1) << "the large explosion, heard";
}

TEST_F(SoundRules, ARoundStrikingAFighterIsHeardWhereItHitOnceTheSoundArrives)
{
    ASSERT_TRUE(opened);
    vyr::VyrAircraft* target = Spawn("p51d", {0.0f, 2000.0f, 170.0f}, 0.0f, true);
    ASSERT_TRUE(target);
    Ears({0.0f, 2000.0f, 0.0f});
    Run(0.2f, [] {}, false);
    engine::ErrorReport report;
    const auto ammo = vyr::WeaponsLibrary::GetAmmunition("ammunition/50_browning", report);
    ASSERT_TRUE(ammo) << report.ToString();
    vyr::ProjectilePool& pool = vyr::ProjectilePool::Of(scene);
    pool.Retain(ammo);
    const engine::Vector3 from{0.0f, 2000.5f, 20.0f}, at = target->GetTransform().Position();
    pool.Launch(*ammo, 0, from, engine::Vector3(0.0f), engine::Normalized(at - from) * 850.0f, 0.0f, nullptr, 0.0f);
    int waiting = 0, heard = 0;
    Run(1.0f, [&] {
        waiting = std::max(waiting, vyr::DelayedSounds::current->PendingCount());
        heard = std::max(heard, audio.ActiveOneShots());
    }, false);
    ASSERT_GT(pool.GetStats().aircraftHits, 0);
    EXPECT_GE(waiting, 1) << "the hit's sound on its way (about 0.5 s from 170 m)";
    EXPECT_GE(heard, 1) << "and then heard";
}

TEST_F(SoundRules, ThePlayersStructureAndGroundSoundsAreHisOnly)
{
    EXPECT_FLOAT_EQ(vyr::MechanicalAudio::BendingTarget(4.0f, 8.0f), 0.0f);
    EXPECT_FLOAT_EQ(vyr::MechanicalAudio::BendingTarget(6.0f, 8.0f), 0.5f);
    EXPECT_FLOAT_EQ(vyr::MechanicalAudio::BendingTarget(9.0f, 8.0f), 1.0f);
    EXPECT_FLOAT_EQ(vyr::MechanicalAudio::OverSpeedVolume(0.9f * 200.0f, 200.0f), 0.5f);
    EXPECT_FLOAT_EQ(vyr::AmbientAudio::Target(0.0f), 0.1f);
    EXPECT_FLOAT_EQ(vyr::AmbientAudio::Target(25.0f), 0.05f);
    EXPECT_FLOAT_EQ(vyr::AmbientAudio::Target(80.0f), 0.0f);

    ASSERT_TRUE(opened);
    vyr::VyrAircraft* a = Spawn("p51d", {0.0f, 2000.0f, 0.0f}, 180.0f);
    vyr::VyrAircraft* b = Spawn("p51d", {100.0f, 2000.0f, 0.0f}, 180.0f);
    ASSERT_TRUE(a && b);
    vyr::VyrAircraft::player = a;
    Run(0.3f, [] {}, false);
    auto wind = [](vyr::VyrAircraft* x) { return x->avm->Object().GetComponent<vyr::MechanicalAudio>()->wind->source->volume; };
    EXPECT_GT(wind(a), 0.2f) << "180 m/s of wind";
    EXPECT_EQ(wind(b), 0.0f) << "not the player's";
}

TEST_F(SoundRules, AnOverheatingEnginePopsTheMoreOftenTheHotterItRuns)
{
    EXPECT_FLOAT_EQ(vyr::PistonEngineFX::Cooldown(1.0f, 10.0f), 0.2f);
    EXPECT_GT(vyr::PistonEngineFX::Cooldown(1.0f, 0.0f), vyr::PistonEngineFX::Cooldown(1.0f, 50.0f));
    ASSERT_TRUE(opened);
    vyr::VyrAircraft* a = Spawn("p51d", {0.0f, 2000.0f, 0.0f}, 0.0f, true);
    ASSERT_TRUE(a);
    Ears({0.0f, 2000.0f, 20.0f});
    Run(0.3f, [] {}, false);
    EXPECT_EQ(audio.ActiveOneShots(), 0) << "a cool engine does not pop";
    vyr::Engine& e = *a->engines.front();
    int most = 0;
    Run(1.0f, [&] {
        e.temperature = e.maximumTemperature + 30.0f;
        most = std::max(most, audio.ActiveOneShots());
    }, false);
    EXPECT_GE(most, 2) << "pops every 0.07 to 0.14 s at 30 degrees over";
}

TEST(NoAudioDevice, TheGameRunsSilentAndSaysSoOnce)
{
    engine::AudioSystem& audio = engine::AudioSystem::Current();
    ASSERT_FALSE(audio.HasDevice());
    // ALSOFT_DRIVERS=null gives OpenAL's silent device; with no driver at all there is none.
    setenv("ALSOFT_DRIVERS", "none-such", 1);
    engine::DebugCapture capture;
    const bool first = vyr::AudioSetup::OpenOutput(nullptr);
    const bool second = vyr::AudioSetup::OpenOutput(nullptr);
    setenv("ALSOFT_DRIVERS", "null", 1);
    if (first) {
        audio.Close();
        audio.Mixer().Clear();
        GTEST_SKIP() << "OpenAL had read its drivers before this test (run it on its own, as CTest does)";
    }
    EXPECT_FALSE(second);
    EXPECT_EQ(capture.Count(vyr::AudioSetup::kSilentMessage), 1);
    // Silent, the sound still keeps time: a scene with sounds runs as with a device.
    EXPECT_GE(audio.Mixer().FindGroup("Cockpit"), 0);
    audio.Mixer().Clear();
}

} // namespace
} // namespace vyrtest

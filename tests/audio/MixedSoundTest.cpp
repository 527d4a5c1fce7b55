// The mixed sound of shipped fighters, rendered offline and measured: the engine's
// firing frequency follows its shaft, the guns fire audibly at their rate, a muted
// mixer is silent.

#include "SoundFixture.h"

#include "audio/EnginesAudio.h"
#include "core/AVM.h"
#include "audio/GunsAudio.h"
#include "flight/Engine.h"
#include "flight/EnginePreset.h"
#include "weapons/Gun.h"
#include "weapons/GunPreset.h"

#include "engine/audio/FrequencyBins.h"

namespace vyrtest {
namespace {

class MixedSound : public SoundFixture {};

TEST_F(MixedSound, TheEnginesFundamentalIsRpmTimesCylindersOver120AtTwoRpms)
{
    ASSERT_TRUE(opened);
    vyr::VyrAircraft* a = Spawn("p51d", {0.0f, 2000.0f, 150.0f}, 0.0f, true);
    ASSERT_TRUE(a);
    Ears({0.0f, 2000.0f, 0.0f});
    ASSERT_EQ(a->engines.size(), 1u);
    vyr::Engine& engine = *a->engines.front();
    const int cylinders = engine.Preset().cylinders;
    float rpms[2] = {};
    for (float throttle : {0.0f, 1.0f}) {
        SCOPED_TRACE("throttle " + std::to_string(throttle));
        auto lever = [&] { engine.throttleInput = throttle; };
        Run(12.0f, lever, false); // the shaft settles
        float rps = 0.0f;
        const auto out = Run(1.0f, [&] {
            lever();
            rps += engine.rps / 60.0f;
        });
        const float rpm = rps * 60.0f / (2.0f * 3.14159265f);
        const float expected = rpm * float(cylinders) / 120.0f;
        const engine::FrequencyBins spectrum(out, float(kRate));
        const float peak = spectrum.PeakFrequency(30.0f, 2000.0f);
        // Pitches are rewritten only when they move by more than 0.02: up to 2 % behind.
        EXPECT_NEAR(peak, expected, 0.03f * expected) << "at " << rpm << " rpm";
        EXPECT_GT(Rms(out), 0.01f);
        rpms[throttle > 0.5f] = rpm;
    }
    EXPECT_GT(rpms[1], 3.0f * rpms[0]) << "two rpms far apart";
}

TEST_F(MixedSound, AGunIsHeardFiringAtItsRateAndAMutedMixerIsSilent)
{
    ASSERT_TRUE(opened);
    vyr::VyrAircraft* a = Spawn("p51d", {0.0f, 2000.0f, 150.0f}, 0.0f, true);
    ASSERT_TRUE(a);
    Ears({0.0f, 2000.0f, 0.0f});
    vyr::Gun* gun = a->primaries.front();
    Run(0.5f, [] {}, false);
    // The engine off, so that the gun is what is heard.
    for (vyr::Engine* e : a->engines) e->trueEngineVolume = 0.0f;
    vyr::VyrAircraft::SetEngines(*a, false, true);
    Run(2.0f, [] {}, false);
    const auto out = Run(1.5f, [&] { gun->Trigger(); });
    ASSERT_GT(gun->roundsFired, 10);
    const auto envelope = engine::Envelope(out, float(kRate), 60.0f);
    const engine::FrequencyBins spectrum(std::span<const float>(envelope).subspan(size_t(kRate / 4)), float(kRate));
    const float rate = gun->gunPreset->fireRate / 60.0f;
    EXPECT_NEAR(spectrum.PeakFrequency(4.0f, 40.0f), rate, 0.04f * rate);

    auto* guns = a->avm->Object().GetComponent<vyr::GunsAudio>();
    ASSERT_TRUE(guns && !guns->groups.empty());
    EXPECT_EQ(guns->groups.front()->sample->amount, 1) << "one gun firing: the one-gun loop";

    audio.Mixer().SetFloat("MasterVolume", engine::AudioMixer::kSilentDb);
    const auto muted = Run(0.5f, [&] { gun->Trigger(); });
    EXPECT_EQ(Rms(muted), 0.0f);
}

TEST_F(MixedSound, SixGunsTogetherPlayTheLoopMadeForTheNearestNumberAndEndWithTheirTails)
{
    ASSERT_TRUE(opened);
    vyr::VyrAircraft* a = Spawn("p51d", {0.0f, 2000.0f, 150.0f}, 0.0f, true);
    ASSERT_TRUE(a);
    Ears({0.0f, 2000.0f, 0.0f});
    Run(0.2f, [] {}, false);
    auto* guns = a->avm->Object().GetComponent<vyr::GunsAudio>();
    ASSERT_TRUE(guns);
    ASSERT_EQ(guns->groups.size(), 1u) << "six guns of one model: one group";
    vyr::GunsGroupAudio& g = *guns->groups.front();
    Run(0.5f, [&] { vyr::VyrAircraft::FirePrimaries(*a); }, false);
    ASSERT_TRUE(g.sample);
    EXPECT_EQ(g.sample->amount, 8) << "6 of 8 (0.75) matches better than 4 of 6 (0.67)";
    EXPECT_EQ(g.state, vyr::GunsGroupAudio::State::Looping);
    // Let go: the tails play, the loops fade within a few shot periods and stop.
    const float period = 60.0f / g.preset->fireRate;
    Run(3.0f * period, [] {}, false);
    EXPECT_GE(audio.ActiveOneShots(), 1) << "the tails";
    Run(0.5f, [] {}, false);
    EXPECT_EQ(g.state, vyr::GunsGroupAudio::State::Idle);
    EXPECT_FALSE(g.outSource->source->IsPlaying());
    EXPECT_FALSE(g.firing);
}

} // namespace
} // namespace vyrtest

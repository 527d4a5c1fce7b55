/*
 * Measures what the audio system really mixes, by rendering scenes into memory and examining the
 * samples. A test makes sources in a scene with one listener, Run steps the scene and renders
 * frame by frame, and the left channel is checked for level (Rms) or pitch (FrequencyBins).
 * Measurements of a steady tone skip the first samples, so that the start is left out. AudioSystem
 * is one object for the process, so the fixture opens it and closes it again around each test. The
 * final test relies on that, as it needs the system without a device.
 */
#include "LoopbackFixture.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Dsp.h"
#include "engine/audio/FrequencyBins.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;

// A tone of amplitude 0.5, so its RMS at full gain is 0.5 / √2, about 0.354; the level thresholds
// below are set against that. The sample count is cut to a whole number.
engine::ClipRef Sine(float hz, float seconds, int rate = 48000)
{
    std::vector<float> s(size_t(seconds * float(rate)));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(2.0f * engine::dsp::kPi * hz * float(i) / float(rate));
    return std::make_shared<AudioClip>("sine", rate, std::move(s));
}

class AudioSystemTest : public test::LoopbackFixture {
protected:
    engine::Scene scene;
    // The base opens the loopback device and clears the mixer first. The listener is never moved,
    // so distances are set by placing the source.
    void SetUp() override
    {
        test::LoopbackFixture::SetUp();
        scene.CreateObject("Ears")->AddComponent<engine::AudioListener>();
    }
    // The source is already playing on return; settings such as pitch or mixerGroup are changed
    // before the next Run. A null clip is allowed, for a source that plays one-shots alone.
    AudioSource* MakeSource(const engine::ClipRef& clip, bool loop = true)
    {
        auto* s = scene.CreateObject("Source")->AddComponent<AudioSource>();
        s->clip = clip;
        s->loop = loop;
        s->Play();
        return s;
    }
};

TEST_F(AudioSystemTest, PlaysAClipAtItsPitchThroughTheMixerGroup)
{
    engine::AudioMixer& m = audio.Mixer();
    const int master = m.AddGroup("Master", -1, {"MasterVolume"});
    const int music = m.AddGroup("Music", master, {"MusicVolume"});
    m.AddParameter("Pitch", 1.0f);
    AudioSource* s = MakeSource(Sine(440.0f, 1.0f));
    s->mixerGroup = music;
    s->pitch = 1.5f;
    const auto out = Run(1.0f, &scene);
    // 4800 samples are the first 0.1 s. The expected peak is 440 Hz × 1.5 = 660 Hz.
    const engine::FrequencyBins sp(std::span<const float>(out).subspan(4800), float(kRate));
    EXPECT_NEAR(sp.PeakFrequency(100.0f, 2000.0f), 660.0f, 3.0f);
    EXPECT_GT(Rms(out, 4800), 0.1f);

    // The mixer's pitch scales every source; its levels scale the group's gain.
    m.SetFloat("Pitch", 0.5f);
    // -6.0206 dB is a gain of 10^(-6.0206 / 20) = 0.5, hence the RMS ratio below. The pitch
    // becomes 440 × 1.5 × 0.5 = 330 Hz.
    m.SetFloat("MusicVolume", -6.0206f);
    const auto slow = Run(1.0f, &scene);
    const engine::FrequencyBins sl(std::span<const float>(slow).subspan(4800), float(kRate));
    EXPECT_NEAR(sl.PeakFrequency(100.0f, 2000.0f), 330.0f, 3.0f);
    EXPECT_NEAR(Rms(slow, 4800) / Rms(out, 4800), 0.5f, 0.05f);
}

TEST_F(AudioSystemTest, MutedIsSilentNotMerelyQuiet)
{
    engine::AudioMixer& m = audio.Mixer();
    const int master = m.AddGroup("Master", -1, {"MasterVolume"});
    MakeSource(Sine(300.0f, 1.0f))->mixerGroup = master;
    // As a plain gain, -80 dB would be 0.0001 and leave a small nonzero RMS. The exact comparison
    // with 0 therefore requires that this level already counts as silence.
    for (float db : {-80.0f, -200.0f}) {
        m.SetFloat("MasterVolume", db);
        const auto out = Run(0.5f, &scene);
        EXPECT_EQ(Rms(out, 2400), 0.0f) << db << " dB";
        EXPECT_EQ(audio.ActiveVoices(), 0) << "a silent source holds no voice";
    }
    EXPECT_FALSE(m.SetFloat("MasterVolume", std::nanf(""))) << "a NaN level is refused";
    EXPECT_FALSE(m.SetFloat("NoSuchLevel", 0.0f));
}

TEST_F(AudioSystemTest, ASilentLoopKeepsItsPlaceInTheClip)
{
    AudioSource* s = MakeSource(Sine(200.0f, 2.0f));
    s->volume = 0.0f;
    Run(0.5f, &scene);
    // Playback time runs on while nothing is heard, so turning the volume up resumes at 0.5 s and
    // not at the start. The clip lasts 2 s, so the loop does not wrap within this test.
    EXPECT_NEAR(s->Time(), 0.5f, 0.02f);
    s->volume = 1.0f;
    Run(0.5f, &scene);
    EXPECT_NEAR(s->Time(), 1.0f, 0.03f);
    EXPECT_EQ(audio.ActiveVoices(), 1);
}

TEST_F(AudioSystemTest, ALongClipStreamsWithoutGapsAndEnds)
{
    // Longer than the streaming threshold: played through queued pieces.
    const float length = AudioSystem::kStreamSeconds + 1.0f;
    AudioSource* s = MakeSource(Sine(500.0f, length), false);
    const auto out = Run(length + 0.5f, &scene);
    // No gap: every 10 ms window inside the clip carries the tone.
    const size_t w = kRate / 100;
    float quietest = 1.0f;
    for (size_t i = 2400; i + w < size_t(length * kRate) - 2400; i += w) {
        double e = 0.0;
        for (size_t k = i; k < i + w; ++k) e += double(out[k]) * out[k];
        quietest = std::min(quietest, float(std::sqrt(e / double(w))));
    }
    EXPECT_GT(quietest, 0.2f);
    EXPECT_FALSE(s->IsPlaying());
    // The run lasts 0.5 s longer than the clip, so its last 0.1 s must be empty.
    EXPECT_EQ(Rms(std::vector<float>(out.end() - 4800, out.end())), 0.0f);
}

TEST_F(AudioSystemTest, DistanceRollOffAndDoppler)
{
    AudioSource* s = MakeSource(Sine(1000.0f, 1.0f));
    s->spatialBlend = 1.0f;
    // With these distances the gain is 10 / 10 = 1 at the first position and 10 / 40 = 0.25 at the
    // second.
    s->minDistance = 10.0f;
    s->maxDistance = 1000.0f;
    s->GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    const float near = Rms(Run(0.5f, &scene), 4800);
    s->GetTransform().SetPosition({0.0f, 0.0f, 40.0f});
    const float far = Rms(Run(0.5f, &scene), 4800);
    EXPECT_NEAR(far / near, 0.25f, 0.03f) << "gain = minDistance / distance";

    // Coming on at 100 m/s: f (c) / (c − v).
    std::vector<float> out;
    // Each frame of 1/60 s moves the source 100/60 m nearer, which makes 100 m/s. The first six
    // frames are dropped because the source has just jumped from 40 m to 500 m.
    for (int i = 0; i < 30; ++i) {
        s->GetTransform().SetPosition({0.0f, 0.0f, 500.0f - 100.0f * float(i) / 60.0f});
        auto part = Run(1.0f / 60.0f, &scene);
        if (i >= 6) out.insert(out.end(), part.begin(), part.end());
    }
    const engine::FrequencyBins sp(out, float(kRate));
    // 1000 × 343 / (343 − 100) is about 1412 Hz.
    EXPECT_NEAR(sp.PeakFrequency(500.0f, 3000.0f), 1000.0f * 343.0f / 243.0f, 15.0f);

    // Speeds are held below 0.95 c; Doppler level 0 is none.
    EXPECT_NEAR(AudioSystem::DopplerPitch({0, 0, 10}, {0, 0, -5000}, {0, 0, 0}, {}, 1.0f), 20.0f, 1e-3f);
    EXPECT_FLOAT_EQ(AudioSystem::DopplerPitch({0, 0, 10}, {0, 0, -100}, {0, 0, 0}, {}, 0.0f), 1.0f);
}

TEST_F(AudioSystemTest, OneShotsOverlapAndOutliveTheirSource)
{
    AudioSource* s = MakeSource(nullptr);
    const auto click = Sine(800.0f, 0.3f);
    s->PlayOneShot(click);
    s->PlayOneShot(click, 0.5f);
    Run(0.1f, &scene);
    EXPECT_EQ(audio.ActiveOneShots(), 2);
    scene.Destroy(&s->Object());
    // The clicks last 0.3 s and have played for 0.1 s, so they must still sound with their source
    // gone. The 0.3 s run after this takes them past their end.
    const auto out = Run(0.1f, &scene);
    EXPECT_GT(Rms(out), 0.1f);
    Run(0.3f, &scene);
    EXPECT_EQ(audio.ActiveOneShots(), 0);
    EXPECT_EQ(audio.ActiveVoices(), 0);
}

TEST_F(AudioSystemTest, MixingAFrameAllocatesNothing)
{
    const auto tone = Sine(300.0f, 1.0f);
    const auto longTone = Sine(200.0f, AudioSystem::kStreamSeconds + 2.0f);
    std::vector<AudioSource*> sources;
    // A mix of streamed and short clips, flat and spatial, silent and audible, so that the
    // different paths are all in use.
    for (int i = 0; i < 24; ++i) {
        AudioSource* s = MakeSource(i % 6 == 0 ? longTone : tone);
        s->spatialBlend = float(i % 2);
        s->volume = i % 3 == 0 ? 0.0f : 0.5f;
        s->GetTransform().SetPosition({float(i), 0.0f, 10.0f});
        sources.push_back(s);
    }
    Run(0.5f, &scene); // voices bound, buffers made
    // 800 stereo frames are 1/60 s at 48 kHz. The block is made before the counter starts, so it
    // is not counted.
    std::vector<float> block(2 * 800);
    engine::test::AllocationCounter counter;
    for (int f = 0; f < 120; ++f) {
        for (size_t i = 0; i < sources.size(); ++i) {
            // Each source is silent for 20 frames and then audible for 20, shifted by its index,
            // so voices are taken and released throughout. The one-shot line fires once per source
            // in every 30 frames.
            sources[i]->volume = (f + int(i)) % 40 < 20 ? 0.0f : 0.5f; // voices come and go
            if (f % 30 == int(i)) sources[i]->PlayOneShot(tone, 0.3f);
        }
        scene.Frame(1.0f / 60.0f);
        audio.Render(block.data(), 800);
    }
    EXPECT_EQ(counter.Count(), 0);
}

// Does not use the fixture, so no device is opened. Updates alone must move the clip on: 20 frames
// reach 0.333 s, and 40 reach 0.667 s, past its 0.5 s end.
TEST(NullAudioDevice, KeepsTimeAndEndsClipsWithNoDevice)
{
    AudioSystem& audio = AudioSystem::Current();
    ASSERT_FALSE(audio.HasDevice());
    engine::Scene scene;
    auto* s = scene.CreateObject("S")->AddComponent<AudioSource>();
    s->clip = Sine(100.0f, 0.5f);
    s->Play();
    for (int i = 0; i < 20; ++i) audio.Update(1.0f / 60.0f);
    EXPECT_NEAR(s->Time(), 20.0f / 60.0f, 1e-3f);
    for (int i = 0; i < 20; ++i) audio.Update(1.0f / 60.0f);
    EXPECT_FALSE(s->IsPlaying());
    // The first sample starts nonzero, so the check below shows that Render writes silence and
    // does not leave the buffer as it was.
    float buffer[64] = {1.0f};
    audio.Render(buffer, 32);
    EXPECT_EQ(buffer[0], 0.0f);
}

} // namespace

/*
 * Renders the loops and tails for a number of guns of one model. ReportOf turns the calibre into
 * frequencies and durations, Shot writes one round into an outside and an inside buffer at the
 * same time, and Render places the rounds of all guns over whole shot periods before filtering and
 * normalising.
 */
#include "audio/GunSynth.h"

#include "audio/SynthBuffer.h"

#include <algorithm>
#include <cmath>

namespace vyr {

using engine::dsp::Noise;

namespace {

struct Report {
    float crackHz, crackTau, blastHz, blastTau, thumpWidth;
};

Report ReportOf(float caliber)
{
    // Scaled so that 7.62 mm gives k = 1. At 20 mm k is 2.62, which lowers the crack from 1800 to
    // about 1010 Hz and the blast from 160 to about 99 Hz.
    const float k = std::clamp(caliber, 4.0f, 40.0f) / 7.62f;
    return {1800.0f * std::pow(k, -0.6f), 0.006f * std::pow(k, 0.8f), 160.0f * std::pow(k, -0.5f),
            0.02f * std::pow(k, 0.5f), 0.004f * std::sqrt(k)};
}

void Shot(SynthBuffer& out, SynthBuffer& in, float t, float period, const Report& r, Noise& noise)
{
    const float a = 1.0f + 0.08f * noise.Next();
    out.AddThump(t, r.thumpWidth, 0.6f * a);
    out.AddBurst(t, r.crackHz * (1.0f + 0.05f * noise.Next()), 0.9f, r.crackTau, 5.0f * a, noise);
    out.AddBurst(t, r.blastHz, 1.0f, r.blastTau, 3.0f * a, noise);
    // Inside: the report through the airframe, the bolt slamming forward and running back.
    in.AddThump(t, r.thumpWidth * 2.0f, 0.5f * a);
    in.AddBurst(t, r.blastHz, 1.0f, r.blastTau, 2.0f * a, noise);
    in.AddBurst(t, 3500.0f, 3.0f, 0.0015f, 3.0f * a, noise);
    in.AddBurst(t + 0.45f * period, 2800.0f, 3.0f, 0.0012f, 2.0f * a, noise);
}

} // namespace

GunAudioSample GunSynth::Render(const GunSoundInput& input, int amount, const std::string& name)
{
    Noise noise(input.seed * 104729u + uint64_t(amount));
    const float period = Period(input.fireRate);
    const Report r = ReportOf(input.caliber);
    // At 600 rounds per minute this is 12 periods, 1.2 s; slow guns get at least 8, so the loop
    // grows longer instead.
    const int periods = std::max(8, int(std::lround(1.2f / period)));
    SynthBuffer out(float(periods) * period, true), in(float(periods) * period, true);
    amount = std::max(1, amount);
    for (int g = 0; g < amount; ++g) {
        // Spreads the guns evenly over a period, each with a random delay of up to 30% of the gap:
        // gun 2 of 4 starts between 0.5 and 0.575 of a period.
        const float phase = (float(g) + 0.3f * noise.random.Value()) / float(amount);
        for (int i = 0; i < periods; ++i) {
            const float jitter = 0.02f * noise.Next();
            Shot(out, in, (float(i) + phase + jitter) * period, period, r, noise);
        }
    }
    in.LowPass(2500.0f);
    out.HighPass(30.0f);
    out.Normalize();
    in.Normalize();

    // Tails: the last shot and its echo off the airframe and the ground.
    SynthBuffer endOut(0.9f, false), endIn(0.5f, false);
    Shot(endOut, endIn, 0.002f, period, r, noise);
    engine::dsp::Decay echo;
    echo.SetTime(0.18f, endOut.Rate());
    echo.Trigger(0.25f);
    // The echo is decaying noise laid over the outside tail only, starting 10 ms in, after the
    // shot's onset.
    for (int i = int(0.01f * endOut.Rate()); i < endOut.Size(); ++i) endOut.samples[size_t(i)] += noise.Next() * echo.Next();
    endOut.LowPass(3000.0f);
    endIn.LowPass(2500.0f);
    for (SynthBuffer* b : {&endOut, &endIn}) {
        b->FadeEnds(0.002f);
        b->Normalize();
    }
    const std::string n = name + " x" + std::to_string(amount);
    return {out.ToClip(n + " out"), in.ToClip(n + " in"), endOut.ToClip(n + " end out"), endIn.ToClip(n + " end in"),
            amount};
}

} // namespace vyr

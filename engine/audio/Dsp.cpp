/*
 * Turns cutoffs and times into per-sample coefficients at set-up, so that stepping a filter or
 * envelope costs only a few multiplications. The Biquad factories share Prepare and Normalized and
 * return a filter with empty history. Sample rates must be positive.
 */
#include "engine/audio/Dsp.h"

#include <algorithm>
#include <cmath>

namespace engine::dsp {

void OnePole::SetCutoff(float hz, float sampleRate)
{
    // 1000 Hz at 48000 Hz gives a ≈ 0.123. The state y is untouched, so the cutoff may change
    // mid-sound.
    a = std::clamp(1.0f - std::exp(-2.0f * kPi * hz / sampleRate), 0.0f, 1.0f);
}

namespace {

struct Rbj {
    float cw, alpha;
};

Rbj Prepare(float hz, float q, float sampleRate)
{
    // Staying below half the sample rate keeps sin w, and so alpha, above zero.
    const float w = 2.0f * kPi * std::clamp(hz, 1.0f, 0.49f * sampleRate) / sampleRate;
    return {std::cos(w), std::sin(w) / (2.0f * std::max(q, 0.05f))};
}

// Dividing by a0 spares Process that term; a0 is 1 + alpha, never zero.
Biquad Normalized(float b0, float b1, float b2, float a0, float a1, float a2)
{
    Biquad f;
    f.b0 = b0 / a0;
    f.b1 = b1 / a0;
    f.b2 = b2 / a0;
    f.a1 = a1 / a0;
    f.a2 = a2 / a0;
    return f;
}

} // namespace

Biquad Biquad::BandPass(float hz, float q, float sampleRate)
{
    const Rbj r = Prepare(hz, q, sampleRate);
    return Normalized(r.alpha, 0.0f, -r.alpha, 1.0f + r.alpha, -2.0f * r.cw, 1.0f - r.alpha);
}

Biquad Biquad::LowPass(float hz, float q, float sampleRate)
{
    const Rbj r = Prepare(hz, q, sampleRate);
    const float b = (1.0f - r.cw) * 0.5f;
    return Normalized(b, 2.0f * b, b, 1.0f + r.alpha, -2.0f * r.cw, 1.0f - r.alpha);
}

Biquad Biquad::HighPass(float hz, float q, float sampleRate)
{
    const Rbj r = Prepare(hz, q, sampleRate);
    const float b = (1.0f + r.cw) * 0.5f;
    return Normalized(b, -2.0f * b, b, 1.0f + r.alpha, -2.0f * r.cw, 1.0f - r.alpha);
}

float Biquad::Process(float x)
{
    const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

// A tau of 0 or less gives k = 0: silence from the next step.
void Decay::SetTime(float tau, float sampleRate) { k = tau > 0.0f ? std::exp(-1.0f / (tau * sampleRate)) : 0.0f; }

float RaisedCosine(float phase, float width)
{
    if (!(width > 0.0f) || phase < 0.0f || phase >= width) return 0.0f;
    // Peaks mid-width: phase 0.25 with width 0.5 gives 1.
    return 0.5f * (1.0f - std::cos(2.0f * kPi * phase / width));
}

} // namespace engine::dsp

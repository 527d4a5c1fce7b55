#pragma once
// Small signal-processing pieces that sound generators are built from: filters,
// envelopes and noise. Each is a plain value type stepped one sample at a time;
// none allocates. Frequencies in Hz, at the sample rate given at set-up.

#include "engine/scene/Random.h"

namespace engine::dsp {

inline constexpr float kPi = 3.14159265358979f;

/// One-pole low-pass (a leaky integrator): y += a (x − y).
struct OnePole {
    float a = 1.0f;
    float y = 0.0f;
    void SetCutoff(float hz, float sampleRate);
    float Low(float x) { return y += a * (x - y); }
    float High(float x) { return x - Low(x); }
};

/// Second-order section (direct form I), coefficients after the well-known audio
/// equalizer cookbook formulas.
struct Biquad {
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
    /// Band-pass with unit gain at its centre; q the quality (centre / bandwidth).
    static Biquad BandPass(float hz, float q, float sampleRate);
    static Biquad LowPass(float hz, float q, float sampleRate);
    static Biquad HighPass(float hz, float q, float sampleRate);
    float Process(float x);
};

/// An exponential decay: value falls by 1/e every `tau` seconds; Trigger restarts it.
struct Decay {
    float k = 0.0f;
    float value = 0.0f;
    void SetTime(float tau, float sampleRate);
    void Trigger(float level) { value = level; }
    float Next() { return value *= k; }
};

/// White noise, −1…1, from a generator of its own seeded by the caller, so that a
/// generated sound is the same every time and draws nothing from the simulation's.
struct Noise {
    Random random;
    explicit Noise(uint64_t seed) : random(seed) {}
    float Next() { return random.Range(-1.0f, 1.0f); }
};

/// Raised-cosine pulse of `width` (0…1 of its own phase): 0.5 (1 − cos 2π p / width)
/// inside the width, 0 outside.
float RaisedCosine(float phase, float width);

} // namespace engine::dsp

#pragma once
// SynthBuffer: the scratch a sound generator writes into before it becomes a clip.
// A looped buffer wraps: what is added past its end lands at its start, so that a
// burst that straddles the seam plays on unbroken when the clip loops. The helpers
// run a filter over the loop twice (the first pass only settles the filter), which
// leaves no step at the seam either.

#include "engine/audio/AudioClip.h"
#include "engine/audio/Dsp.h"

#include <string>
#include <vector>

namespace vyr {

class SynthBuffer {
public:
    static constexpr int kSampleRate = 44100;

    SynthBuffer(float seconds, bool looped);

    int Size() const { return int(samples.size()); }
    float Rate() const { return float(kSampleRate); }
    bool Looped() const { return looped_; }

    /// Adds v at sample i (wrapped when looped, dropped past the end otherwise).
    void Add(long i, float v);
    /// Adds a decaying burst at time t (s): noise through a band-pass at `hz` (quality q),
    /// amplitude `level`, falling by 1/e every `tau` s, for 7 tau.
    void AddBurst(float t, float hz, float q, float tau, float level, engine::dsp::Noise& noise);
    /// Adds a raised-cosine thump of `width` s at time t.
    void AddThump(float t, float width, float level);
    /// Adds a sine of `hz` for the whole buffer; looped buffers round hz to whole cycles.
    void AddTone(float hz, float level, float phase = 0.0f);

    void LowPass(float hz);
    void HighPass(float hz);
    /// Scales to a peak of `peak`.
    void Normalize(float peak = 0.8f);
    /// Scales to an RMS level of `rms`, or less when the peak would pass `maxPeak`.
    void NormalizeRms(float rms, float maxPeak = 0.95f);
    /// Fades the first and last `seconds` (one-shot clips start and end at zero).
    void FadeEnds(float seconds);

    engine::ClipRef ToClip(std::string name) const;

    std::vector<float> samples;

private:
    bool looped_;
};

} // namespace vyr

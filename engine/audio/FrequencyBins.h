#pragma once
// FrequencyBins: the magnitude spectrum of a block of samples (Hann window, radix-2
// FFT, the block zero-padded to a power of two), with the look-ups that checks of
// generated and mixed sound need: the strongest frequency in a band and the energy
// in a band.

#include <span>
#include <vector>

namespace engine {

class FrequencyBins {
public:
    /// `samples` at `sampleRate` Hz.
    FrequencyBins(std::span<const float> samples, float sampleRate);

    float BinWidth() const { return binWidth_; } ///< Hz
    const std::vector<float>& Magnitudes() const { return magnitudes_; }

    /// Hz: the strongest bin between lo and hi, refined by a parabola through its neighbours.
    float PeakFrequency(float lo, float hi) const;
    /// Sum of squared magnitudes of the bins between lo and hi.
    float BandEnergy(float lo, float hi) const;

private:
    std::vector<float> magnitudes_;
    float binWidth_ = 1.0f;
};

/// The amplitude envelope of a signal: |x| smoothed by a one-pole low-pass at `cutoff` Hz.
std::vector<float> Envelope(std::span<const float> samples, float sampleRate, float cutoff);

} // namespace engine

/*
 * Measures sounds by their spectrum and loudness. The constructor windows the samples, pads them
 * to a power of two and keeps one magnitude per bin; the queries then turn Hz into bin numbers
 * through binWidth_. Envelope works apart from this, smoothing the rectified signal from a start
 * at 0.
 */
#include "engine/audio/FrequencyBins.h"

#include "engine/audio/Dsp.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace engine {

namespace {

// In-place radix-2 transform, unscaled; the length must be a power of two. Bit-reversed reordering
// first lets the butterflies work on neighbouring blocks.
void Fft(std::vector<std::complex<float>>& a)
{
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const float angle = -2.0f * dsp::kPi / float(len);
        const std::complex<float> wl(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            std::complex<float> w(1.0f);
            for (size_t k = 0; k < len / 2; ++k) {
                const std::complex<float> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= wl;
            }
        }
    }
}

} // namespace

FrequencyBins::FrequencyBins(std::span<const float> samples, float sampleRate)
{
    size_t n = 1;
    while (n < samples.size()) n <<= 1;
    std::vector<std::complex<float>> a(n);
    // The window spans the real samples, not the padding; the minimum of 2 avoids division by
    // zero.
    const float m = float(std::max<size_t>(samples.size(), 2) - 1);
    for (size_t i = 0; i < samples.size(); ++i)
        a[i] = samples[i] * 0.5f * (1.0f - std::cos(2.0f * dsp::kPi * float(i) / m));
    Fft(a);
    // For real input the upper half mirrors the lower. 1000 samples at 48000 Hz pad to 1024,
    // giving bins of 46.875 Hz.
    magnitudes_.resize(n / 2);
    for (size_t i = 0; i < n / 2; ++i) magnitudes_[i] = std::abs(a[i]);
    binWidth_ = sampleRate / float(n);
}

float FrequencyBins::PeakFrequency(float lo, float hi) const
{
    // Rounds up and skips bin 0, the constant offset. A range holding fewer than two bins returns
    // 0.
    const size_t a = size_t(std::max(1.0f, std::ceil(lo / binWidth_)));
    const size_t b = std::min(magnitudes_.size() - 1, size_t(hi / binWidth_));
    if (a >= b) return 0.0f;
    size_t best = a;
    for (size_t i = a; i <= b; ++i)
        if (magnitudes_[i] > magnitudes_[best]) best = i;
    float shift = 0.0f;
    if (best > 0 && best + 1 < magnitudes_.size()) {
        const float l = magnitudes_[best - 1], c = magnitudes_[best], r = magnitudes_[best + 1];
        const float d = l - 2.0f * c + r;
        // Vertex of the parabola through three bins: 1, 2, 1.5 gives a shift of about 0.17.
        if (d < 0.0f) shift = 0.5f * (l - r) / d;
    }
    return (float(best) + shift) * binWidth_;
}

float FrequencyBins::BandEnergy(float lo, float hi) const
{
    float e = 0.0f;
    const size_t a = size_t(std::max(0.0f, lo / binWidth_));
    // Both edge bins count: 100 to 200 Hz at 46.875 Hz per bin sums bins 2 to 4.
    const size_t b = std::min(magnitudes_.size(), size_t(hi / binWidth_) + 1);
    for (size_t i = a; i < b; ++i) e += magnitudes_[i] * magnitudes_[i];
    return e;
}

std::vector<float> Envelope(std::span<const float> samples, float sampleRate, float cutoff)
{
    dsp::OnePole lp;
    lp.SetCutoff(cutoff, sampleRate);
    std::vector<float> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) out[i] = lp.Low(std::fabs(samples[i]));
    return out;
}

} // namespace engine

#include "audio/SynthBuffer.h"

#include <algorithm>
#include <cmath>

namespace vyr {

using engine::dsp::kPi;

SynthBuffer::SynthBuffer(float seconds, bool looped)
    : samples(size_t(std::max(1.0f, std::round(seconds * float(kSampleRate)))), 0.0f), looped_(looped)
{
}

void SynthBuffer::Add(long i, float v)
{
    const long n = long(samples.size());
    if (looped_) i = ((i % n) + n) % n;
    else if (i < 0 || i >= n) return;
    samples[size_t(i)] += v;
}

void SynthBuffer::AddBurst(float t, float hz, float q, float tau, float level, engine::dsp::Noise& noise)
{
    engine::dsp::Biquad band = engine::dsp::Biquad::BandPass(hz, q, Rate());
    engine::dsp::Decay env;
    env.SetTime(tau, Rate());
    env.Trigger(level);
    const long start = long(std::lround(t * Rate()));
    const long length = long(7.0f * tau * Rate()) + 1;
    for (long i = 0; i < length; ++i) Add(start + i, band.Process(noise.Next()) * env.Next());
}

void SynthBuffer::AddThump(float t, float width, float level)
{
    const long start = long(std::lround(t * Rate()));
    const long length = long(width * Rate()) + 1;
    for (long i = 0; i < length; ++i)
        Add(start + i, level * engine::dsp::RaisedCosine(float(i) / Rate(), width));
}

void SynthBuffer::AddTone(float hz, float level, float phase)
{
    const float seconds = float(Size()) / Rate();
    if (looped_) hz = std::max(1.0f, std::round(hz * seconds)) / seconds;
    const float w = 2.0f * kPi * hz / Rate();
    for (size_t i = 0; i < samples.size(); ++i) samples[i] += level * std::sin(w * float(i) + phase);
}

void SynthBuffer::LowPass(float hz)
{
    engine::dsp::OnePole f;
    f.SetCutoff(hz, Rate());
    if (looped_)
        for (float s : samples) f.Low(s);
    for (float& s : samples) s = f.Low(s);
}

void SynthBuffer::HighPass(float hz)
{
    engine::dsp::OnePole f;
    f.SetCutoff(hz, Rate());
    if (looped_)
        for (float s : samples) f.Low(s);
    for (float& s : samples) s = s - f.Low(s);
}

void SynthBuffer::Normalize(float peak)
{
    float m = 0.0f;
    for (float s : samples) m = std::max(m, std::fabs(s));
    if (m > 0.0f)
        for (float& s : samples) s *= peak / m;
}

void SynthBuffer::NormalizeRms(float rms, float maxPeak)
{
    double sum = 0.0;
    float m = 0.0f;
    for (float s : samples) {
        sum += double(s) * s;
        m = std::max(m, std::fabs(s));
    }
    if (sum <= 0.0) return;
    float k = rms / float(std::sqrt(sum / double(samples.size())));
    if (m * k > maxPeak) k = maxPeak / m;
    for (float& s : samples) s *= k;
}

void SynthBuffer::FadeEnds(float seconds)
{
    const size_t n = std::min(samples.size() / 2, size_t(seconds * Rate()));
    for (size_t i = 0; i < n; ++i) {
        const float g = float(i) / float(n);
        samples[i] *= g;
        samples[samples.size() - 1 - i] *= g;
    }
}

engine::ClipRef SynthBuffer::ToClip(std::string name) const
{
    return std::make_shared<engine::AudioClip>(std::move(name), kSampleRate, samples);
}

} // namespace vyr

#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name_, int sampleRate_, std::vector<float> samples_)
    : name(std::move(name_)), sampleRate(sampleRate_), samples(std::move(samples_))
{
    // A NaN or an overshoot from a generator must not reach the device as a click.
    for (float& s : samples) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
}

} // namespace engine

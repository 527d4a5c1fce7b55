#pragma once
// AudioClip: a mono sound held in memory as float samples (−1…1) at its own sample
// rate. Clips are immutable once made and shared between sources; a clip longer than
// AudioSystem::kStreamSeconds is streamed to the device in pieces instead of being
// uploaded whole.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    std::string name;
    int sampleRate = 44100;     ///< Hz
    std::vector<float> samples; ///< mono, −1…1

    AudioClip() = default;
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

    /// s
    float Length() const { return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0.0f; }
    int Frames() const { return int(samples.size()); }
};

using ClipRef = std::shared_ptr<const AudioClip>;

} // namespace engine

/*
 * Evaluates a tree of gain groups over a flat list of parameters. Adding an entry or changing a
 * value only marks the cached gains dirty, and the next GroupGain call rebuilds them all in one
 * pass. Groups refer to parents and parameters by index, so indices stay valid until Clear.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

namespace engine {

int AudioMixer::AddParameter(std::string name, float defaultValue)
{
    if (int i = FindParameter(name); i >= 0) return i;
    params_.push_back({std::move(name), defaultValue});
    if (params_.back().name == kPitch) pitch_ = int(params_.size()) - 1;
    dirty_ = true;
    return int(params_.size()) - 1;
}

int AudioMixer::AddGroup(std::string name, int parent, const std::vector<std::string>& levels)
{
    // A parent index not yet in use makes the group a root, which keeps parents ahead of children.
    Group g{std::move(name), parent < int(groups_.size()) ? parent : -1, {}};
    for (const std::string& l : levels) g.levels.push_back(AddParameter(l, 0.0f));
    groups_.push_back(std::move(g));
    dirty_ = true;
    return int(groups_.size()) - 1;
}

int AudioMixer::FindParameter(std::string_view name) const
{
    for (size_t i = 0; i < params_.size(); ++i)
        if (params_[i].name == name) return int(i);
    return -1;
}

int AudioMixer::FindGroup(std::string_view name) const
{
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == name) return int(i);
    return -1;
}

bool AudioMixer::SetFloat(std::string_view name, float value) { return SetFloat(FindParameter(name), value); }

bool AudioMixer::SetFloat(int parameter, float value)
{
    if (parameter < 0 || parameter >= int(params_.size()) || !std::isfinite(value)) return false;
    // Writing an unchanged value each frame leaves the cache intact.
    if (params_[size_t(parameter)].value != value) {
        params_[size_t(parameter)].value = value;
        dirty_ = true;
    }
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const
{
    const int i = FindParameter(name);
    if (i < 0) return false;
    value = params_[size_t(i)].value;
    return true;
}

float AudioMixer::DbToGain(float db) { return db <= kSilentDb ? 0.0f : std::pow(10.0f, db / 20.0f); }

// The cutoff 1e-4 is −80 dB, so the curve meets kSilentDb there and log10 never sees zero.
float AudioMixer::GainToDb(float gain) { return gain > 1e-4f ? 20.0f * std::log10(gain) : kSilentDb; }

void AudioMixer::Recompute() const
{
    gains_.assign(groups_.size(), 1.0f);
    // Parents come before their children (AddGroup takes only existing parents).
    for (size_t i = 0; i < groups_.size(); ++i) {
        // A parent at −20 dB (0.1) and a child level of −20 dB give the child 0.01.
        float g = groups_[i].parent >= 0 ? gains_[size_t(groups_[i].parent)] : 1.0f;
        for (int l : groups_[i].levels) g *= DbToGain(params_[size_t(l)].value);
        gains_[i] = g;
    }
    dirty_ = false;
}

float AudioMixer::GroupGain(int group) const
{
    if (group < 0 || group >= int(groups_.size())) return 0.0f;
    if (dirty_) Recompute();
    return gains_[size_t(group)];
}

float AudioMixer::Pitch() const
{
    if (pitch_ < 0) return 1.0f;
    const float p = params_[size_t(pitch_)].value;
    // Written so that a NaN fails the comparison and yields the floor.
    return p > 1.0f / 1024.0f ? p : 1.0f / 1024.0f;
}

void AudioMixer::Clear()
{
    params_.clear();
    groups_.clear();
    gains_.clear();
    pitch_ = -1;
    dirty_ = true;
}

} // namespace engine

#pragma once
// AudioMixer: a tree of output groups, each scaled by the exposed levels it names,
// and a mixer-wide "Pitch". Levels are in decibels (at or below −80 dB a group is
// silent: a mute that really mutes); "Pitch" is a plain ratio that scales every
// source's pitch. The layout (which groups, which levels) is the game's; the
// engine only evaluates it. Levels are found by name once (Find) and then set by
// index, so a per-frame writer does no string look-up.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer {
public:
    static constexpr float kSilentDb = -80.0f; ///< at or below: gain 0
    static constexpr const char* kPitch = "Pitch";

    /// Adds an exposed level (dB, or a ratio for "Pitch") and returns its index; an
    /// existing name returns its index and keeps its value.
    int AddParameter(std::string name, float defaultValue);
    /// Adds an output group under `parent` (−1 for a root) scaled by the named levels,
    /// which are added at 0 dB when missing. Returns its index.
    int AddGroup(std::string name, int parent, const std::vector<std::string>& levels);

    int FindParameter(std::string_view name) const; ///< −1 when not exposed
    int FindGroup(std::string_view name) const;     ///< −1 when not in the layout
    int GroupCount() const { return int(groups_.size()); }
    const std::string& GroupName(int group) const { return groups_[size_t(group)].name; }

    /// False when `name` is not exposed. A NaN or infinite value is refused (false).
    bool SetFloat(std::string_view name, float value);
    bool SetFloat(int parameter, float value);
    bool GetFloat(std::string_view name, float& value) const;
    float GetFloat(int parameter) const { return params_[size_t(parameter)].value; }

    /// Linear gain of a group: the product of its levels and its parents'. 0 for an
    /// unknown group.
    float GroupGain(int group) const;
    /// The "Pitch" parameter (1 when not exposed), never below 1/1024.
    float Pitch() const;

    /// dB → linear, 0 at or below kSilentDb.
    static float DbToGain(float db);
    /// linear → dB, kSilentDb for 0 and below.
    static float GainToDb(float gain);

    /// Drops the whole layout.
    void Clear();

private:
    struct Parameter {
        std::string name;
        float value;
    };
    struct Group {
        std::string name;
        int parent;
        std::vector<int> levels;
    };
    void Recompute() const;

    std::vector<Parameter> params_;
    std::vector<Group> groups_;
    mutable std::vector<float> gains_;
    mutable bool dirty_ = true;
    int pitch_ = -1;
};

} // namespace engine

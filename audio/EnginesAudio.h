#pragma once
// EnginesAudio: an aircraft's engine sounds, one EnginesGroupAudio per engine type
// on it (twin engines of one type share a group). Each group blends an idle and a
// full loop by the fastest engine's shaft speed, inside (cockpit) and outside, plus
// a distant drone that grows in from 300 m; plays the start-up and shut-down clips
// as engines catch and stop; pitches follow the shaft speed.
//
// Pitch: a loop rendered at shaft speed s plays at pitch a / s for shaft speed a,
// so the firing frequency is the engine's own at every speed. Slow motion and pause
// slow every sound once, at the mixer ("Pitch", the listener's), not again here.
// For piston engines the full loop's reference speed is the preset's nominalRPS
// (fullRps is a jet's figure).

#include "audio/EngineSynth.h"

#include "engine/math/Types.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace vyr {

class Engine;
class EnginePreset;
class VyrAudio;
class VyrAircraft;
class AVM;

class EnginesGroupAudio {
public:
    static constexpr float kWriteThreshold = 0.02f;
    static constexpr float kStartStopInterval = 0.15f; ///< s between start-up/shut-down clips
    static constexpr float kSpatialNear = 90000.0f;    ///< m²: (300 m)²
    static constexpr float kSpatialFar = 4000000.0f;   ///< m²: (2 km)²
    static constexpr float kBoostPitch = 1.125f;

    std::vector<Engine*> engines;
    const EnginePreset* preset = nullptr;
    VyrAudio *idleCockpit = nullptr, *fullCockpit = nullptr, *idleExternal = nullptr, *fullExternal = nullptr,
             *spatial = nullptr;
    float invertIdleRPS = 0.0f, invertFullRPS = 0.0f;
    float counter = 0.0f;
    struct Previous {
        bool igniting = false, working = false;
    };
    std::vector<Previous> enginesPreviousStates;
    float previousIdleVolume = -1.0f, previousFullVolume = -1.0f, previousSpacialVolume = -1.0f;
    float previousIdlePitch = -1.0f, previousFullPitch = -1.0f;
    engine::ClipRef startUpClip, shutDownClip;

    /// The shaft speed the full loop is rendered at. unit: rad/s
    static float FullReference(const EnginePreset& p);
    /// (idle volume, full volume) for the fastest shaft `a` and loudest engine `b`.
    static std::pair<float, float> Blend(const EnginePreset& p, float a, float b);
    /// b × 5 × (d² − 300²) / (2000² − 300²), clamped to 0…1.
    static float SpatialVolume(float b, float sqrDistance);

    /// What the clips of `e`'s type are made from: its preset and its propeller.
    static EngineSoundInput SoundInput(const Engine& e);

    void Create(AVM& avm, const EngineSoundInput& in);
    void Update(float dt, bool boosting, bool enginesStopped, const engine::Vector3& position, AVM& avm);
};

/// On the aircraft's AVM object; `aircraft` and `avm` are set by whoever adds it.
class EnginesAudio : public engine::Component {
public:
    VyrAircraft* aircraft = nullptr;
    AVM* avm = nullptr;
    std::vector<std::unique_ptr<EnginesGroupAudio>> groups;

    void Start() override;
    void Update() override;
};

} // namespace vyr

#pragma once
// HydraulicSystem: a moving system driven between two end positions — landing
// gear, flaps, air brakes, bomb bay doors, canopy. Its `state` runs from 0
// (retracted, closed, up) to 1 (lowered, open, down) and travels each frame
// towards the commanded `stateInput` at 1 / loweringTime per second going up and
// 1 / retractingTime per second going down. Readers use `state` (flaps blend the
// airfoils, gear and doors add drag, the gear state switches the main wheels).
//
// A system with essential parts (the modules it cannot move without) is
// disabled while none of them is still present, on the same aircraft (same air
// data) and not ripped: it then freezes where it is, whatever the input.
//
// Seams: the animation controller (an AnimationController among the parents)
// receives the state under `animParameter` whenever it changed; the actuator
// sound is a SoundEmitter made by `createSound` at the first initialization
// (none while the audio is not bound: the system runs silent).
//
// Per frame only (Update); the fixed step does not touch it.

#include "core/AircraftSystem.h"
#include "core/VyrComponent.h"

#include "engine/scene/Ref.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vyr {

class VyrModule;

class HydraulicSystem : public VyrComponent, public AircraftSystem {
public:
    /// Named float parameters of the aircraft's animation (found among the parents).
    class AnimationController {
    public:
        virtual ~AnimationController() = default;
        virtual void SetFloat(const std::string& parameter, float value) = 0;
    };

    /// The actuator's looping sound source, and the aircraft's local channel for the
    /// one-shot sounds at the end stops.
    class SoundEmitter {
    public:
        virtual ~SoundEmitter() = default;
        virtual bool Enabled() const { return true; }
        virtual bool IsPlaying() const = 0;
        virtual void Play() = 0;
        virtual void Stop() = 0;
        /// 0…1.
        virtual void SetVolume(float volume) = 0;
        /// Plays `clip` once (an end-stop sound); empty clips are not passed.
        virtual void PlayOnce(const std::string& clip) = 0;
    };
    /// Makes the emitter for a system's `clip` (at its `pitch`) in the persistent sound
    /// group of its aircraft's audio; empty (the default) or returning null: no sound.
    static inline std::function<std::unique_ptr<SoundEmitter>(HydraulicSystem&)> createSound;

    /// Volume change rate of the actuator sound. unit: 1/s
    static constexpr float soundFadeRate = 5.0f;

    // Template settings.
    std::string animParameter;      ///< float parameter of the animation controller driven by `state`
    bool binary = true;             ///< only the two end positions (false: can stop in between)
    float loweringTime = 3.0f;      ///< 0 → 1. unit: s
    float retractingTime = 3.0f;    ///< 1 → 0. unit: s
    float defaultState = 0.0f;      ///< state at start, 0…1
    std::vector<VyrModule*> essentialParts; ///< modules without which it cannot move
    std::string clip;               ///< actuator sound id
    std::string extendedLockClip;   ///< sound id played when reaching 1
    std::string retractedLockClip;  ///< sound id played when reaching 0
    bool extendOnly = false;        ///< the actuator sound plays only while extending
    float volume = 0.3f;            ///< actuator sound volume, 0…1
    float pitch = 1.0f;             ///< actuator sound pitch

    // Run-time state.
    bool disabled = false;          ///< frozen: every essential part is gone
    float state = 0.0f;             ///< 0 retracted … 1 lowered
    float stateInput = 0.0f;        ///< commanded state, 0…1
    float previousState = 0.0f;     ///< state when the animation parameter was last written
    bool animating = false;         ///< moving this frame
    AnimationController* anim = nullptr;   ///< found among the parents, or null
    std::unique_ptr<SoundEmitter> vyrAudio; ///< the actuator sound, or null

    /// Toggle: Set(1) when stateInput is 0, else Set(0).
    virtual void Set();
    /// Set(1) or Set(0).
    virtual void Set(bool s);
    /// stateInput = clamp(input, 0, 1); a NaN input is refused.
    virtual void Set(float input);
    /// The status line: "<name> <damaged>" when disabled; else "<name> : " and, binary,
    /// `deploying` when commanded down else `retracting`, or, not binary, the state in
    /// whole percent ("46 %").
    std::string GetLog(const std::string& hydraulicsName, const std::string& deploying,
                       const std::string& retracting, const std::string& damaged) const override;
    /// −1 retract, +1 lower; 0 stops where it is (not binary only); any other value: nothing.
    void SetDirection(float speed) override;
    /// SetInstant(1 or 0).
    void SetInstant(bool lowered) override;
    /// Moves at once: stateInput, previousState, state and the animation parameter.
    virtual void SetInstant(float input);
    /// True if one of the existing essential parts sits on `object`.
    bool IsEssentialPart(const engine::SceneObject& object) const;

    // AircraftSystem.
    float State() const override { return state; }
    bool Disabled() const override { return disabled; }
    void Toggle() override { Set(); }
    float Commanded() const override { return stateInput; }

    void SetReferences(VyrObject* vyrObj) override;
    /// Base set-up, the sound emitter, then SetInstant(defaultState). Bad travel times
    /// (not positive) are reported and replaced by 3 s.
    void InitializeFirstTime(VyrObject* vyrObj) override;
    /// Disabled check, travel, animation parameter, sound.
    void Update() override;

    /// Template fields, in the order of the settings above.
    static void DeclareFields(engine::FieldList& f);

private:
    bool EssentialPartWorks(const engine::Ref<VyrModule>& part) const;
    void UpdateDisabled();
    void UpdateSound(float dt, bool movingDown, bool reachedEnd);
    void WriteAnimation();

    std::vector<engine::Ref<VyrModule>> essential_; // essentialParts, watched for destruction
    bool hasEssentialParts_ = false;
    float soundVolume_ = 0.0f;
};

} // namespace vyr

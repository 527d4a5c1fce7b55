#pragma once
// GunsAudio: an aircraft's gun sounds, one GunsGroupAudio per gun model on it. A
// group plays one loop for all its guns: at the first shot it waits a frame (so that
// guns pulled together count together), picks the sample made for the number of its
// guns then firing, and loops it outside and inside from a random whole shot period;
// each shot period it checks whether any gun still fires, and when none does it plays
// the tails and fades the loops out over one period. A gun model that fires single
// shots plays the tail (its one report) per shot.

#include "audio/GunSynth.h"

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <span>
#include <vector>

namespace vyr {

class AVM;
class Gun;
class GunPreset;
class VyrAircraft;
class VyrAudio;

class GunsGroupAudio {
public:
    enum class State { Idle, WaitFrame, Looping, Fading };

    const GunPreset* preset = nullptr;
    std::vector<GunAudioSample> samples; ///< by amount, as made for the preset
    const GunAudioSample* sample = nullptr;
    std::vector<engine::Ref<Gun>> guns;
    AVM* avm = nullptr;
    VyrAudio* outSource = nullptr; ///< external, global
    VyrAudio* inSource = nullptr;  ///< cockpit, local
    bool firing = false;
    State state = State::Idle;
    float timer = 0.0f; ///< s to the next check

    /// Index of the sample whose amount best matches n guns firing (n / amount, or its
    /// inverse above 1; the first of equal matches wins); −1 when there is none.
    static int ChooseSample(std::span<const GunAudioSample> samples, int n);

    void Create(AVM& avm);
    void OnShot();
    void Update(float dt);
    int FiringCount() const;

    ~GunsGroupAudio();

private:
    float Period() const;
    void PlayTails();
    std::vector<std::pair<engine::Ref<Gun>, engine::Event<float>::Handle>> subscriptions_;
};

/// On the aircraft's AVM object; `aircraft` and `avm` are set by whoever adds it.
class GunsAudio : public engine::Component {
public:
    VyrAircraft* aircraft = nullptr;
    AVM* avm = nullptr;
    std::vector<std::unique_ptr<GunsGroupAudio>> groups;

    void Start() override;
    void Update() override;
};

} // namespace vyr

#pragma once
// DelayedSounds: hits and explosions, heard where they happened once the sound has
// crossed the distance to the listener at the speed of sound. The delay runs on the
// game's clock (a paused game holds the sound back; nothing divides by the time
// scale), from a fixed list of pending sounds and a fixed pool of emitters: nothing
// allocates when things explode. On the listener's object (VyrAudioListener).

#include "engine/audio/AudioClip.h"
#include "engine/math/Types.h"
#include "engine/scene/Component.h"

#include <array>
#include <span>
#include <string>

namespace engine {
class AudioSource;
}

namespace vyr {

class DelayedSounds : public engine::Component {
public:
    static constexpr int kPending = 64;
    static constexpr int kEmitters = 16;
    static constexpr float kLargeTnt = 5.0f; ///< kg: from here up, the large explosion

    static inline DelayedSounds* current = nullptr;

    /// s of game time until a sound from `position` reaches the listener.
    static float Delay(const engine::Vector3& position, const engine::Vector3& listener);

    void Schedule(const engine::Vector3& position, const engine::ClipRef& clip, float volume, float minDistance);
    void Hit(const engine::Vector3& position, std::span<const std::string> clips);
    void Explosion(const engine::Vector3& position, float tnt, std::span<const std::string> clips);
    int PendingCount() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Pending {
        engine::ClipRef clip;
        engine::Vector3 position{0.0f}; // map space (world − GameState::refPos)
        double due = 0.0;
        float volume = 1.0f;
        float minDistance = 1.0f;
    };
    void MakeClips();
    engine::ClipRef Pick(std::span<const std::string> ids, std::span<const engine::ClipRef> fallback);

    std::array<Pending, kPending> pending_{};
    std::array<engine::AudioSource*, kEmitters> emitters_{};
    // The game's own hits and explosions, made at the start: a hit in a fixed step makes
    // nothing then.
    std::array<engine::ClipRef, 3> hits_;
    engine::ClipRef explosionSmall_, explosionLarge_;
    int nextEmitter_ = 0;
    double clock_ = 0.0;
};

} // namespace vyr

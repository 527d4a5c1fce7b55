#pragma once
// VibrationsManager: the short camera shake, and the handheld device's or controllers'
// vibration, that the player's own guns give. A request (SendVibrations) sets an
// intensity 0…1 and a duration; the intensity decays as √(time left / duration), falling
// fastest at the end, and a weaker request never cuts a stronger one short. After all
// frame updates (not while paused) the main camera is moved by a random point of the
// unit sphere × intensity × 1 cm, and — when the stored "Vibrations" is 1 — the pads
// rumble and the VR hands vibrate. The shake draws from its own generator: the
// simulation's sequence is not touched.
//
// The player's guns (those of the aircraft the player is in): each frame the firing
// guns send log10(1 + Σ power / max(distance to the camera, 1 m)) for 0.15 s, a gun's
// power being its rounds a minute × bullet mass (kg) × 0.04. The state is process-wide.

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Random.h"
#include "engine/scene/Ref.h"

namespace engine {
class Camera;
class InputSystem;
class SettingsStore;
}

namespace vyr {

class VyrAircraft;

class VibrationsManager : public engine::Component {
public:
    /// After the cameras have moved.
    static constexpr int kExecutionOrder = 1000;
    static constexpr float intensityToVibration = 0.01f; ///< m of shake at intensity 1
    static constexpr float gunsFactor = 0.04f;

    bool active = false; ///< the device may vibrate (stored "Vibrations" = 1)
    static inline float intensity = 0.0f;
    static inline float targetIntensity = 0.0f;
    static inline float duration = 1.0f;        ///< s
    static inline float currentDuration = 0.0f; ///< s left

    engine::InputSystem* input = nullptr;       ///< pads to rumble, or null

    /// A request from `aircraft` (ignored unless it is the player's).
    static void SendVibrations(float intensity, float duration, const VyrAircraft* aircraft);
    /// The guns' request of this frame for `aircraft` seen from `camera` (world, m): the
    /// intensity it would send, 0 when no gun fires.
    static float GunsIntensity(const VyrAircraft& aircraft, const engine::Vector3& camera);

    /// Reads "Vibrations" (default 0).
    void ReadSettings(const engine::SettingsStore& store);
    void Start() override;
    void LateUpdate() override;

    /// The last camera offset applied (world, m).
    engine::Vector3 lastShake{0.0f};

private:
    engine::Random random_{0x5ca1ab1eu};
    engine::Ref<engine::Camera> shaken_; // the camera moved last frame
    engine::Vector3 shakenAt_{0.0f};     // where it was left
};

} // namespace vyr

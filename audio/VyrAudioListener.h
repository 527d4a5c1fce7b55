#pragma once
// VyrAudioListener: the scene's ears (one per flying scene, made by the game
// manager's createListener seam). It carries the engine's AudioListener, follows the
// player (his crew member's head when he sits inside, else the camera), fades the
// master level in from silence at the start, blends cockpit and outside sound by
// the player's seat and view, and slows every sound with the clock.
//
// Two pairs of levels meet at the mixer and must not be confused: the player's
// volumes ("CockpitVolume", "ExternalVolume": the settings' sliders, 0…1 in the
// store, in dB at the mixer) and this listener's blend ("CockpitBlend",
// "ExternalBlend": 20 log10(ratio + 0.0001) dB, written each frame). A group's gain
// is the product of both, under "MasterVolume".
//
// What it needs to know about the player lives above the sound (camera, player):
// the `View` seams, set by whoever assembles the scene; unset, the listener stays
// where it was made, outside, at ratio 0.

#include "audio/MixerLayout.h"

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <functional>

namespace engine {
class Transform;
}

namespace vyr {

class VyrAudioListener : public engine::Component {
public:
    static constexpr float kFadeInRate = 80.0f;   ///< dB per second
    static constexpr float kRatioRate = 5.0f;     ///< cockpit ratio change per second
    static constexpr float kMinPitch = 0.03125f;  ///< mixer pitch floor (1/32)

    struct View {
        /// Where the player hears from: his crew member inside, else the camera (null: stay).
        std::function<engine::Transform*()> parent;
        /// The player's cockpit share: his crew member's audioCockpitRatio when he sits
        /// inside (VR, first person, bombsight), else 0.
        std::function<float()> cockpitRatio;
        /// The player looks through the free camera (not from his seat nor following his
        /// aircraft): his own aircraft is then heard placed in the world, like any other.
        std::function<bool()> freeCamera;
    };
    static inline View view;

    static inline engine::Ref<VyrAudioListener> listener;
    static inline engine::Vector3 position{0.0f}; ///< world, m, this frame
    float cockpitRatio = 1.0f;

    /// 20 log10(x + 0.0001), the blend levels' decibels.
    static float BlendDb(float x);
    /// max(1/32, time scale).
    static float MixerPitch(float timeScale);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    MixerLayout::Ids ids_;
    float masterTarget_ = 0.0f;
    float master_ = -80.0f;
    bool fading_ = true;
    engine::Transform* parent_ = nullptr;
};

} // namespace vyr

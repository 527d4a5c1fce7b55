#pragma once
// PostProcessFX: what the player's body feels, shown on the screen — blackout
// (grey, then black) under positive g, redout under negative g, a red tint and
// vignette for wounds, colour fringes for pain, a wandering lens for sickness, and
// the killed-in-action notice.
//
// Two ways of showing it. On the full quality levels (2 and up) the camera's post-
// processing volume carries the effects on top of the look the scene gave it (its
// own vignette, contrast and saturation stay as the base). On the light-weight
// levels the post-processing is left alone and the display draws screen images
// instead: a tinted full-screen filter, a tinted vignette, veins for wounds, and a
// wobble of the camera for sickness.
//
// Each frame after the camera placed itself, while the player has a crew member, the
// game runs and the view is the external or the cockpit view, the effects follow
// the body; otherwise they are cleared (images transparent, camera roll reset,
// filter white, intensities 0, notice hidden).
//
// The arithmetic is in Step(), a function of the body's read-outs and the clock, so
// that it is tested without a window. Main thread only; nothing allocates per frame.

#include "ui/hud/DynamicUI.h"

#include "engine/math/Types.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/scene/Ref.h"

namespace engine {
class PostProcessVolume;
}

namespace vyr {

class CrewMember;

/// The player's body as the effects read it.
struct BodyReadout {
    float blood = 0.0f;     ///< −1 … 1: positive drains the head (blackout)
    float stamina = 1.0f;   ///< 1 fresh … 0 exhausted
    float integrity = 1.0f; ///< the crew member's: 1 unhurt … 0 dead
    float pain = 0.0f;      ///< 0 … 1
    float sickness = 0.0f;  ///< 0 … 1
    bool unconscious = false;
    bool killed = false;

    static BodyReadout Of(const CrewMember& crew);
};

class PostProcessFX : public DynamicUI {
public:
    /// After the camera placed its node (it resets the node's rotation every frame).
    static constexpr int kExecutionOrder = 1550;

    // Colours (r, g, b, alpha).
    static constexpr engine::Vector4 redoutFilter{1.0f, 0.25f, 0.25f, 1.0f};
    static constexpr engine::Vector4 blackoutFilter{0.3f, 0.3f, 0.3f, 1.0f};
    static constexpr engine::Vector4 damageFilter{0.65f, 0.2f, 0.2f, 1.0f};
    static constexpr engine::Vector4 damageVignette{0.5f, 0.0f, 0.0f, 1.0f};
    static constexpr engine::Vector4 damageFilterLW{0.2f, 0.03f, 0.03f, 1.0f};
    static constexpr engine::Vector4 damageVignetteLW{0.12f, 0.01f, 0.01f, 1.0f};
    static constexpr float damageVignetteIntensity = 0.35f;
    static constexpr float damageVignetteIntensityLW = 0.7f;
    static constexpr float veinsTransparencyMax = 0.35f;
    /// Shown while the player's crew member is dead.
    static constexpr const char* kKiaText = "KILLED IN ACTION";

    /// The quality level is below 2: screen images instead of post-processing.
    bool lightWeight = false;
    /// −1 … 1: positive blackout, negative redout.
    float blackout = 0.0f;

    // What this frame shows (read by the drawing and by tests).
    /// The post-processing effects, applied on top of the camera's own profile.
    struct Full {
        engine::Vector3 vignetteColor{1.0f};
        float vignetteIntensity = 0.0f;
        engine::Vector4 colorFilter{1.0f};
        float saturation = 0.0f;   ///< −100 … 0
        float aberration = 0.0f;   ///< 0 … 1
        float lens = 0.0f;         ///< −0.8 … 0
        engine::Vector2 lensCenter{0.5f};
    } full;
    /// The light-weight screen images.
    struct Images {
        engine::Vector4 filter{0.0f};   ///< full-screen colour and alpha
        engine::Vector4 vignette{0.0f}; ///< border colour and alpha
        float veinsAlpha = 0.0f;
        engine::Vector3 wobble{0.0f};   ///< degrees about the camera's x, y, z
    } images;
    bool kiaShown = false;

    /// One frame of the effects for `body`: t is the unscaled time since start (s), dt
    /// the unscaled frame time (s). The colour filters fade toward black at 1 per
    /// second while unconscious, so they carry state from frame to frame.
    void Step(const BodyReadout& body, float t, float dt);
    /// Every effect neutral, notice hidden.
    void ClearEffects();

    /// Applies `full` on top of `base` (the camera's own look) into `out`.
    void Apply(const engine::PostProcessProfile& base, engine::PostProcessProfile& out) const;

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void Draw(const engine::WidgetDrawContext& context) override;

private:
    /// Finds the camera's volume (it may come later than this element) and keeps its look.
    engine::PostProcessVolume* Volume();
    void RestoreCamera();

    engine::Ref<engine::PostProcessVolume> volume_;
    engine::PostProcessProfile base_;
    bool wobbling_ = false;
    float clock_ = 0.0f;
};

} // namespace vyr

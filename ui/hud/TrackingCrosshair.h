#pragma once
// TrackingCrosshair: where the player points the aircraft (or a gunner his guns) when
// flying by pointing: the camera's aiming direction at the guns' convergence
// distance. Two looks: `level` (a bar held level with the horizon, the camera's roll
// taken out) and `dynamic` (a ring), shown for a gunner or while the external view
// rolls with the aircraft.
//
// Wanted while the controls are in tracking mode or the station is gunner (a gunner
// not in the first-person view); hidden while paused, behind the camera, or without
// a living, conscious crew member. In the first-person view its alpha is
// max(clamp((angle between aim and nose − 2°) × 0.5, 0, 1), 1 − delta): fully shown
// right after a switch between the two looks and fading over a second, back as
// the aim leaves the nose by more than 2° (fully at 4°).

#include "ui/hud/DynamicUI.h"

#include "engine/math/Types.h"

namespace vyr {

class TrackingCrosshair : public DynamicUI {
public:
    static constexpr int kExecutionOrder = 1600;
    static constexpr float kRadius = 20.0f; ///< reference pixels

    bool shown = false;
    bool dynamic = false;        ///< the ring look (else the level bar)
    bool previousDyn = false;
    float delta = 0.0f;          ///< s since the last switch between the looks
    float alpha = 1.0f;
    float levelRoll = 0.0f;      ///< degrees, counter-clockwise: the bar's roll on screen
    engine::Vector2 point{0.0f}; ///< screen pixels, y up

    /// The first-person alpha (see the banner). aimAngle: degrees between aim and nose.
    static float FirstPersonAlpha(float aimAngle, float delta);

    void LateUpdate() override;
    void Draw(const engine::WidgetDrawContext& context) override;
};

} // namespace vyr

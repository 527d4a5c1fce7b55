#pragma once
// Crosshair: the fixed gun sight, where the player's seat aims (for the pilot, the
// fixed guns' convergence ahead of the nose). After every frame update it is shown
// only while the player has an aircraft, the player's crew member is alive and
// conscious, the camera follows the player (any view but the free one and custom
// views that follow nobody), the game runs, the station is pilot or gunner and the
// sight point is ahead of the camera. In the first-person view it stays up only while
// the cockpit has no modelled sight (UIManager::cockpitHasSight).

#include "ui/hud/DynamicUI.h"

#include "engine/math/Types.h"

namespace vyr {

class CrewMember;

class Crosshair : public DynamicUI {
public:
    static constexpr int kExecutionOrder = 1600;
    /// Reference pixels: the sight's outer radius.
    static constexpr float kRadius = 26.0f;

    bool shown = false;
    engine::Vector2 point{0.0f}; ///< screen pixels, y up

    /// The player's crew member is alive and conscious (both crosshairs need it).
    static bool CrewCanAim(const CrewMember* crew);

    void LateUpdate() override;
    void Draw(const engine::WidgetDrawContext& context) override;
};

} // namespace vyr

#pragma once
// AircraftMarker: the marker over one aircraft, with its label (type, skill,
// distance, and the crew's action or, in the cameras editor, squadron and place),
// and the arrow at the screen's edge that points to it when it is off the screen.
//
// After every frame update (and the camera's), while the player occupies an object:
// the target's position is projected; a target in front whose point lies inside the
// screen, at least the marker's size from each edge, gets the marker and label; any
// other living target gets the arrow, at the point pushed to that border, pointing
// from the screen's centre. A target behind the camera is always an arrow: its
// projected point is mirrored back to the target's side and pushed to the border
// (straight behind: the bottom edge). Colours: red for the other side, blue for the
// own side, green for the player's own squadron, cyan for the player's own aircraft;
// a destroyed target's marker and label are black and it has no arrow.
//
// IsActive: every aircraft in the cameras editor or while the player has no aircraft;
// else aircraft other than the player's own, friends while the stored
// "AlliedMarkers" is 1 and foes while "EnnemiesMarkers" is 1 (both default 1).

#include "ui/hud/DynamicUI.h"

#include "engine/math/Types.h"
#include "engine/scene/Ref.h"

#include <string>

namespace vyr {

class VyrAircraft;

class AircraftMarker : public DynamicUI {
public:
    static constexpr int kExecutionOrder = 1600;
    /// Reference pixels: the marker's width, also its margin from the screen's edges.
    static constexpr float kSize = 34.0f;

    /// Where a projected target goes on a screen.
    struct Placement {
        engine::Vector2 point{0.0f}; ///< screen pixels, y up: marker or arrow position
        bool inFront = false;        ///< the target is ahead of the camera
        bool clamped = false;        ///< the point was moved to the border (off the screen or behind)
        float arrowRoll = 0.0f;      ///< degrees, counter-clockwise from pointing up
    };
    /// screenPoint: x, y pixels from the bottom left and z the depth along the view (m)
    /// as the camera's projection gives them; margin: pixels kept from every edge.
    static Placement Place(const engine::Vector3& screenPoint, const engine::Vector2& screen, float margin);
    /// Degrees: the roll of an arrow at `point` pointing away from the screen's centre.
    static float ArrowRoll(const engine::Vector2& point, const engine::Vector2& screen);

    engine::Ref<VyrAircraft> target;
    /// This marker lives on the cameras editor's screen.
    bool editorScreen = false;
    int counter = 0;

    // The state of the last update.
    Placement placement;
    bool markerShown = false;
    bool arrowShown = false;
    engine::Vector4 markerColor{1.0f, 0.0f, 0.0f, 1.0f};
    /// Rebuilt every fifth frame while shown.
    std::string infos;

    void Init(VyrAircraft& aircraft, bool onEditorScreen);
    bool IsActive() const override;
    /// The label's text now (see the banner).
    std::string BuildLabel() const;

    void LateUpdate() override;
    void Draw(const engine::WidgetDrawContext& context) override;

private:
    float depth_ = 0.0f; // m along the view, last update
};

} // namespace vyr

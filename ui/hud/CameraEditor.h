#pragma once
// CameraEditor: the "Cameras Editor" screen, where the player builds his six custom
// camera views. A panel on the left edits the view shown: where the camera stands
// (relative to its position target, relative but level, free in the map, at the
// eyes), where it looks (along the direction target, at it, freely), whose up it
// takes, which of the two targets is the player, smoothing, distance, height and
// tilt; two aircraft switchers pick the targets. Edits apply live. The free camera
// moves the view's point with the camera-move actions (one speed for every free
// camera: PlayerCamera::freeFlight). "Save" stores the view in its settings slot.
//
// Opening the editor over a built-in view switches to custom view 1. The screen's
// object is active only while the editor is the game's screen, so nothing here runs
// otherwise. Main thread only.

#include "ui/hud/AircraftSwitcher.h"

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

#include <array>

namespace engine {
class Button;
class Dropdown;
class SceneObject;
class Slider;
class Text;
class TextField;
class Toggle;
} // namespace engine

namespace vyr {

class SubCam;

class CameraEditor : public engine::Component {
public:
    /// Before the camera places itself and clears the frame's move input.
    static constexpr int kExecutionOrder = 990;

    // The widgets (built by Build; null before).
    engine::Dropdown* position = nullptr;
    engine::Dropdown* direction = nullptr;
    engine::Dropdown* up = nullptr;
    engine::Dropdown* player = nullptr;
    engine::Toggle* freeResetting = nullptr;
    engine::Toggle* smooth = nullptr;
    engine::TextField* distance = nullptr;
    engine::TextField* height = nullptr;
    engine::TextField* tilt = nullptr;
    engine::Slider* speed = nullptr; ///< the free camera's speed input, −1 … 1
    std::array<engine::Button*, 6> camButtons{};
    engine::Text* posTargetLabel = nullptr;
    engine::Text* dirTargetLabel = nullptr;

    AircraftSwitcher posTarget, dirTarget;
    /// The view being edited, or null before one is shown.
    SubCam* currentCam = nullptr;
    engine::Vector3 relativePos{0.0f};
    engine::Vector3 worldPos{0.0f};

    /// Builds the panel under this object (which carries a full-screen rectangle).
    void Build();

    /// Widgets ← view, and view ← widgets (see the banner). A drop-down is sent only once
    /// the player changed it, so that a stored choice it cannot show (the bombsight) stays.
    void LoadProperties(const SubCam& cam);
    void SendProperties(SubCam& cam);
    /// Sends the widgets to the view and stores it in its slot.
    void SaveCurrentCam();
    /// The view shown becomes the one edited; its button is marked.
    void ResetCustomCam();
    /// The view's point back at its player object.
    void ResetPositions();
    /// Moves the view's point by `motion` (world, m) in the way its position mode reads it.
    void Fly(const engine::Vector3& motion);

    void OnEnable() override;
    void LateUpdate() override;
    static void DeclareFields(engine::FieldList&) {}

private:
    int loadedPosition_ = -1, loadedDirection_ = -1, loadedUp_ = -1, loadedPlayer_ = -1;
    engine::SceneObject* freeResettingObject_ = nullptr;
};

} // namespace vyr

#pragma once
// PhotoMode: the "Photo Mode" screen — the free camera (view 2) flown for a picture,
// with a small panel: roll (tilt), field of view, the clock (paused or slow motion),
// the point back at the player, and "Photo", which writes a capture of the scene
// alone (GameManager::ScreenShot renders it again without the display). The camera
// itself flies the free view (PlayerCamera, with the one free-camera speed); this
// screen keeps the view's point, its tilt and the clock.
//
// Opening the screen puts the free view's point where the camera is, so that the
// picture does not jump. The screen's object is active only in the photo mode.

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
class Slider;
class TextField;
class Toggle;
} // namespace engine

namespace vyr {

class SubCam;

class PhotoMode : public engine::Component {
public:
    /// Before the camera places itself.
    static constexpr int kExecutionOrder = 990;

    engine::TextField* tilt = nullptr;
    engine::Slider* fieldOfView = nullptr; ///< SetFov's factor: 0 wide … 1 narrow
    engine::Toggle* paused = nullptr;
    engine::Slider* slowMotion = nullptr;  ///< TimeManager's slow-motion factor
    engine::Slider* speed = nullptr;       ///< the free camera's speed input, −1 … 1
    /// Map's frame, m: the free view's point.
    engine::Vector3 worldPos{0.0f};
    /// The free view while it is shown, else null.
    SubCam* currentCam = nullptr;

    void Build();
    /// The point at the view's player object.
    void ResetPositions();
    /// Writes a capture of the scene as framed; false (reported) when none was written.
    bool TakePhoto();

    void OnEnable() override;
    void LateUpdate() override;
    static void DeclareFields(engine::FieldList&) {}
};

} // namespace vyr

#pragma once
// UIManager: the flat-screen heads-up display of a flying scene, drawn by the Gui
// over the rendered picture. One per scene, on the root of its canvas:
//   - four screen roots, of which exactly the one matching Game::gameUI is active:
//     "Game" (read-outs, gauges, markers, crosshairs), "Pause Menu", "Cameras
//     Editor" (markers with squadron and place, the CameraEditor panel), "Photo
//     Mode" (the PhotoMode panel; its captures show the scene alone);
//   - the vision effects (PostProcessFX) under everything else;
//   - the message log (always shown, fading as its lines age);
//   - the read-outs of the player's station (IndicatorsList per station kind,
//     narrowed by the stored settings) and the pilot's systems block;
//   - a marker over every aircraft (two per aircraft: game screen and cameras
//     editor), asked for by each aircraft while it initializes.
//
// ResetInterface runs when the player changes seat and when the pause state or the
// screen changes: it re-reads the station, lets every DynamicUI decide whether it is
// shown, picks the station's read-outs and activates the screen root.
//
// Sizes are authored for 1920 × 1080 and scale with the window's height (the
// canvas), so the display reads the same from 1280 × 720 to 4K. Hidden (the
// "HideUI" command, allowed only while the stored "HideUI" is not 0) turns the whole
// canvas off.
//
// Game seams it fills while it lives: VyrAircraft::createMarker and
// PlayerActions::toggleHideUI (cleared again when it goes). Main thread only.

#include "crew/SeatInterface.h"
#include "ui/hud/IndicatorsList.h"
#include "ui/hud/BombsightReadout.h"
#include "ui/hud/SystemsReadout.h"

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"

#include <string>
#include <vector>

namespace engine {
struct WidgetDrawContext;
class Camera;
class Canvas;
class MessageList;
class Scene;
class SceneObject;
class ScreenRect;
} // namespace engine

namespace vyr {

class AircraftMarker;
class CameraEditor;
class CrewMember;
class DynamicUI;
class Log;
class PhotoMode;
class PostProcessFX;
class UIGauge;
class VyrAircraft;

class UIManager : public engine::Component {
public:
    /// After the camera placed itself (markers and crosshairs project through it).
    static constexpr int kExecutionOrder = 1500;
    /// Reference pixels the layout is authored for.
    static constexpr float kReferenceWidth = 1920.0f, kReferenceHeight = 1080.0f;

    /// The live display, or null.
    static inline UIManager* instance = nullptr;

    // The screen roots (children of the canvas object).
    engine::SceneObject* gameMenu = nullptr;
    engine::SceneObject* pauseMenu = nullptr;
    engine::SceneObject* camerasEditor = nullptr;
    engine::SceneObject* photoMode = nullptr;

    /// The read-out text, the systems text and the message log's lines.
    engine::MessageList* indicators = nullptr;
    engine::MessageList* systems = nullptr;
    engine::MessageList* bombsight = nullptr; ///< the bombardier's sight block
    engine::MessageList* logLines = nullptr;
    Log* log = nullptr;
    UIGauge* speedGauge = nullptr;
    UIGauge* altitudeGauge = nullptr;
    /// Blackout, redout, wounds and the killed-in-action notice.
    PostProcessFX* visionEffects = nullptr;
    /// The panels of the cameras editor and the photo mode.
    CameraEditor* cameraEditor = nullptr;
    PhotoMode* photo = nullptr;

    /// Read-out choices per station kind, then narrowed by the stored settings: the pilot
    /// may see every line; a gunner ground speed, altitude and heading; a bombardier
    /// those and the airspeed.
    IndicatorsList pilotIndicators, gunnerIndicators, bomberIndicators;
    SystemsReadout systemsReadout;
    BombsightReadout bombsightReadout;

    /// The player's station kind and crew member as last seen by ResetInterface.
    SeatInterface seatInterface = SeatInterface::Empty;
    engine::Ref<CrewMember> crew;
    /// The read-outs in use, or null (no station).
    IndicatorsList* currentIndicator = nullptr;
    /// Every element whose visibility ResetInterface re-evaluates, markers included.
    std::vector<engine::Ref<DynamicUI>> dynamicUis;

    /// The platform steers by tilting the device: with the stored "TiltInput" 1 the
    /// game then starts paused. The desktop has no tilt steering.
    bool tiltSteering = false;
    /// The cockpit carries a modelled gun sight. Until the aircraft have cockpits of their
    /// own it does not, and the fixed crosshair stays up in the first-person view too.
    static inline bool cockpitHasSight = false;
    /// The whole display is hidden (see the banner).
    bool hidden = false;

    /// Builds the display in `scene` (a canvas object "HUD" with this component and every
    /// element) and returns it.
    static UIManager* Create(engine::Scene& scene);

    /// Two markers for the aircraft, one on the game screen and one in the cameras editor.
    void CreateMarker(VyrAircraft& aircraft);
    /// The time manager's pause, on the screen the game shows now.
    static void SetPause(bool pause);
    /// See the banner.
    void ResetInterface();
    /// The "HideUI" command: flips hidden, which stays false while the stored "HideUI" is 0.
    void ToggleHidden();

    /// Pixels: the window the display was last drawn on (the stored screen size before that).
    static engine::Vector2 ScreenSize();
    /// A point measured on ScreenSize() placed on the screen being drawn (`context`).
    static engine::Vector2 OnDrawnScreen(const engine::Vector2& point, const engine::WidgetDrawContext& context);
    /// Screen pixels per reference pixel on that window.
    static float Scale();
    /// The camera the display projects through: the scene's main camera, or null.
    static engine::Camera* ViewCamera(const engine::Scene& scene);

    /// The title of the read-outs: type, squadron and place (counted from 1), then on a
    /// line of its own the aircraft's state and, once lost, the cause.
    static std::string Title(const VyrAircraft* aircraft, const CrewMember* crew);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Build();
    void UpdateTexts();
    void UpdateGauges(const VyrAircraft& aircraft);
    void ConfigureGauges();
    void Subscribe();
    void Unsubscribe();

    engine::Canvas* canvas_ = nullptr;
    engine::ScreenRect* screenRect_ = nullptr;
    uint32_t seatHandle_ = 0;
    uint32_t pauseHandle_ = 0;
    bool subscribed_ = false;
    std::string line_; // scratch for the read-out lines
    int gaugeSpeedOption_ = -1, gaugeAltitudeOption_ = -1;
};

} // namespace vyr

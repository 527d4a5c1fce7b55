#pragma once
// PlayerCamera: the flat-screen view of the game. A rig node (this component's
// object) carries the camera node (a child with the engine Camera); each frame,
// after every frame update, the active view (a SubCam) places the rig and turns it,
// the camera node takes the view's offset inside the rig, and the camera is kept
// clear of the terrain. The engine Camera draws from the camera node's pose.
//
// Views: 0 external, 1 first person (cockpit), 2 free, 3 bombsight, −1 … −6 the
// custom views 1 … 6 (created from their stored settings when first used).
//
// The state is static, one camera per scene: the flight controls read the
// steering direction (directionInput), the dynamic and free-look flags, others the
// camera's position (camPos) and the view number (viewMode). A PlayerCamera that
// wakes resets it. Without a live camera the operations change only that state.
//
// Seams: the game sets `subject` (who the player is, where the eyes are) and fills
// `inputs` every frame before the late updates; the actions call SetView,
// ResetView, ToggleDynamic, ToggleLookAround, and CameraFov::Zoom / SetFov. The
// view's direction mode is published to Game::cameraDirectionMode, the steering
// direction and the two flags to Game::cameraDirection, cameraDynamic and
// cameraFreeLook (what the player's flying controls read), whenever they change
// and every frame.
//
// The floating origin moves the rig with every other root; the camera moves its own
// remembered position by the same shift, so that the view stays continuous. Main
// thread only; the late update allocates nothing.

#include "camera/FreeFlight.h"
#include "camera/SubCam.h"
#include "engine/math/Types.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "game/Game.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Scene;
class SceneObject;
class Transform;
} // namespace engine

namespace vyr {

class CameraSubject;
class MapTool;

/// The player's input for the camera, filled by the player's actions every frame
/// before the late updates; the camera clears it once read.
struct PlayerCameraInputs {
    engine::Vector2 look{0.0f};        ///< the "Camera" action's value this frame (mouse movement)
    bool pitchStarted = false;         ///< the pilot's pitch input entered its started phase
    engine::Vector2 freeMove{0.0f};    ///< "CameraHorizontal": x right, y forward, −1…1
    float freeVertical = 0.0f;         ///< "CameraVertical": up, −1…1
    float freeFast = 0.0f;             ///< "CameraFast": > 0.5 flies at full speed
};

class PlayerCamera : public engine::Component {
public:
    /// After the frame updates of the world, before the field of view, the clip planes
    /// and the floating origin.
    static constexpr int kExecutionOrder = 1000;
    /// m: the camera is kept at least this high above the terrain (and the sea). Small:
    /// the view-line test below keeps a larger, direction-dependent distance itself.
    static constexpr float kTerrainMargin = 0.2f;
    /// m, camera node in the rig: 4 cm behind the eyes in the first-person view.
    static constexpr engine::Vector3 kFirstPersonOffset{0.0f, 0.0f, -0.04f};
    /// Lowest and highest view numbers.
    static constexpr int kMinView = -SubCam::kCustomCount;
    static constexpr int kMaxView = 3;

    /// The player's input for the camera (see PlayerCameraInputs).
    using Inputs = PlayerCameraInputs;

    static inline CameraSubject* subject = nullptr; ///< set by the game; the camera never owns it
    static inline Inputs inputs;

    // Views.
    static inline SubCam external;
    static inline SubCam firstPerson;
    static inline SubCam free;
    static inline SubCam bombSight;
    /// The custom views, created on first use.
    static inline std::array<std::unique_ptr<SubCam>, SubCam::kCustomCount> customs;
    /// The active view (one of the above; never null once a camera woke).
    static inline SubCam* subCam = &external;
    /// How the free view flies.
    static inline FreeFlight freeFlight;

    // State read by others.
    static inline bool dynamic = true;      ///< the external view rolls with the aircraft
    static inline bool wasCockpit = false;  ///< the last of views 0 and 1 chosen was the cockpit
    static inline int viewMode = 0;         ///< see the banner
    static inline bool lookAround = false;  ///< free look is held
    static inline engine::Quaternion camTarget{1.0f, 0.0f, 0.0f, 0.0f}; ///< the rotation the rig heads for
    static inline engine::Vector3 directionInput{0.0f, 0.0f, 1.0f};    ///< world, unit: steering direction
    static inline engine::Vector2 rotations{0.0f};     ///< degrees: yaw, pitch look offsets
    static inline engine::Vector2 lastRotations{0.0f}; ///< saved while free look is held
    static inline float smoothSpeed = 5.0f;             ///< 1/s: rotation smoothing rate
    static inline engine::Vector3 camPos{0.0f};         ///< world, m: the camera node last frame

    /// The live camera's rig, camera node and camera; null without one.
    static engine::Transform* Tr();
    static engine::Transform* CamTr();
    static engine::Camera* Cam();

    /// Selects view vm (see the banner). Ignored (no view but the bombsight) in a
    /// bombardier seat; a number outside −6 … 3 is reported and ignored.
    static void SetView(int vm);
    /// The external view's offset from the seat's external view point, the rig heading
    /// for the view's default rotation (at once when instant), look offsets cleared.
    static void ResetView(bool instant);
    static void ToggleDynamic();
    /// Free look on (remembering the look offsets) or off (back to the steering
    /// direction and the remembered offsets).
    static void ToggleLookAround(bool on);
    /// The view of a view number (a custom one is created from its settings the first time).
    static SubCam& CamByViewMode(int vm);
    /// The player changed seat: bombsight for a bombardier, back to the remembered
    /// cockpit or external view when leaving it, else a view reset.
    static void OnSeatChange();

    /// Map's local space ↔ world (m): through the map's node, or Game::refPos without one.
    static engine::Vector3 MapToWorld(const engine::Vector3& local);
    static engine::Vector3 WorldToMap(const engine::Vector3& world);
    static engine::Vector3 MapDirectionToWorld(const engine::Vector3& local);

    /// Moves camPos by the floating-origin shift applied since the last call (none: no
    /// change), so that it stays the camera's position in the shifted world.
    static void FollowOriginShift();

    /// Back to the state of a fresh scene (views rebuilt, customs dropped, flags reset).
    static void ResetState();

    /// Builds a rig under the scene root: "PlayerCamera" with this component, and its
    /// child "Camera" (tagged "MainCamera") with the engine Camera, CameraFov,
    /// RangeByAltitude, the floating origin and CameraOriginSync. Returns the rig.
    static engine::SceneObject* CreateRig(engine::Scene& scene);

    /// Uses this terrain look-up (null: none; Start looks for one in the scene).
    void SetMapTool(MapTool* tool);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    static void DeclareFields(engine::FieldList&) {}

private:
    void Rotate(float dt);
    void Place();
    void FlyFree(float dt);
    void KeepClearOfTerrain();
    float TerrainHeight(const engine::Vector3& point) const;
    static void Publish();

    static inline PlayerCamera* current = nullptr;
    static inline engine::Vector3 lastRefPos{0.0f}; // Game::refPos as camPos last knew it

    engine::Transform* tr_ = nullptr;
    engine::Transform* camTr_ = nullptr;
    engine::Camera* cam_ = nullptr;
    engine::Ref<MapTool> mapTool_;
    std::vector<engine::RaycastHit> viewLineHits_; ///< scratch of the terrain-clearance test
    void BindSubject();
    void UnbindSubject();

    CameraSubject* boundSubject_ = nullptr; // the subject whose seat event we follow
    engine::Event<>* seatEvent_ = nullptr;
    engine::Event<>::Handle seatHandle_ = 0;
    bool inputReported_ = false;
};

} // namespace vyr

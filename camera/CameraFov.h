#pragma once
// CameraFov: the zoom of the player camera. The target field of view (`fov`) is
// set by the zoom toggle (the "Aim" action) or the zoom axis (SetFov); the camera
// on this object follows it each frame with a critically damped smoothing on real
// frame time, so that zooming is smooth in slow motion and pause too. In a
// bombardier seat the bombsight's field of view applies instead.
//
// The frustum planes of the camera are recomputed every frame for others (markers,
// culling): each plane is (nx, ny, nz, d) with the unit normal pointing into the
// frustum, so a world point p is inside when dot(n, p) + d ≥ 0 for all six
// (left, right, bottom, top, near, far).

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

#include <array>

namespace engine {
class Camera;
}

namespace vyr {

class CameraFov : public engine::Component {
public:
    /// After the rig is placed.
    static constexpr int kExecutionOrder = 1001;
    /// s: the field of view reaches its target in about this time.
    static constexpr float zoomSmoothTime = 0.1f;
    /// Degrees: the range of SetFov.
    static constexpr float minFov = 1.0f;
    static constexpr float maxFov = 90.0f;
    static constexpr float kDefaultFov = 60.0f;

    /// Degrees, vertical: unzoomed and zoomed fields of view (template settings).
    float fieldOfView = kDefaultFov;
    float zoomedFieldOfView = 25.0f;

    /// Degrees: the target field of view.
    static inline float fov = kDefaultFov;
    /// The zoom toggle is on.
    static inline bool zoomed = false;
    /// The camera's frustum planes as of this frame (see the banner).
    static inline std::array<engine::Vector4, 6> frustrumPlanes{};

    /// deg/s: state of the smoothing.
    float zoomVelocity = 0.0f;

    /// Flips the zoom toggle: fov = zoomedFieldOfView when zoomed, else fieldOfView.
    static void Zoom();
    /// fov = 90^(1 − factor), factor clamped to 0…1: 90° at 0, 9.49° at 0.5, 1° at 1.
    /// A factor that is not finite is ignored.
    static void SetFov(float factor);
    /// The factor SetFov would need for the current fov: 1 − log₂(fov) / log₂(90).
    static float FovFactor();
    /// Degrees: the live camera's field of view now (fov without one).
    static float FieldOfView();
    /// The six planes of a camera (see the banner) for a picture of this aspect ratio.
    static std::array<engine::Vector4, 6> FrustumPlanes(const engine::Camera& camera, float aspect);

    /// Finds the camera; reports and repairs settings that are not finite or outside
    /// minFov…maxFov; zoom off, fov = fieldOfView.
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    static void DeclareFields(engine::FieldList& f);

private:
    static inline CameraFov* current = nullptr;
    engine::Camera* cam_ = nullptr;
};

} // namespace vyr

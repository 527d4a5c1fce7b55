#pragma once
// A point of view: the Renderer draws the scene through a camera. The camera looks
// along its object's forward (+z), with its up (+y) at the top of the picture.
//
// Projection: perspective, vertical field of view in degrees, clip planes in metres
// along the view direction. Screen points are in pixels from the bottom-left corner
// of the picture the camera last drew (its pixel size); viewport points are the same
// scaled to 0…1. The z of a screen or viewport point is the distance in front of
// the camera along its forward, m (negative: behind).

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Layers.h"

namespace engine {

class Scene;
namespace internal {
template <typename T>
class Registry;
}

struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f}; ///< unit
};

class Camera : public Component {
public:
    enum class ClearFlags { Sky, SolidColor };

    /// Degrees, vertical.
    float fieldOfView = 60.0f;
    /// m.
    float nearClipPlane = 0.3f;
    /// m.
    float farClipPlane = 1000.0f;
    /// Sky: Sky materials are drawn behind everything; SolidColor: they are skipped.
    ClearFlags clearFlags = ClearFlags::Sky;
    /// RGBA 0…1: the background where nothing is drawn (behind the sky, if any).
    Vector4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    /// Layers this camera draws.
    LayerMask cullingMask = Layers::kAll;
    /// Cameras of lower depth are preferred as the main camera.
    float depth = 0.0f;
    /// An off-axis view (a headset's eye): the tangents of the view's edges left, right,
    /// down and up (left and down negative). All zero (or not a frustum): the symmetric
    /// fieldOfView at the picture's aspect.
    Vector4 frustumTangents{0.0f};
    /// Apply the scene's post-process volume.
    bool renderPostProcessing = true;

    /// The enabled camera tagged "MainCamera" of lowest depth, else the enabled camera
    /// of lowest depth; null when the scene has none.
    static Camera* Main(const Scene& scene);

    /// Size in pixels of the picture last drawn through this camera (1280 × 720 until then).
    int PixelWidth() const { return pixelWidth_; }
    int PixelHeight() const { return pixelHeight_; }
    float Aspect() const { return float(pixelWidth_) / float(pixelHeight_); }

    /// World to view: view space is x right, y up, z forward (left-handed).
    Matrix4 ViewMatrix() const;
    /// View to OpenGL clip space for the aspect ratio (width / height).
    Matrix4 ProjectionMatrix(float aspect) const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    /// The ray from the camera through a screen point (pixels, from the bottom left).
    Ray ScreenPointToRay(const Vector2& screen) const;
    Ray ViewportPointToRay(const Vector2& viewport) const;

    /// Sets the pixel size (the renderer does so for each picture).
    void SetPixelSize(int width, int height);

    void OnEnable() override;
    void OnDisable() override;

    static void DeclareFields(FieldList& f);

private:
    friend class internal::Registry<Camera>;
    int registrySlot_ = -1;
    int pixelWidth_ = 1280;
    int pixelHeight_ = 720;
};

} // namespace engine

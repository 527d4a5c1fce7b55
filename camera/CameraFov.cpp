#include "camera/CameraFov.h"

#include "camera/CameraSubject.h"
#include "camera/PlayerCamera.h"
#include "engine/math/Scalar.h"
#include "engine/render/Camera.h"
#include "engine/scene/Debug.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <cmath>
#include <limits>

namespace vyr {

void CameraFov::Zoom()
{
    zoomed = !zoomed;
    const float wide = current ? current->fieldOfView : kDefaultFov;
    const float narrow = current ? current->zoomedFieldOfView : 25.0f;
    fov = zoomed ? narrow : wide;
}

void CameraFov::SetFov(float factor)
{
    if (!std::isfinite(factor)) {
        engine::Debug::LogError("camera zoom factor is not finite: ignored");
        return;
    }
    fov = std::pow(maxFov, 1.0f - engine::Clamp01(factor));
}

float CameraFov::FovFactor() { return 1.0f - std::log2(fov) / std::log2(maxFov); }

float CameraFov::FieldOfView()
{
    if (current && current->cam_) return current->cam_->fieldOfView;
    return fov;
}

std::array<engine::Vector4, 6> CameraFov::FrustumPlanes(const engine::Camera& camera, float aspect)
{
    const engine::Matrix4 m = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
    auto row = [&m](int i) { return engine::Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    std::array<engine::Vector4, 6> planes{row(3) + row(0), row(3) - row(0), row(3) + row(1),
                                          row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    for (engine::Vector4& p : planes) {
        const float n = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        if (n > 0.0f) p /= n;
    }
    return planes;
}

void CameraFov::Awake()
{
    auto valid = [](float v) { return std::isfinite(v) && v >= minFov && v <= maxFov; };
    if (!valid(fieldOfView)) {
        engine::Debug::LogError("CameraFov: fieldOfView must lie in 1…90 degrees: 60 used", Object().Name());
        fieldOfView = kDefaultFov;
    }
    if (!valid(zoomedFieldOfView)) {
        engine::Debug::LogError("CameraFov: zoomedFieldOfView must lie in 1…90 degrees: 25 used", Object().Name());
        zoomedFieldOfView = 25.0f;
    }
    cam_ = Object().GetComponent<engine::Camera>();
    if (!cam_) engine::Debug::LogError("CameraFov: no Camera on this object", Object().Name());
    current = this;
    zoomed = false;
    fov = fieldOfView;
    zoomVelocity = 0.0f;
}

void CameraFov::LateUpdate()
{
    if (!cam_) return;
    std::optional<float> sight;
    CameraSubject* s = PlayerCamera::subject;
    if (s && s->SeatKind() == CameraSubject::Seat::Bombardier) sight = s->BombsightFieldOfView();
    if (sight && std::isfinite(*sight) && *sight > 0.0f) {
        cam_->fieldOfView = *sight;
        zoomVelocity = 0.0f;
    } else {
        cam_->fieldOfView = engine::SmoothDamp(cam_->fieldOfView, fov, zoomVelocity, zoomSmoothTime,
                                               std::numeric_limits<float>::infinity(),
                                               GetScene().GetTime().unscaledDeltaTime);
    }
    frustrumPlanes = FrustumPlanes(*cam_, cam_->Aspect());
}

void CameraFov::OnDestroy()
{
    if (current == this) current = nullptr;
}

void CameraFov::DeclareFields(engine::FieldList& f)
{
    f.Add("fieldOfView", &CameraFov::fieldOfView, engine::FieldRange::Between(1, 179));
    f.Add("zoomedFieldOfView", &CameraFov::zoomedFieldOfView, engine::FieldRange::Between(1, 179));
}

} // namespace vyr

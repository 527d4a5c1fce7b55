#include "engine/render/Camera.h"

#include "engine/render/internal/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

namespace engine {

namespace {

// Clip planes and field of view as used: a broken value (NaN, zero, reversed) would
// make a singular projection and a black screen, so it is brought into range.
struct Frustum {
    float fov, nearClip, farClip;
};

Frustum Sanitized(const Camera& c)
{
    Frustum f;
    f.fov = std::isfinite(c.fieldOfView) ? std::clamp(c.fieldOfView, 1.0f, 179.0f) : 60.0f;
    f.nearClip = (std::isfinite(c.nearClipPlane) && c.nearClipPlane > 1e-4f) ? c.nearClipPlane : 0.3f;
    f.farClip = (std::isfinite(c.farClipPlane) && c.farClipPlane > f.nearClip * 1.001f) ? c.farClipPlane
                                                                                         : f.nearClip * 1000.0f;
    return f;
}

} // namespace

Camera* Camera::Main(const Scene& scene)
{
    Camera* tagged = nullptr;
    Camera* any = nullptr;
    for (Camera* c : internal::Registry<Camera>::All()) {
        if (&c->GetScene() != &scene) continue;
        if (!any || c->depth < any->depth) any = c;
        if (c->Object().CompareTag("MainCamera") && (!tagged || c->depth < tagged->depth)) tagged = c;
    }
    return tagged ? tagged : any;
}

void Camera::SetPixelSize(int width, int height)
{
    pixelWidth_ = std::max(1, width);
    pixelHeight_ = std::max(1, height);
}

Matrix4 Camera::ViewMatrix() const
{
    const Transform& t = GetTransform();
    const Matrix4 world = glm::translate(Matrix4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::inverse(world);
}

Matrix4 Camera::ProjectionMatrix(float aspect) const
{
    const Frustum f = Sanitized(*this);
    const Vector4 t = frustumTangents;
    if (std::isfinite(t.x + t.y + t.z + t.w) && t.x < t.y && t.z < t.w)
        return glm::frustumLH_NO(t.x * f.nearClip, t.y * f.nearClip, t.z * f.nearClip, t.w * f.nearClip, f.nearClip,
                                 f.farClip);
    if (!std::isfinite(aspect) || aspect <= 0.0f) aspect = 1.0f;
    return glm::perspectiveLH_NO(f.fov * Deg2Rad, aspect, f.nearClip, f.farClip);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const
{
    const Vector4 view = ViewMatrix() * Vector4(world, 1.0f);
    const Vector4 clip = ProjectionMatrix(Aspect()) * view;
    // Behind the camera w is negative: the division mirrors the point, as is usual.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const
{
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * float(pixelWidth_), v.y * float(pixelHeight_), v.z};
}

Ray Camera::ViewportPointToRay(const Vector2& viewport) const
{
    const Matrix4 inv = glm::inverse(ProjectionMatrix(Aspect()) * ViewMatrix());
    const Vector2 ndc = viewport * 2.0f - Vector2(1.0f);
    Vector4 a = inv * Vector4(ndc, -1.0f, 1.0f);
    Vector4 b = inv * Vector4(ndc, 1.0f, 1.0f);
    a /= a.w;
    b /= b.w;
    Ray r;
    r.origin = Vector3(a);
    const Vector3 d = Vector3(b) - Vector3(a);
    const float len = glm::length(d);
    r.direction = len > 0.0f ? d / len : GetTransform().Forward();
    return r;
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const
{
    return ViewportPointToRay({screen.x / float(pixelWidth_), screen.y / float(pixelHeight_)});
}

void Camera::OnEnable() { internal::Registry<Camera>::Add(this, registrySlot_); }
void Camera::OnDisable() { internal::Registry<Camera>::Remove(this, registrySlot_); }

void Camera::DeclareFields(FieldList& f)
{
    f.Add("fieldOfView", &Camera::fieldOfView, FieldRange::Between(1, 179));
    f.Add("nearClipPlane", &Camera::nearClipPlane, FieldRange::Positive(1e4));
    f.Add("farClipPlane", &Camera::farClipPlane, FieldRange::Positive(1e8));
    f.Add("clearFlags", &Camera::clearFlags, FieldRange::Between(0, 1));
    f.Add("backgroundColor", &Camera::backgroundColor, FieldRange::Fraction());
    f.Add("cullingMask", &Camera::cullingMask, FieldRange::NonNegative(4294967295.0));
    f.Add("depth", &Camera::depth, FieldRange::Signed(1e4));
    f.Add("renderPostProcessing", &Camera::renderPostProcessing);
}

} // namespace engine

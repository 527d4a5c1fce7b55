#include "engine/physics/SphereCollider.h"

#include "engine/math/Types.h"
#include "engine/scene/ComponentRegistry.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::DeclareFields(FieldList& f)
{
    Collider::DeclareFields(f);
    f.Add("radius", &SphereCollider::radius_, FieldRange::NonNegative(1000));
}

void SphereCollider::SetRadius(float radius)
{
    if (!std::isfinite(radius)) {
        ReportBadSettings("SphereCollider refused a non-finite radius");
        return;
    }
    radius_ = radius;
    SettingsChanged();
}

Collider::Shape SphereCollider::BuildShape(const Vector3& scale)
{
    const float r = std::fabs(radius_) * std::max({scale.x, scale.y, scale.z});
    if (!std::isfinite(r)) {
        return Refuse("SphereCollider has a non-finite radius: it stays off");
    }
    Shape s;
    const float radius = std::max(r, 1e-4f);
    s.shape = std::make_unique<btSphereShape>(radius);
    s.volume = 4.0f / 3.0f * kPi * radius * radius * radius;
    return s;
}

} // namespace engine

#include "engine/physics/CapsuleCollider.h"

#include "engine/math/Types.h"
#include "engine/scene/ComponentRegistry.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

void CapsuleCollider::DeclareFields(FieldList& f)
{
    Collider::DeclareFields(f);
    f.Add("radius", &CapsuleCollider::radius_, FieldRange::NonNegative(1000));
    f.Add("height", &CapsuleCollider::height_, FieldRange::NonNegative(1000));
    f.Add("direction", &CapsuleCollider::direction_, FieldRange::Between(0, 2));
}

void CapsuleCollider::SetRadius(float radius)
{
    if (!std::isfinite(radius)) {
        ReportBadSettings("CapsuleCollider refused a non-finite radius");
        return;
    }
    radius_ = radius;
    SettingsChanged();
}

void CapsuleCollider::SetHeight(float height)
{
    if (!std::isfinite(height)) {
        ReportBadSettings("CapsuleCollider refused a non-finite height");
        return;
    }
    height_ = height;
    SettingsChanged();
}

void CapsuleCollider::SetDirection(int axis)
{
    if (axis < 0 || axis > 2) {
        ReportBadSettings("CapsuleCollider direction must be 0, 1 or 2, not " + std::to_string(axis));
        return;
    }
    direction_ = axis;
    SettingsChanged();
}

Collider::Shape CapsuleCollider::BuildShape(const Vector3& scale)
{
    if (direction_ < 0 || direction_ > 2) {
        ReportBadSettings("CapsuleCollider direction must be 0, 1 or 2, not " + std::to_string(direction_) +
                          ": it lies along y");
        direction_ = 1;
    }
    const int a = direction_;
    const float across = std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
    const float r = std::fabs(radius_) * across;
    const float h = std::fabs(height_) * scale[a];
    if (!std::isfinite(r) || !std::isfinite(h)) {
        return Refuse("CapsuleCollider has a non-finite size: it stays off");
    }
    const float radius = std::max(r, 1e-4f);
    const float cylinder = std::max(h - 2.0f * radius, 0.0f); // Bullet's height leaves the caps out
    Shape s;
    if (a == 0)
        s.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
    else if (a == 1)
        s.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
    else
        s.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    s.volume = kPi * radius * radius * cylinder + 4.0f / 3.0f * kPi * radius * radius * radius;
    return s;
}

} // namespace engine

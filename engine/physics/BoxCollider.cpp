#include "engine/physics/BoxCollider.h"

#include "engine/physics/internal/BulletMath.h"
#include "engine/scene/ComponentRegistry.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <algorithm>

namespace engine {

void BoxCollider::DeclareFields(FieldList& f)
{
    Collider::DeclareFields(f);
    f.Add("size", &BoxCollider::size_, FieldRange::NonNegative(1000));
}

void BoxCollider::SetSize(const Vector3& size)
{
    if (!physics::Finite(size)) {
        ReportBadSettings("BoxCollider refused a non-finite size");
        return;
    }
    size_ = size;
    SettingsChanged();
}

Collider::Shape BoxCollider::BuildShape(const Vector3& scale)
{
    Vector3 half = glm::abs(size_) * 0.5f * scale;
    if (!physics::Finite(half)) {
        return Refuse("BoxCollider has a non-finite size: it stays off");
    }
    half = glm::max(half, Vector3(1e-4f));
    auto box = std::make_unique<btBoxShape>(physics::ToBt(half));
    // Bullet rounds the box by its margin inside the half extents; a thin plate
    // (a wing skin) needs a margin below its thickness.
    box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
    Shape s;
    s.volume = 8.0f * half.x * half.y * half.z;
    s.shape = std::move(box);
    return s;
}

} // namespace engine

#include "engine/physics/HeightfieldCollider.h"

#include "engine/physics/internal/BulletMath.h"
#include "engine/scene/ComponentRegistry.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

void HeightfieldCollider::DeclareFields(FieldList& f)
{
    Collider::DeclareFields(f);
    f.Add("width", &HeightfieldCollider::width_, FieldRange::Between(0, 65536));
    f.Add("length", &HeightfieldCollider::length_, FieldRange::Between(0, 65536));
    f.Add("heights", &HeightfieldCollider::heights_, FieldRange::Signed(1e5).Elements(size_t(1) << 28));
    f.Add("cellSize", &HeightfieldCollider::cellSize_, FieldRange::Positive(1e5));
}

void HeightfieldCollider::SetHeights(int width, int length, std::vector<float> heights, const Vector2& cellSize)
{
    TakeOut(); // the old shape reads the old heights
    width_ = width;
    length_ = length;
    heights_ = std::move(heights);
    cellSize_ = cellSize;
    SettingsChanged();
}

Collider::Shape HeightfieldCollider::BuildShape(const Vector3& scale)
{
    if (width_ < 2 || length_ < 2) {
        return Refuse("HeightfieldCollider needs at least 2 by 2 samples, has " + std::to_string(width_) + " by " +
                          std::to_string(length_) + ": it stays off");
    }
    if (heights_.size() != size_t(width_) * size_t(length_)) {
        return Refuse("HeightfieldCollider has " + std::to_string(heights_.size()) + " heights for " +
                          std::to_string(width_) + " by " + std::to_string(length_) + " samples: it stays off");
    }
    if (!(cellSize_.x > 0.0f) || !(cellSize_.y > 0.0f) || !std::isfinite(cellSize_.x) || !std::isfinite(cellSize_.y)) {
        return Refuse("HeightfieldCollider cell size must be positive: it stays off");
    }
    float lo = kInfinity, hi = -kInfinity;
    for (size_t i = 0; i < heights_.size(); ++i) {
        if (!std::isfinite(heights_[i])) {
            return Refuse("HeightfieldCollider height " + std::to_string(i) + " is not finite: it stays off");
        }
        lo = std::min(lo, heights_[i]);
        hi = std::max(hi, heights_[i]);
    }
    auto field = std::make_unique<btHeightfieldTerrainShape>(width_, length_, heights_.data(), lo, hi, 1, false);
    const Vector3 cell(cellSize_.x * scale.x, scale.y, cellSize_.y * scale.z);
    field->setLocalScaling(physics::ToBt(cell));
    field->buildAccelerator();
    Shape s;
    // Bullet centres the grid on its bounds; our frame starts at sample (0, 0), height 0.
    s.offset = Vector3(0.5f * float(width_ - 1) * cell.x, 0.5f * (lo + hi) * cell.y, 0.5f * float(length_ - 1) * cell.z);
    s.shape = std::move(field);
    return s;
}

} // namespace engine

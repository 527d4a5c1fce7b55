#include "engine/render/LineRenderer.h"

#include "engine/render/internal/Registry.h"

#include <algorithm>

namespace engine {

void LineRenderer::SetPositionCount(int count)
{
    count = std::max(0, count);
    if (size_t(count) > positions_.size()) positions_.resize(size_t(count), Vector3(0.0f));
    for (int i = count_; i < count; ++i) positions_[size_t(i)] = Vector3(0.0f);
    count_ = count;
}

void LineRenderer::SetPosition(int index, const Vector3& position)
{
    if (index >= 0 && index < count_) positions_[size_t(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const
{
    return (index >= 0 && index < count_) ? positions_[size_t(index)] : Vector3(0.0f);
}

void LineRenderer::SetPositions(std::span<const Vector3> positions)
{
    SetPositionCount(int(positions.size()));
    std::copy(positions.begin(), positions.end(), positions_.begin());
}

void LineRenderer::OnEnable() { internal::Registry<LineRenderer>::Add(this, registrySlot_); }
void LineRenderer::OnDisable() { internal::Registry<LineRenderer>::Remove(this, registrySlot_); }

void LineRenderer::DeclareFields(FieldList& f)
{
    f.Add("useWorldSpace", &LineRenderer::useWorldSpace);
    f.Add("startWidth", &LineRenderer::startWidth, FieldRange::NonNegative(1e4));
    f.Add("endWidth", &LineRenderer::endWidth, FieldRange::NonNegative(1e4));
    f.Add("startColor", &LineRenderer::startColor, FieldRange::NonNegative(100));
    f.Add("endColor", &LineRenderer::endColor, FieldRange::NonNegative(100));
}

} // namespace engine

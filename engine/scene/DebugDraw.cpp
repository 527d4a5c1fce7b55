#include "engine/scene/DebugDraw.h"

#include <algorithm>
#include <cstring>

namespace engine {

void DebugDraw::SetOn(bool on)
{
    on_ = on;
    for (Layer& layer : layers_) {
        layer.Clear();
        if (on) {
            layer.lines.reserve(kMaxLines);
            layer.points.reserve(kMaxPoints);
            layer.labels.reserve(kMaxLabels);
        } else {
            layer.lines.shrink_to_fit();
            layer.points.shrink_to_fit();
            layer.labels.shrink_to_fit();
        }
    }
}

namespace {

// A new item at the end of v, or null (and one more dropped) when v is full.
template <typename T>
T* Append(std::vector<T>& v, size_t capacity, uint64_t& dropped)
{
    if (v.size() == capacity) {
        ++dropped;
        return nullptr;
    }
    return &v.emplace_back();
}

} // namespace

void DebugDraw::AddLine(const Vector3& from, const Vector3& to, const Vector4& color)
{
    if (!on_) return;
    if (Line* line = Append(layers_[current_].lines, kMaxLines, dropped_)) *line = {from, to, color};
}

void DebugDraw::AddPoint(const Vector3& at, const Vector4& color, float size)
{
    if (!on_) return;
    if (Point* point = Append(layers_[current_].points, kMaxPoints, dropped_)) *point = {at, color, size};
}

void DebugDraw::AddLabel(const Vector3& at, std::string_view text, const Vector4& color)
{
    if (!on_) return;
    Label* label = Append(layers_[current_].labels, kMaxLabels, dropped_);
    if (!label) return;
    label->at = at;
    label->color = color;
    const size_t n = std::min(text.size(), Label::kLength);
    std::memcpy(label->text, text.data(), n);
    label->text[n] = '\0';
}

void DebugDraw::BeginFixedStep()
{
    current_ = kStep;
    if (on_) layers_[kStep].Clear();
}

void DebugDraw::BeginFrame()
{
    current_ = kFrame;
    if (on_) layers_[kFrame].Clear();
}

} // namespace engine

#pragma once
// Debug drawing: lines, points and labels in world space that any system adds
// (aerodynamic forces, wheel rays, an artificial pilot's intent), drawn over the
// picture by the window when asked. One per program, like the seeded generator:
// the window that draws it is the one place that switches it on.
//
// Off by default. A caller asks On() first and computes nothing while it is off:
//     engine::DebugDraw& draw = engine::DebugDraw::Shared();
//     if (draw.On()) draw.AddLine(p, p + force * scale, color);
// so that the cost while off is one flag check (no call, no look-up).
//
// The scene's loop keeps two layers: what is added during a fixed step lasts until
// the next fixed step, what is added outside one (frame hooks) until the next frame.
// A frame with two fixed steps therefore shows the last step's forces once, and a
// frame with none still shows them.
// The buffers are reserved when drawing is switched on: nothing allocates per step,
// and whatever is past their capacity is dropped (and counted).

#include "engine/math/Types.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

class DebugDraw {
public:
    static DebugDraw& Shared() { return shared_; }

    struct Line {
        Vector3 from{0.0f}, to{0.0f}; ///< world space, m
        Vector4 color{1.0f};          ///< RGBA 0…1
    };
    struct Point {
        Vector3 at{0.0f};  ///< world space, m
        Vector4 color{1.0f};
        float size = 0.5f; ///< half the width of its cross. unit: m
    };
    struct Label {
        static constexpr size_t kLength = 47;
        Vector3 at{0.0f};
        Vector4 color{1.0f};
        char text[kLength + 1] = {}; ///< cut at kLength characters
    };

    /// Capacity of each layer (fixed step, frame). Past it, additions are dropped.
    static constexpr size_t kMaxLines = 16384, kMaxPoints = 4096, kMaxLabels = 512;

    bool On() const { return on_; }
    /// Switching on reserves the buffers; switching off clears them.
    void SetOn(bool on);

    void AddLine(const Vector3& from, const Vector3& to, const Vector4& color);
    void AddPoint(const Vector3& at, const Vector4& color, float size = 0.5f);
    void AddLabel(const Vector3& at, std::string_view text, const Vector4& color = Vector4(1.0f));

    /// The items of one layer: 0 the last fixed step's, 1 the frame's.
    std::span<const Line> Lines(int layer) const { return layers_[layer].lines; }
    std::span<const Point> Points(int layer) const { return layers_[layer].points; }
    std::span<const Label> Labels(int layer) const { return layers_[layer].labels; }
    static constexpr int kLayers = 2;

    /// Items dropped for want of room since drawing was switched on.
    uint64_t Dropped() const { return dropped_; }

    // Called by the scene: a fixed step starts (its layer is cleared and receives what
    // follows), ends, or a frame starts (the frame layer is cleared).
    void BeginFixedStep();
    void EndFixedStep() { current_ = kFrame; }
    void BeginFrame();

private:
    static constexpr int kStep = 0, kFrame = 1;
    struct Layer {
        std::vector<Line> lines;
        std::vector<Point> points;
        std::vector<Label> labels;
        void Clear()
        {
            lines.clear();
            points.clear();
            labels.clear();
        }
    };
    Layer layers_[kLayers];
    int current_ = kFrame;
    bool on_ = false;
    uint64_t dropped_ = 0;
    static DebugDraw shared_;
};

inline DebugDraw DebugDraw::shared_{};

} // namespace engine

#pragma once
// Tracer: draws the glowing streaks of the tracer rounds of a ProjectilePool, each a
// short camera-facing line from the round back along its tracer direction, in its
// ammunition's colour, length and width. Lines are kept in a fixed set made on
// first use (maxLines); beyond it the farthest-back rounds go undrawn. Look only:
// it changes nothing in the simulation.

#include "engine/scene/Component.h"

#include <vector>

namespace engine {
class LineRenderer;
}

namespace vyr {

class ProjectilePool;

class Tracer : public engine::Component {
public:
    static constexpr int maxLines = 512;
    ProjectilePool* pool = nullptr;

    /// Streaks drawn in the last frame.
    int Drawn() const { return drawn_; }

    void LateUpdate() override;

private:
    std::vector<engine::LineRenderer*> lines_;
    int drawn_ = 0;
};

} // namespace vyr

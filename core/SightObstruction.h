#pragma once
// SightObstruction: something in the world that hides one point from another, such
// as cloud. The artificial pilots' eyes ask it before they spot a target; the
// world's clouds implement it and install themselves while enabled. With none
// installed nothing is hidden.

#include "engine/math/Types.h"

namespace vyr {

class SightObstruction {
public:
    virtual ~SightObstruction() = default;
    /// True when the line from `from` to `to` (world, m) is hidden. Allocates nothing.
    virtual bool Blocks(const engine::Vector3& from, const engine::Vector3& to) const = 0;

    static void Install(const SightObstruction* obstruction);
    /// Uninstalls `obstruction` when it is the installed one.
    static void Remove(const SightObstruction* obstruction);
    static bool Hidden(const engine::Vector3& from, const engine::Vector3& to);
};

} // namespace vyr

#pragma once
// HeightLookup: the ground height under a point, as the air data reads it each
// fixed step for the height above the terrain and the assists read it ahead of the
// nose. The map's height look-up implements it (game/MapTool); the air data finds
// it in the scene once, and a scene without one is sea level everywhere.

#include "engine/math/Types.h"
#include "engine/scene/Component.h"

namespace vyr {

class HeightLookup : public engine::Component {
public:
    /// Terrain height under a world point (y is ignored), m above sea level. Allocates
    /// nothing: every aircraft reads it every fixed step.
    virtual float HeightAtPoint(const engine::Vector3& point) const = 0;
};

} // namespace vyr

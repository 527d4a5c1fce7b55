#pragma once
// MapTool: the terrain height look-up of a flying scene, on the game manager's
// object. Air data, spawning, the artificial pilots, the bombsight, the camera and
// the vegetation ask it for the ground height under a point instead of casting rays.
//
// The grid is the bound MapData's. Sample (i, k) lies at world
//   x = tool x + origin.x + i × spaceBetweenPoints,  z = tool z + origin.y + k × spaceBetweenPoints
// where "tool" is this component's object: it stands at the world origin when the
// scene starts and is moved with everything else by the floating origin, so the
// look-up follows the terrain.
//
// HeightAtPoint is read every fixed step by every aircraft: it allocates nothing and
// looks nothing up by name.

#include "core/HeightLookup.h"

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"

namespace vyr {

class MapData;

class MapTool : public HeightLookup {
public:
    /// m: height from which the authoring ray casts start, and their length.
    static constexpr float maxAltitude = 1000.0f;

    /// m: grid spacing; taken from the map by SetMapData.
    float spaceBetweenPoints = 5.0f;
    /// Samples along x and z that the look-up uses; set by SetMapData (0 without a grid).
    int xLength = 0;
    int zLength = 0;

    /// Binds the map whose grid is read (null unbinds). The grid is checked once here:
    /// an empty grid means no terrain; a ragged one (columns of different lengths) is
    /// reported and only the rows every column holds are used; a spacing that is not
    /// positive is reported and leaves no grid. Bind again after changing the map's grid.
    void SetMapData(const MapData* map);
    const MapData* GetMapData() const { return map_.Get(); }

    /// True when a map with a usable grid is bound.
    bool HasGrid() const { return map_.Get() && xLength > 0 && zLength > 0; }

    /// Terrain height under a world point (y is ignored), m above sea level: bilinear
    /// between the four surrounding samples. A point outside the grid is moved onto its
    /// nearest edge, so the edge heights carry on outward without a step (the shipped
    /// maps end in sea, which then reads sea level). With no map, no usable grid, or a
    /// point that is not finite, 0 (sea level). Never reads outside the stored grid,
    /// even when the map's grid was changed without binding it again.
    float HeightAtPoint(const engine::Vector3& point) const override;

    static void DeclareFields(engine::FieldList& f);

private:
    engine::Ref<const MapData> map_;
};

} // namespace vyr

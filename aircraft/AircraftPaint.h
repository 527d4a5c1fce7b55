#pragma once
// AircraftPaint: a type's paint scheme generated into the texture atlas its look is
// mapped with (AircraftLook::AtlasUv: upper, lower, left and right views of the
// painted parts' bounds). Camouflage from a seeded pattern (wavy disruptive patches,
// angular splinters, or a mottle on the sides), the underside colour below the
// demarcation line, an anti-glare panel, panel lines along the stations and spans,
// and the national markings drawn as shapes; nothing is copied from a picture.
// The white band of the side views stays white for parts coloured by their vertices.

#include "aircraft/AircraftShape.h"

#include <memory>
#include <string>

namespace engine {
class Texture;
}

namespace vyr {

class AircraftPaint {
public:
    static constexpr int kSize = 1024; ///< texels a side

    static std::shared_ptr<engine::Texture> Generate(const AircraftShape::Paint& paint, const engine::Vector3& min,
                                                     const engine::Vector3& max, const std::string& name);
};

} // namespace vyr

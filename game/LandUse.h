#pragma once
// The land-use layer of a map: what covers the ground at each height sample, written
// by the map generator from its seed beside the height grid ("landUse" in the map
// file: an 8-bit grayscale PNG of the grid's size, laid out like the height grid,
// one class number per pixel). The renderer colours the ground by it and places
// woods, towns and grass from it.

#include <cstdint>

namespace vyr {

enum class LandUse : uint8_t {
    Sea = 0,
    Beach = 1,     ///< sand and shingle at the water's edge
    Cliff = 2,     ///< chalk or rock faces over the sea
    Pasture = 3,   ///< grazing: meadows and hedged grass
    Wheat = 4,     ///< fields in the patchwork: ripe corn
    Ploughed = 5,  ///<   bare earth
    Crops = 6,     ///<   green crops
    Woods = 7,
    Town = 8,
    Downs = 9,     ///< open chalk grassland on the high ground
    Heath = 10,    ///< moor and heather on the hill tops
    Airfield = 11, ///< the mown grass of a landing ground
};

inline constexpr int kLandUseCount = 12;

} // namespace vyr

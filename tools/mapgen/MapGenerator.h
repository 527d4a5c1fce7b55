#pragma once
// The map generator behind `vyr-mapgen`: a seeded, reproducible terrain of two coasts
// facing each other across a winding channel, with coastal plains, hills inland, sea
// all around the outer edge, and flattened airfields for each side (Ally to the
// north, +z; Axis to the south).
//
// Everything follows from the settings: the same settings give the same grid and the
// same files, byte for byte. The noise is stb_perlin, every random choice comes from
// one engine::Random seeded with `seed` (the land-use layer draws from a second one,
// seeded from `seed` too, so that adding it left the terrain as it was).

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vyr::tools {

struct MapGeneratorSettings {
    uint64_t seed = 1940;
    int gridSize = 1025;             ///< samples along each side
    float spaceBetweenPoints = 100.0f; ///< m between samples
    float maxHeight = 1000.0f;       ///< m encoded by the top of the 16-bit range
    int airfieldsPerSide = 2;
    int spawnLocationsPerAirfield = 12;
    std::string name = "Channel";    ///< shown in menus; also the flying scene's name
    std::string heightMapFile = "height.png";
    std::string landUseFile = "landuse.png";
    /// Degrees: where on Earth the map lies (the sun's path over it).
    double latitude = 50.5;
    double longitude = 0.0;
};

struct GeneratedMap {
    int columns = 0; ///< along x
    int rows = 0;    ///< along z
    /// PNG pixel values, row 0 first: row 0 is the northern edge (largest z).
    std::vector<uint16_t> pixels;
    /// Land-use classes (game/LandUse.h), laid out like `pixels`.
    std::vector<uint8_t> landUse;
    /// The map file ("map.json"), in the form MapData::Load reads.
    nlohmann::ordered_json metadata;
};

/// Builds the map; false with `error` set when the settings cannot give a valid map
/// (a grid too small, or no room for the airfields).
bool GenerateMap(const MapGeneratorSettings& settings, GeneratedMap& map, std::string& error);

/// Writes "map.json", the height grid and the land-use layer into `folder` (created when missing).
bool WriteMap(const GeneratedMap& map, const MapGeneratorSettings& settings, const std::filesystem::path& folder,
              std::string& error);

} // namespace vyr::tools

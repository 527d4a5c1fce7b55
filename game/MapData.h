#pragma once
// MapData: one map's record. How its minimap picture maps onto world coordinates,
// which flying scene belongs to it, its climate, its airfields, and the grid of
// terrain heights that the game reads instead of casting rays against the terrain.
// The record is authored content; play never changes it.
//
// On disk a map is a folder "maps/<name>/": "map.json" holds the metadata and names
// the height grid, a 16-bit grayscale PNG in the same folder.
//
// Height encoding: a stored sample h (signed 16 bits) is the height
// maxHeight × (h + 32768) / 65536 m above sea level (y = 0). −32768 is sea level and
// also marks a point without terrain; the top of the range is one step below
// maxHeight, so terrain must stay below it. In the PNG a pixel value u is the sample
// u − 32768 (0 is sea level).
//
// Grid layout: heightMap[i].array[k] is column i (along world x) and row k (along
// world z); sample (i, k) lies at world (origin.x + i × spaceBetweenPoints,
// origin.y + k × spaceBetweenPoints) in x and z. In the PNG pixel column i is grid
// column i and pixel row 0 is the grid's last row (largest z): the picture reads
// like the minimap, +z up.

#include "engine/assets/ErrorReport.h"
#include "engine/math/Curve.h"
#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vyr {

class MapData : public engine::Component {
public:
    /// One column of the height grid (along world z).
    struct HeightArrayShort {
        std::vector<int16_t> array;
    };

    /// A parking place on an airfield, handed out to spawning aircraft in order.
    struct SpawnPlace {
        engine::Vector3 position{0.0f}; ///< world, m; y = the airfield's elevation
        float heading = 0.0f;           ///< degrees about world up, 0 faces +z, 90 faces +x
    };

    /// A flat area with a runway, from which squadrons can start.
    struct AirfieldSite {
        std::string airfieldName;
        int id = 0;                     ///< its index in `airfields`, as squadrons store it
        int team = 0;                   ///< the side using it: 0 Ally, 1 Axis, 2 Neutral
        engine::Vector3 position{0.0f}; ///< world, m: runway centre; y = elevation above sea level
        float runwayHeading = 0.0f;     ///< degrees about world up, 0 along +z, 90 along +x
        float runwayLength = 1000.0f;   ///< m
        float runwayWidth = 50.0f;      ///< m
        /// A paved runway with a perimeter track, or a grass field (false).
        bool pavedRunway = false;
        std::vector<SpawnPlace> spawnLocations;
    };

    MapData() = default;

    /// The map's climate by hour of the day (0…24), °C; read by the weather.
    engine::ResponseCurve temperature;
    /// °C: climate shift in winter, read by the weather.
    float winterOffset = 10.0f;
    /// m: the height encoded by the top of the grid's range (see the banner).
    float maxHeight = 300.0f;
    /// The terrain height grid (see the banner); empty until a map is loaded.
    std::vector<HeightArrayShort> heightMap;
    /// Name of the flying scene loaded for this map.
    std::string assignedScene = "Map";
    /// m: world z at the minimap's top and bottom edges, world x at its right and left edges.
    float upRef = 1000.0f;
    float downRef = -1000.0f;
    float rightRef = 1000.0f;
    float leftRef = -1000.0f;
    /// The minimap's size in pixels, captured before its first frame.
    engine::Vector2 defaultSize{1024.0f, 1024.0f};

    /// m: world x (in .x) and z (in .y) of grid sample (0, 0).
    engine::Vector2 origin{0.0f};
    /// m: distance between neighbouring grid samples, along x and along z.
    float spaceBetweenPoints = 5.0f;
    /// The map's name as menus show it.
    std::string mapName;
    /// Degrees, east and north positive: where on Earth the map lies (the sun's path).
    double latitude = 50.5;
    double longitude = 0.0;
    /// The land-use layer (game/LandUse.h): class of sample (i, k) at k × columns + i;
    /// empty when the map has none.
    std::vector<uint8_t> landUse;
    /// The class at a sample; Pasture without a layer, Sea outside the grid.
    uint8_t LandUseAt(int i, int k) const;

    /// The map's airfields; a squadron's stored airfield index points into this list.
    std::vector<AirfieldSite> airfields;

    /// Minimap-relative (0…1 across, 0…1 up; each clamped) to world (x, z) in m.
    engine::Vector2 RealMapPosition(const engine::Vector2& relativePosition) const;

    /// m above sea level of a stored sample.
    static float DecodeHeight(int16_t sample, float maxHeight);
    /// The authoring conversion of a height to a sample: rounded, and saturated to the
    /// 16-bit range, so heights at or above maxHeight give 32767 and heights at or below
    /// sea level (and NaN, or a maxHeight that is not positive) give −32768.
    static int16_t EncodeHeight(float height, float maxHeight);

    /// Reads a map file ("content/maps/channel/map.json") and the height grid it names.
    /// Every problem goes to `report` with the file and field; broken fields keep their
    /// defaults and a broken grid leaves `heightMap` empty. True when nothing was wrong.
    bool Load(const std::filesystem::path& file, engine::ErrorReport& report);
    /// The same from a parsed file; `file` is its path on disk, against which the height
    /// grid is found.
    bool Load(const nlohmann::json& json, const std::string& file, engine::ErrorReport& report);

    /// Template fields (the grid and the airfields come from the map file only).
    static void DeclareFields(engine::FieldList& f);

private:
    bool LoadHeightGrid(const std::filesystem::path& png, const std::string& file,
                        const std::string& field, int columns, int rows, engine::ErrorReport& report);
    bool LoadLandUse(const std::filesystem::path& png, const std::string& file, const std::string& field, int columns,
                     int rows, engine::ErrorReport& report);
};

} // namespace vyr

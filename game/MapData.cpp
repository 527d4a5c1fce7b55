#include "game/MapData.h"

#include "game/LandUse.h"

#include "engine/assets/JsonReader.h"
#include "engine/math/Scalar.h"
#include "engine/scene/FieldCodec.h"

#include <stb_image.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>

namespace vyr {

namespace {

// Larger grids would be gigabytes of samples: a corrupt header, not a map.
constexpr int kMaxGridSamples = 16385;
constexpr std::uintmax_t kMaxPngBytes = 256u * 1024u * 1024u;

// World positions (m; a map is at most a few hundred km across), headings (degrees)
// and temperatures (°C).
constexpr engine::FieldRange kWorldPosition = engine::FieldRange::Signed(1e7);
constexpr engine::FieldRange kHeading = engine::FieldRange::Signed(360);
constexpr engine::FieldRange kTemperature = engine::FieldRange::Signed(100);

// The grid's file name comes from content: only a plain name in the map's own folder
// is accepted, so a map file can never make the game open something elsewhere.
bool IsPlainFileName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0' || c == ':') return false;
    return true;
}

void ReadSpawnPlace(const engine::JsonReader& r, MapData::SpawnPlace& place)
{
    r.Required("position", place.position, kWorldPosition);
    r.Read("heading", place.heading, kHeading);
    r.ReportUnknownFields({"position", "heading"});
}

void ReadAirfield(const engine::JsonReader& r, int index, MapData::AirfieldSite& site)
{
    site.id = index;
    r.Required("airfieldName", site.airfieldName);
    int id = index;
    if (r.Read("id", id) && id != index)
        r.Error("id", "must equal the airfield's place in the list (" + std::to_string(index) + ")");
    if (!r.Has("side")) r.Error("side", "missing: an airfield belongs to \"Ally\", \"Axis\" or \"Neutral\"");
    r.ReadEnum("side", site.team, {{"Ally", 0}, {"Axis", 1}, {"Neutral", 2}});
    r.Required("position", site.position, kWorldPosition);
    r.Read("runwayHeading", site.runwayHeading, kHeading);
    r.ReadInRange("runwayLength", site.runwayLength, 1.0f, 100000.0f);
    r.ReadInRange("runwayWidth", site.runwayWidth, 1.0f, 10000.0f);
    std::string surface = "grass";
    if (r.Read("surface", surface) && surface != "grass" && surface != "paved")
        r.Error("surface", "must be \"grass\" or \"paved\", found \"" + surface + "\"");
    site.pavedRunway = surface == "paved";
    std::vector<engine::JsonReader> places = r.RequiredElements("spawnLocations");
    site.spawnLocations.resize(places.size());
    for (size_t i = 0; i < places.size(); ++i) ReadSpawnPlace(places[i], site.spawnLocations[i]);
    r.ReportUnknownFields({"airfieldName", "id", "side", "position", "runwayHeading", "runwayLength",
                           "runwayWidth", "surface", "spawnLocations"});
}

// A picture of the grid must have the size the metadata states, or it is another map's.
bool SizeMatches(const std::string& pngName, int width, int height, int columns, int rows, const std::string& file,
                 const std::string& field, engine::ErrorReport& report)
{
    if (width == columns && height == rows) return true;
    report.Add(file, field,
               "\"" + pngName + "\" is " + std::to_string(width) + " x " + std::to_string(height) +
                   " but gridSize says " + std::to_string(columns) + " x " + std::to_string(rows));
    return false;
}

} // namespace

engine::Vector2 MapData::RealMapPosition(const engine::Vector2& relativePosition) const
{
    return {engine::Lerp(leftRef, rightRef, relativePosition.x),
            engine::Lerp(downRef, upRef, relativePosition.y)};
}

float MapData::DecodeHeight(int16_t sample, float maxHeight)
{
    return maxHeight * (static_cast<float>(sample) + 32768.0f) / 65536.0f;
}

int16_t MapData::EncodeHeight(float height, float maxHeight)
{
    // Saturate instead of letting the cast wrap: a peak just above maxHeight would
    // otherwise come back as a hole at sea level, and a trench as a mountain.
    if (!(maxHeight > 0.0f) || !(height > 0.0f)) return -32768;
    const double scaled = std::round(double(height) / double(maxHeight) * 65536.0 - 32768.0);
    if (scaled >= 32767.0) return 32767;
    if (scaled <= -32768.0) return -32768;
    return static_cast<int16_t>(scaled);
}

bool MapData::Load(const std::filesystem::path& file, engine::ErrorReport& report)
{
    const std::string name = file.generic_string();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        report.Add(name, "", "cannot open the map file");
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        report.Add(name, "", "not valid JSON");
        return false;
    }
    return Load(json, name, report);
}

bool MapData::Load(const nlohmann::json& json, const std::string& file, engine::ErrorReport& report)
{
    const size_t errorsBefore = report.Count();
    const engine::JsonReader r(json, file, report);
    if (!json.is_object()) {
        r.Error("a map file must be a JSON object");
        return false;
    }

    r.Read("name", mapName);
    r.Read("assignedScene", assignedScene);
    r.ReadInRange("maxHeight", maxHeight, 1.0f, 100000.0f);
    float seaLevel = 0.0f;
    if (r.Read("seaLevel", seaLevel) && seaLevel != 0.0f)
        r.Error("seaLevel", "the sea lies at y = 0 in every map; heights are measured from it");
    r.ReadInRange("spaceBetweenPoints", spaceBetweenPoints, 0.01f, 100000.0f);
    r.Required("origin", origin, kWorldPosition);
    r.Read("upRef", upRef, kWorldPosition);
    r.Read("downRef", downRef, kWorldPosition);
    r.Read("rightRef", rightRef, kWorldPosition);
    r.Read("leftRef", leftRef, kWorldPosition);
    r.Read("defaultSize", defaultSize, engine::FieldRange::Positive(1e5));
    r.Read("winterOffset", winterOffset, kTemperature);
    engine::ReadField(r, "temperature", temperature, kTemperature); // °C against the hour

    std::vector<engine::JsonReader> sites = r.Elements("airfields");
    airfields.assign(sites.size(), AirfieldSite{});
    for (size_t i = 0; i < sites.size(); ++i) ReadAirfield(sites[i], static_cast<int>(i), airfields[i]);

    // The grid: its size is stated in the metadata so that a PNG of the wrong map is caught.
    heightMap.clear();
    std::vector<int> gridSize;
    std::string gridFile;
    const bool sized = r.Required("gridSize", gridSize);
    if (sized && (gridSize.size() != 2 || gridSize[0] < 1 || gridSize[1] < 1 ||
                  gridSize[0] > kMaxGridSamples || gridSize[1] > kMaxGridSamples)) {
        r.Error("gridSize", "expected [columns along x, rows along z], each 1 to " +
                                std::to_string(kMaxGridSamples));
    } else if (r.Required("heightMap", gridFile)) {
        if (!IsPlainFileName(gridFile))
            r.Error("heightMap", "must be a file name in the map's folder, found \"" + gridFile + "\"");
        else if (sized)
            LoadHeightGrid(std::filesystem::path(file).parent_path() / gridFile, file,
                           r.PathOf("heightMap"), gridSize[0], gridSize[1], report);
    }

    landUse.clear();
    std::string landUseFile;
    if (r.Read("landUse", landUseFile)) {
        if (!IsPlainFileName(landUseFile))
            r.Error("landUse", "must be a file name in the map's folder, found \"" + landUseFile + "\"");
        else if (sized && !heightMap.empty())
            LoadLandUse(std::filesystem::path(file).parent_path() / landUseFile, file, r.PathOf("landUse"), gridSize[0],
                        gridSize[1], report);
    }
    r.ReadInRange("latitude", latitude, -90.0, 90.0);
    r.ReadInRange("longitude", longitude, -180.0, 180.0);

    // Airfields outside the grid would spawn aircraft over unknown terrain.
    if (!heightMap.empty()) {
        const float xMax = origin.x + float(gridSize[0] - 1) * spaceBetweenPoints;
        const float zMax = origin.y + float(gridSize[1] - 1) * spaceBetweenPoints;
        for (size_t i = 0; i < airfields.size(); ++i) {
            const engine::Vector3& p = airfields[i].position;
            if (p.x < origin.x || p.x > xMax || p.z < origin.y || p.z > zMax)
                sites[i].Error("position", "lies outside the height grid");
        }
    }

    r.ReportUnknownFields({"name", "assignedScene", "maxHeight", "seaLevel", "spaceBetweenPoints", "origin",
                           "upRef", "downRef", "rightRef", "leftRef", "defaultSize", "winterOffset",
                           "temperature", "airfields", "gridSize", "heightMap", "generator", "landUse",
                           "latitude", "longitude"});
    return report.Count() == errorsBefore;
}

bool MapData::LoadHeightGrid(const std::filesystem::path& png, const std::string& file,
                             const std::string& field, int columns, int rows, engine::ErrorReport& report)
{
    const std::string pngName = png.generic_string();
    std::error_code ec;
    const std::uintmax_t bytes = std::filesystem::file_size(png, ec);
    if (ec) {
        report.Add(file, field, "cannot read the height grid \"" + pngName + "\"");
        return false;
    }
    if (bytes > kMaxPngBytes || bytes > std::uintmax_t(INT32_MAX)) {
        report.Add(file, field, "the height grid \"" + pngName + "\" is too large");
        return false;
    }
    std::ifstream in(png, std::ios::binary);
    std::vector<unsigned char> data(static_cast<size_t>(bytes));
    if (!in.read(reinterpret_cast<char*>(data.data()), std::streamsize(data.size()))) {
        report.Add(file, field, "cannot read the height grid \"" + pngName + "\"");
        return false;
    }

    const int length = static_cast<int>(data.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data.data(), length, &width, &height, &channels)) {
        report.Add(file, field, "\"" + pngName + "\" is not a readable image (" + stbi_failure_reason() + ")");
        return false;
    }
    if (channels != 1 || !stbi_is_16_bit_from_memory(data.data(), length)) {
        report.Add(file, field, "\"" + pngName + "\" must be a 16-bit grayscale PNG");
        return false;
    }
    if (!SizeMatches(pngName, width, height, columns, rows, file, field, report)) return false;
    std::unique_ptr<stbi_us, void (*)(void*)> pixels(
        stbi_load_16_from_memory(data.data(), length, &width, &height, &channels, 1), stbi_image_free);
    if (!pixels) {
        report.Add(file, field, "\"" + pngName + "\" cannot be decoded (" + stbi_failure_reason() + ")");
        return false;
    }

    heightMap.assign(size_t(columns), HeightArrayShort{});
    for (int i = 0; i < columns; ++i) {
        std::vector<int16_t>& column = heightMap[size_t(i)].array;
        column.resize(size_t(rows));
        // Row 0 of the picture is the grid's last row (+z up, like the minimap).
        for (int k = 0; k < rows; ++k)
            column[size_t(k)] = static_cast<int16_t>(int(pixels.get()[size_t(rows - 1 - k) * size_t(columns) + size_t(i)]) - 32768);
    }
    return true;
}

bool MapData::LoadLandUse(const std::filesystem::path& png, const std::string& file, const std::string& field,
                          int columns, int rows, engine::ErrorReport& report)
{
    const std::string pngName = png.generic_string();
    int width = 0, height = 0, channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load(pngName.c_str(), &width, &height, &channels, 1),
                                                     stbi_image_free);
    if (!pixels) {
        report.Add(file, field, "\"" + pngName + "\" cannot be read as a picture (" + stbi_failure_reason() + ")");
        return false;
    }
    if (!SizeMatches(pngName, width, height, columns, rows, file, field, report)) return false;
    landUse.assign(size_t(columns) * size_t(rows), 0);
    int unknown = 0;
    for (int k = 0; k < rows; ++k)
        for (int i = 0; i < columns; ++i) {
            uint8_t v = pixels.get()[size_t(rows - 1 - k) * size_t(columns) + size_t(i)];
            if (v >= kLandUseCount) {
                ++unknown;
                v = uint8_t(LandUse::Pasture);
            }
            landUse[size_t(k) * size_t(columns) + size_t(i)] = v;
        }
    if (unknown > 0)
        report.Add(file, field, std::to_string(unknown) + " samples of \"" + pngName + "\" hold no known land-use class (0 to " +
                                    std::to_string(kLandUseCount - 1) + "); they are pasture");
    return unknown == 0;
}

uint8_t MapData::LandUseAt(int i, int k) const
{
    const int columns = int(heightMap.size());
    const int rows = columns > 0 ? int(heightMap.front().array.size()) : 0;
    if (i < 0 || k < 0 || i >= columns || k >= rows) return uint8_t(LandUse::Sea);
    if (landUse.size() != size_t(columns) * size_t(rows)) return uint8_t(LandUse::Pasture);
    return landUse[size_t(k) * size_t(columns) + size_t(i)];
}

void MapData::DeclareFields(engine::FieldList& f)
{
    f.Add("temperature", &MapData::temperature, engine::FieldRange::Signed(100));
    f.Add("winterOffset", &MapData::winterOffset, engine::FieldRange::Signed(100));
    f.Add("maxHeight", &MapData::maxHeight, engine::FieldRange::Positive(1e4));
    f.Add("assignedScene", &MapData::assignedScene);
    f.Add("upRef", &MapData::upRef, engine::FieldRange::Signed(1e7));
    f.Add("downRef", &MapData::downRef, engine::FieldRange::Signed(1e7));
    f.Add("rightRef", &MapData::rightRef, engine::FieldRange::Signed(1e7));
    f.Add("leftRef", &MapData::leftRef, engine::FieldRange::Signed(1e7));
    f.Add("defaultSize", &MapData::defaultSize, engine::FieldRange::Positive(1e5));
    f.Add("origin", &MapData::origin, engine::FieldRange::Signed(1e7));
    f.Add("spaceBetweenPoints", &MapData::spaceBetweenPoints, engine::FieldRange::Positive(1e4));
    f.Add("mapName", &MapData::mapName);
}

} // namespace vyr

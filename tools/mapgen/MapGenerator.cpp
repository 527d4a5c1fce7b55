#include "tools/mapgen/MapGenerator.h"

#include "engine/scene/Random.h"
#include "game/LandUse.h"
#include "game/MapData.h"
#include "tools/mapgen/HeightPng.h"

#include <stb_image_write.h>
#include <stb_perlin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>

namespace vyr::tools {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Airfield layout, m: the flat area reaches this far past the runway's ends and to
// either side of its centreline, and blends into the terrain over kBlend.
constexpr double kRunwayLength = 1400.0;
constexpr double kRunwayWidth = 60.0;
constexpr double kFlatBeyondEnds = 300.0;
constexpr double kFlatHalfWidth = 350.0;
constexpr double kBlend = 700.0;
constexpr double kParkingOffset = 120.0;  // first parking place, beside the centreline
constexpr double kParkingSpacing = 35.0;  // each further place this far back…
constexpr double kParkingStepOut = 20.0;  // …and this far out: wider than a fighter's wingspan
constexpr int kPlacesPerEchelon = 6;     // keeps them well inside the flat ground
constexpr double kEchelonShift = 250.0;   // the next pair of echelons, further down the runway
constexpr double kMinAirfieldSpacing = 18000.0;
constexpr int kCandidatesPerAirfield = 600;

double SmoothStep(double edge0, double edge1, double x)
{
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

double Round1(double v)
{
    return std::round(v * 10.0) / 10.0;
}

// The terrain as a function of world x and z, before the airfields are flattened.
class Terrain {
public:
    Terrain(engine::Random& random, double halfExtent) : halfExtent_(halfExtent)
    {
        for (Layer& layer : layers_) {
            layer.offsetX = random.Range(0.0f, 200.0f);
            layer.offsetZ = random.Range(0.0f, 200.0f);
            layer.seed = random.Range(0, 256);
        }
        phase1_ = random.Range(0.0f, float(2.0 * kPi));
        phase2_ = random.Range(0.0f, float(2.0 * kPi));
    }

    /// World z of the channel's middle at world x; north of it is the Ally coast.
    double ChannelCentre(double x) const
    {
        return 6000.0 * std::sin(x / 17000.0 + phase1_) + 2500.0 * std::sin(x / 7300.0 + phase2_) +
               3500.0 * Fbm(kWarp, x / 20000.0, 0.0, 3);
    }

    /// m inland from the nearest coast (negative at sea).
    double Inland(double x, double z) const
    {
        const double halfWidth = 9000.0 + 3000.0 * Fbm(kWidth, x / 25000.0, 0.5, 2);
        // Bays and headlands at large scale, a ragged shore at small scale.
        const double shore = 3500.0 * Fbm(kBays, x / 18000.0, z / 18000.0, 2) +
                             900.0 * Fbm(kCoast, x / 4000.0, z / 4000.0, 3);
        const double coast = std::abs(z - ChannelCentre(x)) - halfWidth + shore;
        // The outer sea: a rounded square well inside the grid's edge.
        const double r = std::pow(std::pow(std::abs(x), 4.0) + std::pow(std::abs(z), 4.0), 0.25);
        const double border = halfExtent_ - 8000.0 - r + 4500.0 * Fbm(kBorder, x / 16000.0, z / 16000.0, 3) + shore * 0.4;
        return std::min(coast, border);
    }

    /// m above sea level; 0 at sea.
    double Height(double x, double z) const
    {
        const double d = Inland(x, z);
        if (d <= 0.0) return 0.0;
        const double plain = 45.0 * SmoothStep(0.0, 4000.0, d);
        const double undulation = 20.0 * Fbm(kUndulation, x / 1800.0, z / 1800.0, 4) * SmoothStep(0.0, 1500.0, d);
        const double hillMask =
            SmoothStep(2500.0, 14000.0, d) * (0.6 + 0.4 * Fbm(kHillMask, x / 30000.0, z / 30000.0, 2));
        const double ridge = Ridge(kRidge, x / 11000.0, z / 11000.0, 5);
        const double rolling = 0.5 + 0.5 * Fbm(kRolling, x / 5000.0, z / 5000.0, 4);
        const double hills = hillMask * (620.0 * std::pow(ridge, 1.5) + 160.0 * rolling);
        // Land never dips to the sea's level inland of the coast.
        return std::max(plain + undulation + hills, 0.3);
    }

private:
    enum LayerId { kWarp, kWidth, kBays, kCoast, kBorder, kUndulation, kHillMask, kRidge, kRolling, kLayerCount };
    struct Layer {
        float offsetX = 0.0f;
        float offsetZ = 0.0f;
        int seed = 0;
    };

    float Noise(LayerId id, double x, double z, int octave) const
    {
        const Layer& l = layers_[id];
        const double f = double(1 << octave);
        // z = 0.37: off the lattice, where Perlin noise is always 0.
        return stb_perlin_noise3_seed(float(x * f) + l.offsetX, float(z * f) + l.offsetZ, 0.37f + 0.61f * float(octave),
                                      0, 0, 0, (l.seed + octave * 31) & 255);
    }

    /// Fractal noise, about −1…1.
    double Fbm(LayerId id, double x, double z, int octaves) const
    {
        double sum = 0.0, amplitude = 1.0, norm = 0.0;
        for (int o = 0; o < octaves; ++o) {
            sum += amplitude * Noise(id, x, z, o);
            norm += amplitude;
            amplitude *= 0.5;
        }
        return std::clamp(sum / norm * 1.6, -1.0, 1.0);
    }

    /// Ridged fractal noise, 0…1: sharp crests where the noise crosses zero.
    double Ridge(LayerId id, double x, double z, int octaves) const
    {
        double sum = 0.0, amplitude = 1.0, norm = 0.0;
        for (int o = 0; o < octaves; ++o) {
            const double r = 1.0 - std::abs(double(Noise(id, x, z, o)));
            sum += amplitude * r * r;
            norm += amplitude;
            amplitude *= 0.5;
        }
        return std::clamp(sum / norm, 0.0, 1.0);
    }

    std::array<Layer, kLayerCount> layers_;
    double halfExtent_;
    double phase1_ = 0.0;
    double phase2_ = 0.0;
};

struct Airfield {
    std::string name;
    int team = 0;
    double x = 0.0, z = 0.0;
    double heading = 0.0; // degrees about world up, 0 along +z
    double elevation = 0.0;
};

// Direction of a heading in world x and z: 0 is +z, 90 is +x.
void HeadingAxes(double heading, double& forwardX, double& forwardZ)
{
    const double rad = heading * kPi / 180.0;
    forwardX = std::sin(rad);
    forwardZ = std::cos(rad);
}

// How far (m) a point lies outside the airfield's flat rectangle; 0 inside.
double OutsideFlat(const Airfield& a, double x, double z)
{
    double fx = 0.0, fz = 0.0;
    HeadingAxes(a.heading, fx, fz);
    const double dx = x - a.x, dz = z - a.z;
    const double along = dx * fx + dz * fz;
    const double across = dx * fz - dz * fx;
    const double outAlong = std::max(std::abs(along) - (kRunwayLength / 2.0 + kFlatBeyondEnds), 0.0);
    const double outAcross = std::max(std::abs(across) - kFlatHalfWidth, 0.0);
    return std::hypot(outAlong, outAcross);
}

// The height spread over the flat area's corners, ends, sides and centre: small on level ground.
double Roughness(const Terrain& terrain, double x, double z, double heading)
{
    double fx = 0.0, fz = 0.0;
    HeadingAxes(heading, fx, fz);
    const double halfLength = kRunwayLength / 2.0 + kFlatBeyondEnds;
    double lo = 1e9, hi = -1e9;
    for (int a = -2; a <= 2; ++a)
        for (int c = -1; c <= 1; ++c) {
            const double along = halfLength * a / 2.0, across = kFlatHalfWidth * c;
            const double h = terrain.Height(x + along * fx + across * fz, z + along * fz - across * fx);
            lo = std::min(lo, h);
            hi = std::max(hi, h);
        }
    return hi - lo;
}

bool PlaceAirfields(const MapGeneratorSettings& s, const Terrain& terrain, engine::Random& random, double halfExtent,
                    std::vector<Airfield>& out, std::string& error)
{
    static const std::array<std::array<const char*, 4>, 2> kNames = {{
        {"Northcliffe", "Ashby Down", "Kingsmoor", "Hollow Hill"},
        {"Saint-Aubin", "Valmont", "Courcelles", "Le Bosquet"},
    }};
    const double reach = 0.8 * halfExtent;
    for (int team = 0; team < 2; ++team) {
        for (int n = 0; n < s.airfieldsPerSide; ++n) {
            bool found = false;
            Airfield best;
            double bestScore = 0.0;
            for (int c = 0; c < kCandidatesPerAirfield; ++c) {
                const double heading = 5.0 * random.Range(0, 36);
                const double x = random.Range(float(-reach), float(reach));
                const double z = random.Range(float(-reach), float(reach));
                const double channel = terrain.ChannelCentre(x);
                const bool north = z > channel;
                if (north != (team == 0)) continue;
                if (terrain.Inland(x, z) < 3000.0) continue;
                const double h = terrain.Height(x, z);
                if (h > 150.0) continue;
                bool crowded = false;
                for (const Airfield& other : out)
                    crowded = crowded || std::hypot(other.x - x, other.z - z) < kMinAirfieldSpacing;
                if (crowded) continue;
                // Level and low ground first; then near the channel, facing the other side.
                const double score = Roughness(terrain, x, z, heading) + 0.2 * h + 0.0015 * std::abs(z - channel);
                if (!found || score < bestScore) {
                    found = true;
                    bestScore = score;
                    best = Airfield{{}, team, x, z, heading, h};
                }
            }
            if (!found) {
                error = "no room for airfield " + std::to_string(n + 1) + " of the " + (team == 0 ? "Ally" : "Axis") +
                        " side";
                return false;
            }
            best.name = n < int(kNames[team].size()) ? kNames[team][size_t(n)]
                                                     : std::string(team == 0 ? "Ally field " : "Axis field ") + std::to_string(n + 1);
            best.x = Round1(best.x);
            best.z = Round1(best.z);
            // The flat area sits exactly on a storable height, so the look-up there is exact.
            best.elevation = MapData::DecodeHeight(MapData::EncodeHeight(float(terrain.Height(best.x, best.z)), s.maxHeight),
                                                   s.maxHeight);
            out.push_back(best);
        }
    }
    return true;
}

// The land-use layer from the finished height grid: beaches and cliffs along the
// shore, towns around seeded centres (ports on the coast, market towns inland), woods
// on slopes and in noise patches, chalk downs and heath on the high ground, the
// airfields' mown grass, and between them a patchwork of fields ~400 m across.
class LandUseLayer {
public:
    LandUseLayer(const MapGeneratorSettings& s, const GeneratedMap& map, const std::vector<Airfield>& airfields,
                 double halfExtent)
        : s_(s), map_(map), airfields_(airfields), half_(halfExtent), random_(s.seed ^ 0x4C414E4455534531ull)
    {
        for (int& seed : noiseSeeds_) seed = random_.Range(0, 256);
        // Towns: candidates drawn until enough fall on low, dry ground.
        for (int tries = 0; tries < 4000 && int(towns_.size()) < 60; ++tries) {
            const double x = random_.Range(float(-half_), float(half_));
            const double z = random_.Range(float(-half_), float(half_));
            const double h = HeightAt(x, z);
            if (h <= 1.0 || h > 160.0) continue;
            const bool coast = NearSea(x, z, 1500.0);
            if (!coast && random_.Value() < 0.6f) continue; // most towns are ports
            bool crowded = false;
            for (const Town& t : towns_) crowded = crowded || std::hypot(t.x - x, t.z - z) < 5000.0;
            for (const Airfield& a : airfields_) crowded = crowded || std::hypot(a.x - x, a.z - z) < 2500.0;
            if (crowded) continue;
            towns_.push_back({x, z, double(random_.Range(350.0f, coast ? 1300.0f : 800.0f))});
        }
    }

    uint8_t At(int i, int k) const
    {
        const double x = -half_ + double(i) * s_.spaceBetweenPoints, z = -half_ + double(k) * s_.spaceBetweenPoints;
        const double h = Sample(i, k);
        if (h <= 0.0) return uint8_t(LandUse::Sea);
        double steepest = 0.0;
        bool seaNear = false;
        for (int dk = -1; dk <= 1; ++dk)
            for (int di = -1; di <= 1; ++di) {
                const double n = Sample(i + di, k + dk);
                seaNear = seaNear || n <= 0.0;
                steepest = std::max(steepest, std::abs(n - h) / (s_.spaceBetweenPoints * std::hypot(di, dk) + 1e-9));
            }
        for (const Airfield& a : airfields_)
            if (OutsideFlat(a, x, z) <= 0.0) return uint8_t(LandUse::Airfield);
        // Chalk cliffs along stretches of the shore, beaches between them.
        if (seaNear)
            return uint8_t(steepest > 0.2 || h > 12.0 || Noise(3, x / 6000.0, z / 6000.0) > 0.3 ? LandUse::Cliff
                                                                                                  : LandUse::Beach);
        if (h < 3.0) return uint8_t(LandUse::Beach);
        for (const Town& t : towns_) {
            const double d = std::hypot(t.x - x, t.z - z) / t.radius;
            if (d < 1.0 && Noise(0, x / 600.0, z / 600.0) * 0.35 + d < 1.0) return uint8_t(LandUse::Town);
        }
        const double woods = Noise(1, x / 3000.0, z / 3000.0) + 0.5 * Noise(2, x / 900.0, z / 900.0);
        if (steepest > 0.22 || woods > 0.55 - std::min(steepest, 0.2)) return uint8_t(LandUse::Woods);
        if (h > 430.0) return uint8_t(LandUse::Heath);
        // Chalk downs on the northern side's open high ground.
        if (h > 150.0 && Noise(3, x / 8000.0, z / 8000.0) > -0.2) return uint8_t(LandUse::Downs);
        // The patchwork: one crop per field cell, fields offset by row so they do not line up.
        const double cell = 400.0;
        const long row = long(std::floor(z / cell));
        const double shift = double((row * 7919) % 5) * 90.0;
        const long column = long(std::floor((x + shift) / cell));
        const uint32_t hash = uint32_t(row * 73856093) ^ uint32_t(column * 19349663) ^ uint32_t(s_.seed * 83492791u);
        switch ((hash >> 7) % 7u) {
        case 0: case 1: return uint8_t(LandUse::Wheat);
        case 2: return uint8_t(LandUse::Ploughed);
        case 3: case 4: return uint8_t(LandUse::Crops);
        default: return uint8_t(LandUse::Pasture);
        }
    }

private:
    struct Town {
        double x, z, radius;
    };

    double Sample(int i, int k) const
    {
        i = std::clamp(i, 0, map_.columns - 1);
        k = std::clamp(k, 0, map_.rows - 1);
        const uint16_t v = map_.pixels[size_t(map_.rows - 1 - k) * size_t(map_.columns) + size_t(i)];
        return MapData::DecodeHeight(int16_t(int(v) - 32768), s_.maxHeight);
    }

    double HeightAt(double x, double z) const
    {
        return Sample(int(std::lround((x + half_) / s_.spaceBetweenPoints)), int(std::lround((z + half_) / s_.spaceBetweenPoints)));
    }

    bool NearSea(double x, double z, double reach) const
    {
        for (int a = 0; a < 8; ++a) {
            const double angle = a * kPi / 4.0;
            if (HeightAt(x + reach * std::cos(angle), z + reach * std::sin(angle)) <= 0.0) return true;
        }
        return false;
    }

    double Noise(int layer, double x, double z) const
    {
        return stb_perlin_noise3_seed(float(x), 0.43f + 0.37f * float(layer), float(z), 0, 0, 0, noiseSeeds_[size_t(layer)]) +
               0.5 * stb_perlin_noise3_seed(float(x * 2.0), 0.91f, float(z * 2.0), 0, 0, 0, noiseSeeds_[size_t(layer)]);
    }

    const MapGeneratorSettings& s_;
    const GeneratedMap& map_;
    const std::vector<Airfield>& airfields_;
    double half_;
    engine::Random random_;
    std::array<int, 4> noiseSeeds_{};
    std::vector<Town> towns_;
};

void WritePngBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
}

nlohmann::ordered_json Vec3(double x, double y, double z)
{
    return nlohmann::ordered_json::array({Round1(x), y, Round1(z)});
}

nlohmann::ordered_json AirfieldJson(const Airfield& a, int id, int spawnCount)
{
    double fx = 0.0, fz = 0.0;
    HeadingAxes(a.heading, fx, fz);
    nlohmann::ordered_json places = nlohmann::ordered_json::array();
    for (int j = 0; j < spawnCount; ++j) {
        // Echelons beside the runway near its threshold, facing down the runway: each
        // place a step back and a step out from the one before, so that nobody parked
        // stands straight ahead of another. Six a side, then the next pair further on.
        const int group = j / kPlacesPerEchelon, k = j % kPlacesPerEchelon;
        const double side = group % 2 == 0 ? 1.0 : -1.0;
        const double along = -kRunwayLength / 2.0 + 100.0 + kEchelonShift * (group / 2) - kParkingSpacing * k;
        const double across = side * (kParkingOffset + kParkingStepOut * k);
        nlohmann::ordered_json place;
        place["position"] = Vec3(a.x + along * fx + across * fz, a.elevation, a.z + along * fz - across * fx);
        place["heading"] = a.heading;
        places.push_back(place);
    }
    nlohmann::ordered_json j;
    j["airfieldName"] = a.name;
    j["id"] = id;
    j["side"] = a.team == 0 ? "Ally" : "Axis";
    j["position"] = Vec3(a.x, a.elevation, a.z);
    j["runwayHeading"] = a.heading;
    j["runwayLength"] = kRunwayLength;
    j["runwayWidth"] = kRunwayWidth;
    // The second field of each side is paved; the first keeps its grass.
    j["surface"] = id % 2 == 1 ? "paved" : "grass";
    j["spawnLocations"] = places;
    return j;
}

} // namespace

bool GenerateMap(const MapGeneratorSettings& s, GeneratedMap& map, std::string& error)
{
    if (s.gridSize < 65 || s.gridSize > 8193) return error = "gridSize must be 65 to 8193 samples", false;
    if (!(s.spaceBetweenPoints > 0.0f) || !(s.maxHeight > 0.0f))
        return error = "spaceBetweenPoints and maxHeight must be positive", false;
    if (s.airfieldsPerSide < 0 || s.airfieldsPerSide > 8) return error = "airfieldsPerSide must be 0 to 8", false;
    if (s.spawnLocationsPerAirfield < 1 || s.spawnLocationsPerAirfield > 60)
        return error = "spawnLocationsPerAirfield must be 1 to 60", false;

    engine::Random random(s.seed);
    const double halfExtent = double(s.gridSize - 1) * double(s.spaceBetweenPoints) / 2.0;
    const Terrain terrain(random, halfExtent);
    std::vector<Airfield> airfields;
    if (!PlaceAirfields(s, terrain, random, halfExtent, airfields, error)) return false;

    map.columns = s.gridSize;
    map.rows = s.gridSize;
    map.pixels.assign(size_t(map.columns) * size_t(map.rows), 0);
    const double reach = kRunwayLength / 2.0 + kFlatBeyondEnds + kFlatHalfWidth + kBlend;
    for (int k = 0; k < map.rows; ++k) {
        const double z = -halfExtent + double(k) * s.spaceBetweenPoints;
        for (int i = 0; i < map.columns; ++i) {
            const double x = -halfExtent + double(i) * s.spaceBetweenPoints;
            double h = terrain.Height(x, z);
            for (const Airfield& a : airfields) {
                if (std::abs(x - a.x) > reach || std::abs(z - a.z) > reach) continue;
                const double w = 1.0 - SmoothStep(0.0, kBlend, OutsideFlat(a, x, z));
                h = w >= 1.0 ? a.elevation : h + (a.elevation - h) * w;
            }
            const int sample = MapData::EncodeHeight(float(h), s.maxHeight);
            map.pixels[size_t(map.rows - 1 - k) * size_t(map.columns) + size_t(i)] = uint16_t(sample + 32768);
        }
    }

    const LandUseLayer layer(s, map, airfields, halfExtent);
    map.landUse.assign(map.pixels.size(), 0);
    for (int k = 0; k < map.rows; ++k)
        for (int i = 0; i < map.columns; ++i)
            map.landUse[size_t(map.rows - 1 - k) * size_t(map.columns) + size_t(i)] = layer.At(i, k);

    nlohmann::ordered_json& j = map.metadata;
    j = nlohmann::ordered_json::object();
    j["name"] = s.name;
    j["assignedScene"] = s.name;
    j["generator"] = {{"tool", "vyr-mapgen"},
                      {"seed", s.seed},
                      {"note", "terrain generated from the seed; climate: a mild maritime summer, authored"}};
    j["heightMap"] = s.heightMapFile;
    j["landUse"] = s.landUseFile;
    j["latitude"] = s.latitude;
    j["longitude"] = s.longitude;
    j["gridSize"] = {map.columns, map.rows};
    j["spaceBetweenPoints"] = s.spaceBetweenPoints;
    j["origin"] = {-halfExtent, -halfExtent};
    j["maxHeight"] = s.maxHeight;
    j["seaLevel"] = 0;
    j["upRef"] = halfExtent;
    j["downRef"] = -halfExtent;
    j["rightRef"] = halfExtent;
    j["leftRef"] = -halfExtent;
    j["defaultSize"] = {1024, 1024};
    j["winterOffset"] = 10;
    j["temperature"] = {{0, 11}, {5, 9}, {14, 19}, {24, 11}};
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (size_t i = 0; i < airfields.size(); ++i)
        list.push_back(AirfieldJson(airfields[i], int(i), s.spawnLocationsPerAirfield));
    j["airfields"] = list;
    return true;
}

bool WriteMap(const GeneratedMap& map, const MapGeneratorSettings& s, const std::filesystem::path& folder,
              std::string& error)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return error = "cannot create " + folder.generic_string() + ": " + ec.message(), false;
    if (!WriteGray16Png(folder / s.heightMapFile, map.columns, map.rows, map.pixels, error)) return false;
    std::vector<unsigned char> landUse;
    if (!stbi_write_png_to_func(WritePngBytes, &landUse, map.columns, map.rows, 1, map.landUse.data(), map.columns))
        return error = "cannot encode the land-use layer", false;
    {
        const std::filesystem::path file = folder / s.landUseFile;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(landUse.data()), std::streamsize(landUse.size()));
        if (!out.flush()) return error = "cannot write " + file.generic_string(), false;
    }
    const std::filesystem::path file = folder / "map.json";
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << map.metadata.dump(2) << '\n';
    if (!out.flush()) return error = "cannot write " + file.generic_string(), false;
    return true;
}

} // namespace vyr::tools

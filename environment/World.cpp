#include "environment/World.h"

#include "environment/Clouds.h"
#include "environment/GroundBoard.h"
#include "environment/GroundColors.h"
#include "environment/Sky.h"
#include "environment/Sun.h"
#include "environment/Vegetation.h"
#include "environment/Weather.h"

#include "game/LandUse.h"
#include "game/MapData.h"

#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Terrain.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <stb_perlin.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace vyr::environment {

namespace {

using engine::Material;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Vector3;
using engine::Vector4;

MeshBuilder::HeightGrid GridOf(const MapData& map)
{
    MeshBuilder::HeightGrid grid;
    grid.width = int(map.heightMap.size());
    grid.length = grid.width > 0 ? int(map.heightMap.front().array.size()) : 0;
    for (const auto& column : map.heightMap) grid.length = std::min(grid.length, int(column.array.size()));
    if (grid.width < 2 || grid.length < 2) return {};
    grid.cellSize = map.spaceBetweenPoints;
    grid.heights.resize(size_t(grid.width) * size_t(grid.length));
    for (int k = 0; k < grid.length; ++k)
        for (int i = 0; i < grid.width; ++i)
            grid.heights[size_t(k) * size_t(grid.width) + size_t(i)] =
                MapData::DecodeHeight(map.heightMap[size_t(i)].array[size_t(k)], map.maxHeight);
    return grid;
}

std::shared_ptr<std::vector<Vector4>> GroundColors(const MapData& map, const MeshBuilder::HeightGrid& g, bool winter)
{
    auto colors = std::make_shared<std::vector<Vector4>>(g.heights.size());
    for (int k = 0; k < g.length; ++k)
        for (int i = 0; i < g.width; ++i) {
            const float h = g.At(i, k);
            const float dx = (g.At(i + 1, k) - g.At(i - 1, k)) / (2.0f * g.cellSize);
            const float dz = (g.At(i, k + 1) - g.At(i, k - 1)) / (2.0f * g.cellSize);
            const float up = 1.0f / std::sqrt(1.0f + dx * dx + dz * dz);
            const float x = float(i) * g.cellSize, z = float(k) * g.cellSize;
            const float variation = 0.5f + 0.5f * stb_perlin_noise3(x * 0.0023f, 0.5f, z * 0.0023f, 0, 0, 0) +
                                    0.25f * stb_perlin_noise3(x * 0.011f, 2.5f, z * 0.011f, 0, 0, 0);
            Vector4 c = GroundColor(map.LandUseAt(i, k), h, up, variation, winter);
            if (h <= 0.0f) {
                // The sea floor: pale sand in the shallows along the shore, dark farther out.
                int land = 0;
                for (int dk = -2; dk <= 2; ++dk)
                    for (int di = -2; di <= 2; ++di) land += g.At(i + di, k + dk) > 0.0f ? (std::abs(di) <= 1 && std::abs(dk) <= 1 ? 3 : 1) : 0;
                const float shallow = std::clamp(float(land) / 8.0f, 0.0f, 1.0f);
                c = Vector4(Vector3(0.05f, 0.12f, 0.15f) + (Vector3(0.70f, 0.70f, 0.58f) - Vector3(0.05f, 0.12f, 0.15f)) * shallow, 1.0f);
            }
            (*colors)[size_t(k) * size_t(g.width) + size_t(i)] = c;
        }
    return colors;
}

// A grey that tiles: furrows, tufts and patches of the ground seen up close, about
// 0.9 on average, multiplied with the land-use colours.
std::shared_ptr<engine::Texture> DetailTexture()
{
    constexpr int kSize = 256;
    engine::Bitmap image(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float n = 0.0f, amplitude = 0.5f;
            for (int octave = 0, f = 4; octave < 5; ++octave, f *= 2, amplitude *= 0.55f)
                n += amplitude * stb_perlin_noise3(float(x * f) / kSize, float(y * f) / kSize, 0.3f + float(octave), f, f, 0);
            const float v = std::clamp(0.9f + 0.35f * n, 0.6f, 1.0f);
            const uint8_t g = uint8_t(std::lround(v * 255.0f));
            uint8_t* p = &image.Pixels()[(size_t(y) * kSize + size_t(x)) * 4];
            p[0] = p[1] = p[2] = g;
            p[3] = 255;
        }
    return std::make_shared<engine::Texture>(std::move(image), "Ground Detail");
}

engine::Terrain* AddTerrain(engine::Scene& scene, const MapData& map, engine::Transform* root, bool winter)
{
    const MeshBuilder::HeightGrid grid = GridOf(map);
    if (!grid.Valid()) return nullptr;
    engine::SceneObject* object = scene.CreateObject("Terrain Mesh", root);
    object->GetTransform().SetLocalPosition({map.origin.x, 0.0f, map.origin.y});
    auto* terrain = object->AddComponent<engine::Terrain>();
    auto material = Material::Create("Terrain", Material::Shader::FullLit);
    material->smoothness = 0.05f;
    material->mainTexture = DetailTexture();
    // The detail texture darkens by 0.9 on average.
    material->color = Vector4(1.11f, 1.11f, 1.11f, 1.0f);
    terrain->material = material;
    terrain->options.uvTile = 240.0f;
    terrain->options.sampleColors = GroundColors(map, grid, winter);
    terrain->Build(grid);
    return terrain;
}

// A flat slab lying on the airfield's level ground, turned with its runway.
void Slab(engine::Scene& scene, engine::Transform* parent, const Vector3& localCentre, const Vector3& size,
          const std::shared_ptr<Material>& material, const char* name)
{
    engine::SceneObject* o = scene.CreateObject(name, parent);
    o->GetTransform().SetLocalPosition(localCentre);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = std::make_shared<Mesh>(MeshBuilder::Box(size));
    r->SetSharedMaterial(material);
}

// The landing ground (its grass is the land-use layer's): either a paved runway with
// its perimeter track or, on a grass field, a lighter mown landing strip.
void AddAirfields(engine::Scene& scene, const MapData& map, engine::Transform* root, bool winter)
{
    auto strip = Material::Create("Landing Strip", Material::Shader::FullLit,
                                  winter ? Vector4(0.44f, 0.50f, 0.33f, 1.0f) : Vector4(0.42f, 0.58f, 0.26f, 1.0f));
    strip->smoothness = 0.05f;
    auto paved = Material::Create("Runway", Material::Shader::FullLit, {0.42f, 0.41f, 0.39f, 1.0f});
    paved->smoothness = 0.15f;
    constexpr float kTrack = 14.0f;
    for (const MapData::AirfieldSite& a : map.airfields) {
        engine::SceneObject* field = scene.CreateObject("Airfield " + a.airfieldName, root);
        field->GetTransform().SetLocalPosition(a.position);
        field->GetTransform().SetLocalRotation(engine::AngleAxis(a.runwayHeading, engine::kUp));
        engine::Transform* t = &field->GetTransform();
        if (a.pavedRunway) {
            Slab(scene, t, {0.0f, 0.0f, 0.0f}, {a.runwayWidth, 0.7f, a.runwayLength}, paved, "Runway");
            // The perimeter track: round the runway at a taxiing distance, with two links to it.
            const float across = a.runwayWidth * 0.5f + 180.0f, along = a.runwayLength * 0.5f + 120.0f;
            Slab(scene, t, {across, 0.0f, 0.0f}, {kTrack, 0.6f, 2.0f * along}, paved, "Perimeter Track");
            Slab(scene, t, {-across, 0.0f, 0.0f}, {kTrack, 0.6f, 2.0f * along}, paved, "Perimeter Track");
            Slab(scene, t, {0.0f, 0.0f, along}, {2.0f * across + kTrack, 0.6f, kTrack}, paved, "Perimeter Track");
            Slab(scene, t, {0.0f, 0.0f, -along}, {2.0f * across + kTrack, 0.6f, kTrack}, paved, "Perimeter Track");
            Slab(scene, t, {across * 0.5f, 0.0f, along - 40.0f}, {across, 0.6f, kTrack}, paved, "Link");
            Slab(scene, t, {-across * 0.5f, 0.0f, -along + 40.0f}, {across, 0.6f, kTrack}, paved, "Link");
        } else {
            Slab(scene, t, {0.0f, 0.0f, 0.0f}, {a.runwayWidth * 1.6f, 0.6f, a.runwayLength}, strip, "Landing Strip");
        }
    }
}

GroundBoard* AddBoard(engine::Scene& scene, engine::Transform* root, const MapData& map, const char* name, float cellSize,
                      int rings, float sinkDepth, float maxHeight, std::shared_ptr<Material> material,
                      const engine::Terrain& terrain, GroundBoard::CellBuilder builder)
{
    engine::SceneObject* o = scene.CreateObject(name, root);
    o->GetTransform().SetLocalPosition({map.origin.x, 0.0f, map.origin.y});
    auto* board = o->AddComponent<GroundBoard>();
    board->cellSize = cellSize;
    board->rings = rings;
    board->sinkDepth = sinkDepth;
    board->maxHeight = maxHeight;
    board->material = std::move(material);
    board->terrain = &terrain;
    board->builder = std::move(builder);
    return board;
}

void AddSea(engine::Scene& scene, const MapData* map, engine::Transform* root)
{
    float extent = 100000.0f;
    Vector3 centre(0.0f);
    if (map && !map->heightMap.empty()) {
        extent = float(map->heightMap.size()) * map->spaceBetweenPoints;
        centre = {map->origin.x + extent * 0.5f, 0.0f, map->origin.y + extent * 0.5f};
    }
    engine::SceneObject* sea = scene.CreateObject("Sea", root);
    sea->GetTransform().SetLocalPosition(centre);
    auto* r = sea->AddComponent<engine::MeshRenderer>();
    r->mesh = std::make_shared<Mesh>(MeshBuilder::SeaPlane(extent * 3.0f, 8, Vector4(1.0f)));
    // Translucent where one looks down into it, so the shallows by the shore show.
    auto material = Material::Create("Sea", Material::Shader::Water, {0.05f, 0.17f, 0.24f, 0.82f});
    material->blend = engine::Material::Blend::Alpha;
    material->smoothness = 0.85f;
    r->SetSharedMaterial(material);
}

} // namespace

WorldBudget BudgetAt(int qualityLevel)
{
    static constexpr WorldBudget kBudgets[engine::QualitySettings::kLevelCount] = {
        {50, 1, 0}, {90, 1, 1}, {140, 2, 2}, {220, 3, 3}};
    return kBudgets[std::clamp(qualityLevel, 0, engine::QualitySettings::kLevelCount - 1)];
}

Clouds* AddClouds(engine::Scene& scene, const WorldOptions& o, int drawn)
{
    if (!(o.cloudCover > 0.0f)) return nullptr;
    engine::SceneObject* layer = scene.CreateObject("Clouds", o.mapRoot);
    auto* clouds = layer->AddComponent<Clouds>();
    clouds->seed = o.seed;
    clouds->cover = o.cloudCover;
    clouds->minAltitude = o.cloudBase;
    clouds->maxAltitude = o.cloudBase + 250.0f;
    if (o.map && !o.map->heightMap.empty()) {
        const float extent = float(o.map->heightMap.size() - 1) * o.map->spaceBetweenPoints;
        layer->GetTransform().SetLocalPosition({o.map->origin.x + extent * 0.5f, 0.0f, o.map->origin.y + extent * 0.5f});
        clouds->spread = 0.75f * extent * 0.5f;
    }
    clouds->maxDrawn = drawn;
    clouds->Generate();
    return clouds;
}

WorldParts BuildWorld(engine::Scene& scene, const WorldOptions& o)
{
    WorldParts parts;
    engine::SceneObject* env = scene.CreateObject("Environment");
    parts.weather = env->AddComponent<Weather>();
    parts.weather->map = o.map;
    if (o.store) parts.weather->ReadMission(*o.store);

    engine::SceneObject* sunObject = scene.CreateObject("Sun");
    auto* sunLight = sunObject->AddComponent<engine::DirectionalLight>();
    auto* settings = sunObject->AddComponent<engine::RenderSettings>();
    settings->fogMode = engine::RenderSettings::FogMode::ExponentialSquared;
    engine::SceneObject* moonObject = scene.CreateObject("Moon");
    auto* moonLight = moonObject->AddComponent<engine::DirectionalLight>();
    parts.sun = sunObject->AddComponent<Sun>();
    parts.sun->sunLight = sunLight;
    parts.sun->moonLight = moonLight;
    parts.sun->weather = parts.weather;
    parts.sun->SetSeason(parts.weather->winter);
    if (o.map) parts.sun->SetLocation(o.map->longitude, o.map->latitude);
    parts.sun->SetPosition();

    const WorldBudget budget = BudgetAt(engine::QualitySettings::GetQualityLevel());
    if (o.map) {
        parts.terrain = AddTerrain(scene, *o.map, o.mapRoot, parts.weather->winter);
        AddAirfields(scene, *o.map, o.mapRoot, parts.weather->winter);
    }
    if (o.map && parts.terrain && o.dressing) {
        VegetationSettings vegetation;
        vegetation.winter = parts.weather->winter;
        const MapData& map = *o.map;
        const engine::Terrain& ground = *parts.terrain;
        auto leaves = Material::Create("Trees", Material::Shader::FullLit);
        leaves->smoothness = 0.0f;
        parts.trees = AddBoard(scene, o.mapRoot, map, "Trees", 500.0f, budget.treeRings, 18.0f, 3000.0f, leaves, ground,
                               [&map, &ground, vegetation](int i, int j) { return TreeCell(map, ground, i, j, 500.0f, vegetation); });
        if (budget.grassRings > 0) {
            auto blades = Material::Create("Grass", Material::Shader::SimpleLit);
            blades->doubleSided = true;
            parts.grass = AddBoard(scene, o.mapRoot, map, "Grass", 40.0f, budget.grassRings, 0.6f, 120.0f, blades, ground,
                                   [&map, &ground, vegetation](int i, int j) { return GrassCell(map, ground, i, j, 40.0f, vegetation); });
        }
    }
    AddSea(scene, o.map, o.mapRoot);

    if (o.dressing) parts.clouds = AddClouds(scene, o, budget.clouds);

    engine::SceneObject* skyObject = scene.CreateObject("Sky");
    parts.sky = skyObject->AddComponent<Sky>();
    parts.sky->sun = parts.sun;
    parts.sky->sunLight = sunLight;
    parts.sky->moonLight = moonLight;
    parts.sky->settings = settings;
    parts.sky->clouds = parts.clouds;
    parts.sky->Build();
    return parts;
}

} // namespace vyr::environment

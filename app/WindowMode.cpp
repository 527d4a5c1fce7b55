#include "app/WindowMode.h"

#include "aircraft/Squadron.h"
#include "aircraft/VyrAircraft.h"
#include "app/GameSetup.h"
#include "camera/PlayerCamera.h"
#include "core/Features.h"
#include "core/TimeManager.h"
#include "game/FlyingScene.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "game/MapData.h"
#include "player/PlayerActions.h"
#include "player/PlayerCameraSubject.h"
#include "player/PlayerManager.h"
#include "ui/Log.h"
#include "ui/hud/UIManager.h"

#include "engine/math/Rotation.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/FrameRateCap.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Terrain.h"
#include "engine/render/Window.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/store/SettingsStore.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Gui.h"
#include "engine/widgets/MessageList.h"
#include "engine/widgets/ScreenRect.h"
#include "engine/widgets/Text.h"

#include <SDL.h>
#include <nlohmann/json.hpp>
#include <stb_image.h>
#include <stb_perlin.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <glm/geometric.hpp>
#include <memory>

namespace vyr::app {

namespace {

using engine::Material;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// ---------------------------------------------------------------- the ground

struct Ground {
    MeshBuilder::HeightGrid grid;
    Vector2 origin{0.0f}; ///< world x, z of sample (0, 0)
    std::string name;
};

// Reads a map folder: "map.json" (grid size, spacing, origin, maxHeight, the
// height picture's file name) and its 16-bit grayscale height picture, where a
// pixel u is the height maxHeight × u / 65536 and pixel row 0 is the far (+z) edge.
bool LoadMap(const std::filesystem::path& folder, Ground& out, engine::ErrorReport& report)
{
    const std::filesystem::path jsonFile = folder / "map.json";
    const std::string file = jsonFile.generic_string();
    std::ifstream in(jsonFile);
    if (!in) {
        report.Add(file, "", "cannot read the file");
        return false;
    }
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        report.Add(file, "", "not valid JSON");
        return false;
    }
    auto number = [&](const char* key, float fallback, bool& ok) {
        const auto it = j.find(key);
        if (it == j.end() || !it->is_number() || !std::isfinite(it->get<double>())) {
            report.Add(file, std::string("/") + key, "expected a number");
            ok = false;
            return fallback;
        }
        return it->get<float>();
    };
    bool ok = true;
    const float spacing = number("spaceBetweenPoints", 5.0f, ok);
    const float maxHeight = number("maxHeight", 300.0f, ok);
    if (ok && (!(spacing > 0.0f) || !(maxHeight > 0.0f))) {
        report.Add(file, spacing > 0.0f ? "/maxHeight" : "/spaceBetweenPoints", "must be positive");
        ok = false;
    }
    int columns = 0, rows = 0;
    if (auto g = j.find("gridSize"); g != j.end() && g->is_array() && g->size() == 2 && (*g)[0].is_number_integer() &&
                                     (*g)[1].is_number_integer()) {
        columns = (*g)[0].get<int>();
        rows = (*g)[1].get<int>();
    }
    if (columns < 2 || rows < 2 || columns > 16385 || rows > 16385) {
        report.Add(file, "/gridSize", "expected [columns, rows], each 2 to 16385");
        ok = false;
    }
    Vector2 origin(0.0f);
    if (auto o = j.find("origin"); o != j.end() && o->is_array() && o->size() == 2 && (*o)[0].is_number() &&
                                   (*o)[1].is_number())
        origin = {(*o)[0].get<float>(), (*o)[1].get<float>()};
    else
        report.Add(file, "/origin", "expected [x, z]; using [0, 0]");
    std::string picture;
    if (auto h = j.find("heightMap"); h != j.end() && h->is_string()) picture = h->get<std::string>();
    // The picture must lie in the map's own folder: a bare file name, nothing that climbs out.
    const std::filesystem::path pictureName(picture);
    if (picture.empty() || pictureName.has_parent_path() || pictureName.is_absolute() || picture == "." || picture == "..") {
        report.Add(file, "/heightMap", "expected the file name of the height picture in the map's folder");
        ok = false;
    }
    if (!ok) return false;

    const std::string png = (folder / pictureName).generic_string();
    int w = 0, h = 0, channels = 0;
    // The size is checked before decoding: a picture far larger than its grid is not read.
    if (!stbi_info(png.c_str(), &w, &h, &channels)) {
        report.Add(file, "/heightMap", "\"" + png + "\" cannot be read (" + stbi_failure_reason() + ")");
        return false;
    }
    if (channels != 1 || !stbi_is_16_bit(png.c_str())) {
        report.Add(file, "/heightMap", "\"" + png + "\" must be a 16-bit grayscale PNG");
        return false;
    }
    if (w != columns || h != rows) {
        report.Add(file, "/heightMap", "\"" + png + "\" is " + std::to_string(w) + " x " + std::to_string(h) +
                                           ", gridSize says " + std::to_string(columns) + " x " + std::to_string(rows));
        return false;
    }
    std::unique_ptr<stbi_us, void (*)(void*)> pixels(stbi_load_16(png.c_str(), &w, &h, &channels, 1), stbi_image_free);
    if (!pixels || w != columns || h != rows) {
        report.Add(file, "/heightMap", "\"" + png + "\" cannot be decoded (" + stbi_failure_reason() + ")");
        return false;
    }
    out.grid.width = columns;
    out.grid.length = rows;
    out.grid.cellSize = spacing;
    out.grid.heights.resize(size_t(columns) * size_t(rows));
    for (int k = 0; k < rows; ++k)
        for (int i = 0; i < columns; ++i) {
            const float u = float(pixels.get()[size_t(rows - 1 - k) * size_t(columns) + size_t(i)]);
            out.grid.heights[size_t(k) * size_t(columns) + size_t(i)] = maxHeight * u / 65536.0f;
        }
    out.origin = origin;
    out.name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : folder.filename().string();
    return true;
}

// An island of about 30 km with hills, for when no map exists.
Ground GeneratedIsland()
{
    Ground g;
    g.name = "generated island";
    const int n = 513;
    g.grid.width = g.grid.length = n;
    g.grid.cellSize = 60.0f;
    g.grid.heights.resize(size_t(n) * size_t(n));
    const float half = float(n - 1) * 0.5f;
    for (int k = 0; k < n; ++k)
        for (int i = 0; i < n; ++i) {
            const float x = (float(i) - half) / half, z = (float(k) - half) / half;
            const float r = std::sqrt(x * x + z * z);
            const float hills = stb_perlin_fbm_noise3(x * 2.5f, 0.3f, z * 2.5f, 2.0f, 0.5f, 5);
            const float ridges = stb_perlin_ridge_noise3(x * 1.5f, 0.7f, z * 1.5f, 2.0f, 0.5f, 1.0f, 4);
            const float h = (1.0f - r * 1.35f) * 260.0f + hills * 120.0f + ridges * 220.0f * std::max(0.0f, 0.8f - r);
            g.grid.heights[size_t(k) * size_t(n) + size_t(i)] = std::max(0.0f, h);
        }
    g.origin = {-half * g.grid.cellSize, -half * g.grid.cellSize};
    return g;
}

// A point of the grid on land near the sea, nearest to the middle of the map: the
// formation circles over the coast so that both show.
Vector2 CoastPoint(const Ground& g)
{
    const auto& grid = g.grid;
    const int stride = std::max(1, std::min(grid.width, grid.length) / 256);
    const int reach = std::max(2, int(1500.0f / grid.cellSize));
    const Vector2 middle(float(grid.width) * 0.5f, float(grid.length) * 0.5f);
    float best = engine::kInfinity;
    Vector2 found = middle;
    for (int k = reach; k < grid.length - reach; k += stride)
        for (int i = reach; i < grid.width - reach; i += stride) {
            if (grid.At(i, k) < 15.0f) continue;
            const bool seaNear = grid.At(i + reach, k) <= 0.0f || grid.At(i - reach, k) <= 0.0f ||
                                 grid.At(i, k + reach) <= 0.0f || grid.At(i, k - reach) <= 0.0f;
            if (!seaNear) continue;
            const float d = glm::length(Vector2(float(i), float(k)) - middle);
            if (d < best) {
                best = d;
                found = {float(i), float(k)};
            }
        }
    return g.origin + found * grid.cellSize;
}

float HighestGround(const Ground& g, const Vector2& world, float radius)
{
    const auto& grid = g.grid;
    const int ci = int((world.x - g.origin.x) / grid.cellSize), ck = int((world.y - g.origin.y) / grid.cellSize);
    const int r = int(radius / grid.cellSize);
    float highest = 0.0f;
    for (int k = ck - r; k <= ck + r; k += 2)
        for (int i = ci - r; i <= ci + r; i += 2) highest = std::max(highest, grid.At(i, k));
    return highest;
}

// ------------------------------------------------------------- the aircraft

void Paint(Mesh& mesh, const Vector4& top, const Vector4& bottom)
{
    std::vector<Vector4> colors(mesh.VertexCount());
    for (size_t i = 0; i < colors.size(); ++i) colors[i] = mesh.Normals()[i].y > -0.15f ? top : bottom;
    mesh.SetColors(std::move(colors));
}

Mesh Mirrored(const Mesh& m)
{
    Mesh out;
    const engine::CombineInstance ci{&m, glm::scale(engine::Matrix4(1.0f), Vector3(-1.0f, 1.0f, 1.0f)), -1};
    out.CombineMeshes({&ci, 1});
    return out;
}

struct AircraftMeshes {
    std::shared_ptr<Mesh> airframe;
    std::shared_ptr<Mesh> propeller;
};

// A single-engine fighter of about 9.5 m length and 11 m span, nose toward +z.
AircraftMeshes BuildPlaceholderAircraft(const Vector4& top, const Vector4& bottom)
{
    MeshBuilder::Loft body;
    struct S {
        float z, w, h, y;
    };
    const S sections[] = {{-5.2f, 0.10f, 0.30f, 0.30f}, {-4.0f, 0.38f, 0.60f, 0.18f}, {-2.0f, 0.78f, 1.02f, 0.06f},
                          {0.0f, 1.00f, 1.30f, 0.0f},   {1.5f, 1.05f, 1.32f, 0.0f},   {3.0f, 1.00f, 1.15f, -0.05f},
                          {3.9f, 0.86f, 0.95f, -0.05f}, {4.3f, 0.72f, 0.76f, -0.05f}};
    for (const S& s : sections) body.sections.push_back({{0.0f, s.y, s.z}, MeshBuilder::Ellipse(s.w, s.h, 20)});
    Mesh fuselage = MeshBuilder::LoftedBody(body);
    Paint(fuselage, top, bottom);

    MeshBuilder::Loft hood;
    const S canopySections[] = {{-0.7f, 0.10f, 0.10f, 0.62f}, {0.0f, 0.56f, 0.52f, 0.62f}, {1.2f, 0.60f, 0.56f, 0.62f},
                                {1.8f, 0.20f, 0.16f, 0.58f}};
    for (const S& s : canopySections) hood.sections.push_back({{0.0f, s.y, s.z}, MeshBuilder::Ellipse(s.w, s.h, 16)});
    hood.color = {0.20f, 0.26f, 0.32f, 1.0f};
    Mesh canopy = MeshBuilder::LoftedBody(hood);

    MeshBuilder::AirfoilSection wing;
    wing.rootLeading = {0.45f, -0.35f, 1.6f};
    wing.rootTrailing = {0.45f, -0.35f, -0.7f};
    wing.tipLeading = {5.5f, -0.02f, 0.85f};
    wing.tipTrailing = {5.5f, -0.02f, -0.25f};
    wing.thickness = MeshBuilder::Naca4(0.14f);
    wing.spanSegments = 3;
    Mesh rightWing = MeshBuilder::Airfoil(wing);
    Paint(rightWing, top, bottom);

    MeshBuilder::AirfoilSection tail;
    tail.rootLeading = {0.15f, 0.25f, -4.05f};
    tail.rootTrailing = {0.15f, 0.25f, -5.05f};
    tail.tipLeading = {2.0f, 0.25f, -4.55f};
    tail.tipTrailing = {2.0f, 0.25f, -5.10f};
    tail.thickness = MeshBuilder::Naca4(0.10f);
    Mesh rightTail = MeshBuilder::Airfoil(tail);
    Paint(rightTail, top, bottom);

    MeshBuilder::AirfoilSection fin;
    fin.rootLeading = {0.0f, 0.40f, -3.85f};
    fin.rootTrailing = {0.0f, 0.40f, -5.20f};
    fin.tipLeading = {0.0f, 1.90f, -4.80f};
    fin.tipTrailing = {0.0f, 1.90f, -5.30f};
    fin.up = engine::kRight;
    fin.thickness = MeshBuilder::Naca4(0.10f);
    fin.color = top;
    Mesh finMesh = MeshBuilder::Airfoil(fin);

    const Mesh leftWing = Mirrored(rightWing), leftTail = Mirrored(rightTail);
    const Mesh* parts[] = {&fuselage, &canopy, &rightWing, &leftWing, &rightTail, &leftTail, &finMesh};
    std::vector<engine::CombineInstance> instances;
    for (const Mesh* m : parts) instances.push_back({m, engine::Matrix4(1.0f), -1});
    AircraftMeshes out;
    out.airframe = std::make_shared<Mesh>("Airframe");
    out.airframe->CombineMeshes(instances);

    MeshBuilder::PropellerShape prop;
    prop.radius = 1.6f;
    Mesh blades = MeshBuilder::PropellerBlades(prop);
    MeshBuilder::Loft cone;
    cone.sections.push_back({{0.0f, 0.0f, -0.25f}, MeshBuilder::Ellipse(0.62f, 0.62f, 16)});
    cone.sections.push_back({{0.0f, 0.0f, 0.25f}, MeshBuilder::Ellipse(0.45f, 0.45f, 16)});
    cone.sections.push_back({{0.0f, 0.0f, 0.60f}, MeshBuilder::Ellipse(0.05f, 0.05f, 16)});
    cone.color = {0.75f, 0.12f, 0.10f, 1.0f};
    Mesh spinner = MeshBuilder::LoftedBody(cone);
    const engine::CombineInstance propParts[] = {{&blades, engine::Matrix4(1.0f), -1}, {&spinner, engine::Matrix4(1.0f), -1}};
    out.propeller = std::make_shared<Mesh>("Propeller");
    out.propeller->CombineMeshes(propParts);
    return out;
}

// ------------------------------------------------------- demo behaviours

// Flies its object round a circle at constant speed and bank, keeping a place in
// the formation (offset in the leader's frame: x right, y up, z forward).
class DemoFlight : public engine::Component {
public:
    Vector3 center{0.0f};
    float radius = 2000.0f;     ///< m
    float speed = 75.0f;        ///< m/s
    float angle = 0.0f;         ///< rad along the circle
    Vector3 offset{0.0f};

    void Update() override
    {
        angle += speed / radius * GetScene().GetTime().deltaTime;
        Place();
    }

    void Place()
    {
        // Counter-clockwise seen from above: the path turns left, the left wing down.
        const Vector3 leader = center + Vector3(std::cos(angle), 0.0f, std::sin(angle)) * radius;
        const Vector3 forward(-std::sin(angle), 0.0f, std::cos(angle));
        const float bank = std::atan(speed * speed / (9.81f * radius)) * engine::Rad2Deg;
        const Quaternion heading = engine::LookRotation(forward, engine::kUp);
        const Quaternion rotation = heading * engine::AngleAxis(bank, engine::kForward);
        GetTransform().SetPositionAndRotation(leader + rotation * offset, rotation);
    }
};

class Spin : public engine::Component {
public:
    float degreesPerSecond = 1500.0f;
    void Update() override
    {
        GetTransform().Rotate(engine::AngleAxis(degreesPerSecond * GetScene().GetTime().deltaTime, engine::kForward));
    }
};

// Circles the camera around a target, looking at it.
class OrbitCamera : public engine::Component {
public:
    engine::Transform* target = nullptr;
    float distance = 30.0f;  ///< m
    float height = 6.0f;     ///< m above the target
    float angle = 0.0f;      ///< rad
    float angularSpeed = 0.12f; ///< rad/s; 0 keeps the camera at its angle
    static constexpr int kExecutionOrder = 100; // after the aircraft moved

    void LateUpdate() override
    {
        if (!target) return;
        angle += angularSpeed * GetScene().GetTime().deltaTime;
        const Vector3 t = target->Position();
        const Vector3 around = target->Rotation() * Vector3(std::sin(angle), 0.0f, -std::cos(angle));
        Vector3 flat(around.x, 0.0f, around.z);
        flat = glm::length(flat) > 1e-3f ? glm::normalize(flat) : engine::kBack;
        const Vector3 pos = t + flat * distance + engine::kUp * height;
        GetTransform().SetPositionAndRotation(pos, engine::LookRotation(t - pos, engine::kUp));
    }
};

std::filesystem::path FirstMap(const std::filesystem::path& content)
{
    std::error_code ec;
    std::vector<std::filesystem::path> maps;
    for (const auto& e : std::filesystem::directory_iterator(content / "maps", ec))
        if (e.is_directory(ec) && std::filesystem::exists(e.path() / "map.json", ec)) maps.push_back(e.path());
    std::sort(maps.begin(), maps.end());
    return maps.empty() ? std::filesystem::path() : maps.front();
}

// The sun (a directional light with the scene's fog) and the sky dome around the origin.
engine::SceneObject* AddSkyAndSun(engine::Scene& scene)
{
    const float sunElevation = 38.0f, sunAzimuth = 150.0f;
    const Vector3 toSun(std::cos(sunElevation * engine::Deg2Rad) * std::sin(sunAzimuth * engine::Deg2Rad),
                        std::sin(sunElevation * engine::Deg2Rad),
                        std::cos(sunElevation * engine::Deg2Rad) * std::cos(sunAzimuth * engine::Deg2Rad));
    engine::SceneObject* sun = scene.CreateObject("Sun");
    sun->GetTransform().SetRotation(engine::LookRotation(-toSun));
    auto* light = sun->AddComponent<engine::DirectionalLight>();
    light->color = {1.0f, 0.95f, 0.86f};
    light->intensity = 1.05f;
    auto* settings = sun->AddComponent<engine::RenderSettings>();
    settings->fogColor = {0.70f, 0.78f, 0.87f};
    settings->fogDensity = 0.000055f;

    engine::SceneObject* sky = scene.CreateObject("Sky");
    auto* skyRenderer = sky->AddComponent<engine::MeshRenderer>();
    skyRenderer->mesh = std::make_shared<Mesh>(MeshBuilder::SkyDome({}, -toSun));
    skyRenderer->SetSharedMaterial(Material::Create("Sky", Material::Shader::Sky));

    return sky;
}

} // namespace

DemoWorld BuildDemoWorld(engine::Scene& scene, const DemoWorldOptions& options, engine::ErrorReport& report)
{
    DemoWorld world;
    Ground ground;
    const std::filesystem::path map = FirstMap(options.contentDir);
    if (map.empty() || !LoadMap(map, ground, report)) ground = GeneratedIsland();
    world.mapName = ground.name;

    AddSkyAndSun(scene);

    // Ground and sea.
    engine::SceneObject* terrainObject = scene.CreateObject("Terrain");
    terrainObject->GetTransform().SetPosition({ground.origin.x, 0.0f, ground.origin.y});
    world.terrain = terrainObject->AddComponent<engine::Terrain>();
    auto terrainMaterial = Material::Create("Terrain", Material::Shader::FullLit);
    terrainMaterial->smoothness = 0.05f;
    world.terrain->material = terrainMaterial;
    world.terrain->Build(ground.grid);

    engine::SceneObject* sea = scene.CreateObject("Sea");
    const float extent = float(std::max(ground.grid.width, ground.grid.length)) * ground.grid.cellSize;
    sea->GetTransform().SetPosition({ground.origin.x + extent * 0.5f, 0.0f, ground.origin.y + extent * 0.5f});
    auto* seaRenderer = sea->AddComponent<engine::MeshRenderer>();
    seaRenderer->mesh = std::make_shared<Mesh>(MeshBuilder::SeaPlane(extent * 3.0f, 8, Vector4(1.0f)));
    auto seaMaterial = Material::Create("Sea", Material::Shader::FullLit, {0.09f, 0.22f, 0.32f, 1.0f});
    seaMaterial->smoothness = 0.8f;
    seaRenderer->SetSharedMaterial(seaMaterial);

    // The formation.
    const Vector2 coast = CoastPoint(ground);
    const float altitude = std::max(350.0f, HighestGround(ground, coast, 2600.0f) + 300.0f);
    const AircraftMeshes allied = BuildPlaceholderAircraft({0.30f, 0.34f, 0.22f, 1.0f}, {0.62f, 0.66f, 0.66f, 1.0f});
    auto paint = Material::Create("Paint", Material::Shader::FullLit);
    paint->smoothness = 0.35f;
    auto propellerPaint = Material::Create("Propeller", Material::Shader::FullLit);
    world.aircraftTriangles = allied.airframe->TriangleCount() + allied.propeller->TriangleCount();
    const int count = std::clamp(options.aircraft, 0, 64);
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* plane = scene.CreateObject("Aircraft " + std::to_string(i + 1));
        auto* r = plane->AddComponent<engine::MeshRenderer>();
        r->mesh = allied.airframe;
        r->SetSharedMaterial(paint);
        engine::SceneObject* prop = scene.CreateObject("Propeller", &plane->GetTransform());
        prop->GetTransform().SetLocalPosition({0.0f, -0.05f, 4.55f});
        auto* pr = prop->AddComponent<engine::MeshRenderer>();
        pr->mesh = allied.propeller;
        pr->SetSharedMaterial(propellerPaint);
        prop->AddComponent<Spin>()->degreesPerSecond = 1500.0f + 37.0f * float(i);
        // A widening V behind the leader, alternating sides, each a little lower.
        auto* flight = plane->AddComponent<DemoFlight>();
        const int rank = (i + 1) / 2;
        const float side = i == 0 ? 0.0f : (i % 2 ? 1.0f : -1.0f);
        const float spacing = std::isfinite(options.spacing) ? std::clamp(options.spacing, 4.0f, 200.0f) : 16.0f;
        flight->offset = {side * spacing * float(rank), -1.5f * float(rank), -0.875f * spacing * float(rank)};
        flight->center = {coast.x, altitude, coast.y};
        flight->angle = 0.3f;
        flight->Place();
        world.aircraft.push_back(plane);
    }

    engine::SceneObject* cameraObject = scene.CreateObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    world.camera = cameraObject->AddComponent<engine::Camera>();
    world.camera->fieldOfView = 55.0f;
    world.camera->nearClipPlane = 1.0f;
    world.camera->farClipPlane = 45000.0f;
    auto* orbit = cameraObject->AddComponent<OrbitCamera>();
    orbit->target = world.aircraft.empty() ? nullptr : &world.aircraft.front()->GetTransform();
    orbit->distance = count > 2 ? 55.0f : 30.0f;
    orbit->height = 8.0f;
    orbit->angle = 0.7f;
    orbit->angularSpeed = options.orbit ? 0.12f : 0.0f;
    orbit->LateUpdate();
    if (!orbit->target) cameraObject->GetTransform().SetPositionAndRotation({coast.x, altitude, coast.y}, engine::kIdentityRotation);

    auto* post = cameraObject->AddComponent<engine::PostProcessVolume>();
    post->profile.vignette.intensity = 0.22f;
    post->profile.vignette.smoothness = 0.4f;
    post->profile.colorAdjustments.contrast = 6.0f;
    post->profile.colorAdjustments.saturation = 8.0f;
    return world;
}

namespace {

// Keeps the sky dome centred on the camera: the floating origin moves every root
// object, the dome too, but the dome must stay around the viewer.
class SkyFollow : public engine::Component {
public:
    static constexpr int kExecutionOrder = 2000; // after the camera placed itself
    void LateUpdate() override
    {
        if (const engine::Transform* cam = PlayerCamera::CamTr()) GetTransform().SetPosition(cam->Position());
    }
};

// The rendered ground of the map: the same height grid the terrain collider and the
// height look-up use, as a mesh under the map's root (so it moves with the floating
// origin).
engine::Terrain* AddMapTerrain(engine::Scene& scene, const MapData& map, engine::Transform* mapTr)
{
    MeshBuilder::HeightGrid grid;
    grid.width = int(map.heightMap.size());
    grid.length = grid.width > 0 ? int(map.heightMap.front().array.size()) : 0;
    for (const auto& column : map.heightMap) grid.length = std::min(grid.length, int(column.array.size()));
    if (grid.width < 2 || grid.length < 2) return nullptr;
    grid.cellSize = map.spaceBetweenPoints;
    grid.heights.resize(size_t(grid.width) * size_t(grid.length));
    for (int k = 0; k < grid.length; ++k)
        for (int i = 0; i < grid.width; ++i)
            grid.heights[size_t(k) * size_t(grid.width) + size_t(i)] =
                MapData::DecodeHeight(map.heightMap[size_t(i)].array[size_t(k)], map.maxHeight);
    engine::SceneObject* object = scene.CreateObject("Terrain Mesh", mapTr);
    object->GetTransform().SetLocalPosition({map.origin.x, 0.0f, map.origin.y});
    auto* terrain = object->AddComponent<engine::Terrain>();
    auto material = Material::Create("Terrain", Material::Shader::FullLit);
    material->smoothness = 0.05f;
    terrain->material = material;
    terrain->Build(grid);

    engine::SceneObject* sea = scene.CreateObject("Sea", mapTr);
    const float extent = float(std::max(grid.width, grid.length)) * grid.cellSize;
    sea->GetTransform().SetLocalPosition({map.origin.x + extent * 0.5f, 0.0f, map.origin.y + extent * 0.5f});
    auto* seaRenderer = sea->AddComponent<engine::MeshRenderer>();
    seaRenderer->mesh = std::make_shared<Mesh>(MeshBuilder::SeaPlane(extent * 3.0f, 8, Vector4(1.0f)));
    auto seaMaterial = Material::Create("Sea", Material::Shader::FullLit, {0.09f, 0.22f, 0.32f, 1.0f});
    seaMaterial->smoothness = 0.8f;
    seaRenderer->SetSharedMaterial(seaMaterial);
    return terrain;
}

// The aircraft have no meshes of their own yet: each gets the placeholder fighter,
// painted by its side, so that the player sees what he flies and whom he meets.
void DressAircraft()
{
    static const AircraftMeshes ally = BuildPlaceholderAircraft({0.30f, 0.34f, 0.22f, 1.0f}, {0.62f, 0.66f, 0.66f, 1.0f});
    static const AircraftMeshes axis = BuildPlaceholderAircraft({0.36f, 0.40f, 0.30f, 1.0f}, {0.55f, 0.68f, 0.80f, 1.0f});
    auto paint = Material::Create("Paint", Material::Shader::FullLit);
    paint->smoothness = 0.35f;
    for (const auto& squadron : Game::squadrons) {
        if (!squadron) continue;
        const AircraftMeshes& meshes = squadron->team == Game::Team::Ally ? ally : axis;
        for (const auto& ref : squadron->aircrafts) {
            VyrAircraft* a = ref.Get();
            if (!a || a->Object().GetComponentInChildren<engine::MeshRenderer>()) continue;
            engine::SceneObject* look = a->GetScene().CreateObject("Placeholder Look", &a->GetTransform());
            auto* r = look->AddComponent<engine::MeshRenderer>();
            r->mesh = meshes.airframe;
            r->SetSharedMaterial(paint);
        }
    }
}

} // namespace

int RunWindowMode(const WindowModeOptions& options)
{
    engine::Window::Settings ws;
    ws.title = "Vyr";
    ws.width = options.width > 0 ? options.width : 1280;
    ws.height = options.height > 0 ? options.height : 720;
    ws.fullscreen = options.fullscreen;
    std::string error;
    std::unique_ptr<engine::Window> window = engine::Window::Create(ws, error);
    if (!window) {
        std::fprintf(stderr, "vyr: %s\n", error.c_str());
        return kWindowUnavailable;
    }
    if (options.quality >= 0) engine::QualitySettings::SetQualityLevel(options.quality);
    // Gamepads and joysticks: a missing subsystem only means keyboard and mouse.
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0)
        std::fprintf(stderr, "vyr: no game controllers: %s\n", SDL_GetError());

    RegisterAllComponents();
    SetContentRoot(options.contentDir);
    // Without a store from the caller the mission lives only for this run.
    std::unique_ptr<engine::SettingsStore> ownStore;
    engine::SettingsStore* store = options.settings;
    if (!store) {
        ownStore = std::make_unique<engine::SettingsStore>(std::filesystem::path());
        store = ownStore.get();
    }
    engine::SettingsStore* previousStore = Features::Store();
    Features::SetStore(store);
    Features::SetScreenSize({float(ws.width), float(ws.height)});
    Game::Reset();
    PlayerManager::Reset();
    engine::InputSystem& input = engine::InputSystem::Shared();
    input.ScanDevices();

    int rc = 0;
    {
        engine::Renderer renderer(*window);
        if (!renderer.Ready()) {
            std::fprintf(stderr, "vyr: the renderer cannot start: %s\n", renderer.Error().c_str());
            Features::SetStore(previousStore);
            return 1;
        }
        engine::Gui gui(*window);
        engine::Scene scene("Flying");
        engine::PhysicsWorld physics(scene);
        Log::ResetLogs();
        Log::SetClock(&scene.GetTime());

        // The player's side first: its subject is the camera's before the camera starts.
        engine::SceneObject* playerObject = scene.CreateObject("Player");
        playerObject->AddComponent<TimeManager>();
        playerObject->AddComponent<PlayerManager>();
        playerObject->AddComponent<PlayerActions>();
        playerObject->AddComponent<PlayerCameraSubject>();

        engine::SceneObject* sky = AddSkyAndSun(scene);
        sky->AddComponent<SkyFollow>();

        FlyingSceneSetup setup;
        setup.contentRoot = options.contentDir;
        setup.map = options.map;
        setup.createPlayerCamera = [](GameManager& gm) {
            engine::SceneObject* rig = PlayerCamera::CreateRig(gm.GetScene());
            if (engine::Camera* cam = PlayerCamera::Cam()) cam->farClipPlane = 45000.0f;
            if (engine::Transform* camTr = PlayerCamera::CamTr()) {
                auto* post = camTr->Object().AddComponent<engine::PostProcessVolume>();
                post->profile.vignette.intensity = 0.22f;
                post->profile.vignette.smoothness = 0.4f;
                post->profile.colorAdjustments.contrast = 6.0f;
                post->profile.colorAdjustments.saturation = 8.0f;
            }
            (void)rig;
        };
        setup.createHud = [](GameManager& gm) { UIManager::Create(gm.GetScene()); };
        GameManager* gm = CreateFlyingScene(scene, setup);
        std::string mapName = "open sea";
        if (gm && gm->mapData) {
            AddMapTerrain(scene, *gm->mapData, gm->mapTr);
            mapName = gm->mapData->mapName.empty() ? options.map : gm->mapData->mapName;
        }
        DressAircraft();
        GameManager::captureScreen = [&](const std::filesystem::path& file, int superSize, std::string& why) {
            return renderer.CaptureToPng(scene, PlayerCamera::Cam(), file, superSize, why);
        };

        engine::SceneObject* ui = scene.CreateObject("UI");
        ui->AddComponent<engine::Canvas>();
        engine::SceneObject* infoObject = scene.CreateObject("Messages", &ui->GetTransform());
        auto* rect = infoObject->AddComponent<engine::ScreenRect>();
        rect->anchorMin = rect->anchorMax = rect->pivot = {0.0f, 1.0f};
        rect->anchoredPosition = {24.0f, -20.0f};
        rect->sizeDelta = {1200.0f, 320.0f};
        auto* messages = infoObject->AddComponent<engine::MessageList>();
        messages->fontSize = 24.0f;
        messages->color = {1.0f, 1.0f, 1.0f, 0.9f};

        const bool fixedClock = options.frames > 0;
        engine::FrameRateCap cap;
        auto last = std::chrono::steady_clock::now();
        double fpsClock = 0.0;
        int fpsFrames = 0;
        float fps = 0.0f;
        bool fullscreen = options.fullscreen;
        const auto events = window->onEvent.Subscribe([&](const SDL_Event& e) {
            input.HandleEvent(e);
            if (e.type != SDL_KEYDOWN || e.key.repeat) return;
            if (e.key.keysym.sym == SDLK_F11) {
                fullscreen = !fullscreen;
                window->SetFullscreen(fullscreen);
            }
            // The pause menu's way out of the game.
            if (e.key.keysym.sym == SDLK_q && Game::gameUI == Game::GameUI::PauseMenu) window->RequestClose();
        });
        for (int frame = 1; window->PollEvents(); ++frame) {
            const auto now = std::chrono::steady_clock::now();
            const double realDt = std::chrono::duration<double>(now - last).count();
            last = now;
            input.Update();
            scene.Frame(fixedClock ? 1.0f / 60.0f : float(std::min(realDt, 0.25)));

            fpsClock += realDt;
            ++fpsFrames;
            if (fpsClock >= 0.5) {
                fps = float(fpsFrames / fpsClock);
                fpsClock = 0.0;
                fpsFrames = 0;
            }
            messages->Clear();
            messages->AddLine("Vyr: " + mapName);
            if (fps > 0.0f) {
                char line[64];
                std::snprintf(line, sizeof line, "%.0f fps", double(fps));
                messages->AddLine(line, {1.0f, 1.0f, 1.0f, 0.6f});
            }
            const Vector4 hint{1.0f, 1.0f, 1.0f, 0.6f};
            if (Game::gameUI != Game::GameUI::PauseMenu) {
                messages->AddLine("I engines  PgUp/PgDn throttle  W/S pitch  A/D roll  Q/E rudder  G gear  F/V flaps  U canopy  1 fire", hint);
                messages->AddLine("Tab cockpit/outside  mouse look  arrows other aircraft  P pause  Esc menu  F11 fullscreen", hint);
            }

            renderer.Render(scene);
            gui.Draw(scene);
            if (fixedClock && frame >= options.frames) {
                if (!options.screenshot.empty()) {
                    const engine::Bitmap shot = renderer.ReadScreen();
                    if (!shot.SavePng(options.screenshot, error)) {
                        std::fprintf(stderr, "vyr: %s\n", error.c_str());
                        rc = 1;
                    } else {
                        std::printf("vyr: wrote %s (%d x %d)\n", options.screenshot.c_str(), shot.Width(), shot.Height());
                    }
                }
                break;
            }
            window->Swap();
            if (!fixedClock) cap.Wait(engine::QualitySettings::TargetFrameRate());
        }
        window->onEvent.Unsubscribe(events);
        GameManager::captureScreen = nullptr;
        Log::SetClock(nullptr);
        // The player's objects go with the scene; the static state must not outlive it.
        scene.DestroyImmediate(playerObject);
    }
    PlayerManager::Reset();
    Game::Reset();
    Features::SetStore(previousStore);
    return rc;
}

} // namespace vyr::app

#include "app/PlayScene.h"

#include "aircraft/AircraftMeshes.h"
#include "audio/AudioSetup.h"
#include "audio/VyrAudioListener.h"
#include "crew/CrewMember.h"
#include "core/GameState.h"
#include "core/ObjectMaterials.h"
#include "aircraft/Squadron.h"
#include "aircraft/VyrAircraft.h"
#include "camera/PlayerCamera.h"
#include "core/TimeManager.h"
#include "game/FlyingScene.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "game/MapData.h"
#include "player/PlayerActions.h"
#include "player/PlayerCameraSubject.h"
#include "player/PlayerManager.h"
#include "ui/hud/UIManager.h"

#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Terrain.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace vyr::app {

namespace {

using engine::Material;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Vector3;
using engine::Vector4;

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
    static const AircraftMeshes::Placeholder ally =
        AircraftMeshes::PlaceholderFighter({0.30f, 0.34f, 0.22f, 1.0f}, {0.62f, 0.66f, 0.66f, 1.0f});
    static const AircraftMeshes::Placeholder axis =
        AircraftMeshes::PlaceholderFighter({0.36f, 0.40f, 0.30f, 1.0f}, {0.55f, 0.68f, 0.80f, 1.0f});
    auto paint = Material::Create("Paint", Material::Shader::FullLit);
    paint->smoothness = 0.35f;
    for (const auto& squadron : Game::squadrons) {
        if (!squadron) continue;
        const AircraftMeshes::Placeholder& meshes = squadron->team == Game::Team::Ally ? ally : axis;
        for (const auto& ref : squadron->aircrafts) {
            VyrAircraft* a = ref.Get();
            if (!a || a->Object().GetComponentInChildren<engine::MeshRenderer>()) continue;
            engine::SceneObject* look = a->GetScene().CreateObject("Placeholder Look", &a->GetTransform());
            auto* r = look->AddComponent<engine::MeshRenderer>();
            r->mesh = meshes.airframe;
            r->SetSharedMaterial(paint);
            if (a->shaders) a->shaders->Paint(*r); // the squadron's paint, when it has one
        }
    }
}

// Where the player hears from, for the sound (which knows neither camera nor player):
// in VR, and in the first-person and bombsight views, from his seat at its cockpit
// share; in the chase views from his seat but outside; in the free camera from the
// camera, his own aircraft placed like any other.
void BindListenerView()
{
    using CamPosition = SubCam::CamPosition;
    auto vr = [] { return GameState::device == GameState::Device::VR; };
    auto position = [] { return PlayerCamera::subCam ? PlayerCamera::subCam->pos : CamPosition::Free; };
    VyrAudioListener::view.freeCamera = [=] { return !vr() && position() == CamPosition::Free; };
    VyrAudioListener::view.cockpitRatio = [=] {
        const CrewMember* crew = PlayerManager::Crew();
        const CamPosition p = position();
        const bool inside = vr() || p == CamPosition::FirstPerson || p == CamPosition::Bombsight;
        return crew && inside ? crew->audioCockpitRatio : 0.0f;
    };
    VyrAudioListener::view.parent = [=]() -> engine::Transform* {
        CrewMember* crew = PlayerManager::Crew();
        if (crew && (vr() || position() != CamPosition::Free)) return &crew->GetTransform();
        return PlayerCamera::CamTr();
    };
}

} // namespace

PlayScene BuildPlayScene(engine::Scene& scene, const PlaySceneOptions& options)
{
    PlayScene out;
    // The player's side first: its subject is the camera's before the camera starts.
    out.player = scene.CreateObject("Player");
    out.player->AddComponent<TimeManager>();
    out.player->AddComponent<PlayerManager>();
    out.player->AddComponent<PlayerActions>();
    out.player->AddComponent<PlayerCameraSubject>();

    engine::SceneObject* sky = AddSkyAndSun(scene);
    sky->AddComponent<SkyFollow>();

    FlyingSceneSetup setup;
    setup.contentRoot = options.contentDir;
    setup.map = options.map;
    setup.createPlayerCamera = [](GameManager& gm) {
        PlayerCamera::CreateRig(gm.GetScene());
        if (engine::Camera* cam = PlayerCamera::Cam()) cam->farClipPlane = 45000.0f;
        if (engine::Transform* camTr = PlayerCamera::CamTr()) {
            auto* post = camTr->Object().AddComponent<engine::PostProcessVolume>();
            post->profile.vignette.intensity = 0.22f;
            post->profile.vignette.smoothness = 0.4f;
            post->profile.colorAdjustments.contrast = 6.0f;
            post->profile.colorAdjustments.saturation = 8.0f;
        }
    };
    setup.createListener = [](GameManager& gm) { AudioSetup::CreateListener(gm.GetScene()); };
    BindListenerView();
    if (options.headsUpDisplay) setup.createHud = [](GameManager& gm) { UIManager::Create(gm.GetScene()); };
    out.gm = CreateFlyingScene(scene, setup);
    if (out.gm && out.gm->mapData) {
        AddMapTerrain(scene, *out.gm->mapData, out.gm->mapTr);
        out.mapName = out.gm->mapData->mapName.empty() ? options.map : out.gm->mapData->mapName;
    }
    DressAircraft();
    return out;
}

} // namespace vyr::app

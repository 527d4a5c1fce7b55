#include "app/PlayScene.h"

#include "aircraft/AircraftCockpit.h"
#include "aircraft/AircraftLook.h"
#include "aircraft/AircraftMeshes.h"
#include "audio/AudioSetup.h"
#include "audio/VyrAudioListener.h"
#include "crew/CrewMember.h"
#include "core/GameState.h"
#include "core/ObjectMaterials.h"
#include "aircraft/Squadron.h"
#include "aircraft/VyrAircraft.h"
#include "camera/PlayerCamera.h"
#include "core/Features.h"
#include "core/TimeManager.h"
#include "environment/World.h"
#include "game/FlyingScene.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "game/MapData.h"
#include "player/PlayerActions.h"
#include "player/PlayerCameraSubject.h"
#include "player/PlayerManager.h"
#include "ui/hud/UIManager.h"
#include "weapons/OrdnanceLoad.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <memory>

namespace vyr::app {

namespace {

using engine::Material;
using engine::Mesh;
using engine::Vector4;

// A look of the aircraft's own: a renderer that is not a bomb or rocket on its racks.
bool HasLook(const VyrAircraft& a)
{
    for (const engine::MeshRenderer* r : a.Object().GetComponentsInChildren<engine::MeshRenderer>())
        if (!r->Object().GetComponentInParent<OrdnanceLoad>()) return true;
    return false;
}

// The old look, kept as the render benchmark's baseline: every aircraft in one
// placeholder fighter painted by its side.
void DressInPlaceholders()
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
            if (!a || HasLook(*a)) continue;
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
    AircraftLook::enabled = !options.placeholderLook;
    AircraftCockpit::viewedFromInside = [](const VyrAircraft& a) {
        return PlayerCamera::viewMode == 1 && VyrAircraft::player.Get() == &a;
    };
    out.gm = CreateFlyingScene(scene, setup);
    environment::WorldOptions world;
    world.store = Features::Store();
    world.dressing = options.worldDressing;
    if (out.gm && out.gm->mapData) {
        world.map = out.gm->mapData;
        world.mapRoot = out.gm->mapTr;
        out.mapName = out.gm->mapData->mapName.empty() ? options.map : out.gm->mapData->mapName;
    }
    out.world = environment::BuildWorld(scene, world);
    if (options.placeholderLook) DressInPlaceholders();
    return out;
}

} // namespace vyr::app

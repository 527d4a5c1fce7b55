#include "game/FlyingScene.h"

#include "core/Features.h"
#include "game/DefaultMission.h"
#include "game/GroundTargets.h"
#include "game/MapData.h"
#include "game/MapTool.h"
#include "game/Terrain.h"

#include "engine/scene/Debug.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace vyr {

GameManager* CreateFlyingScene(engine::Scene& scene, const FlyingSceneSetup& setup)
{
    auto assets = std::make_shared<engine::AssetDatabase>(setup.contentRoot);
    engine::ErrorReport report;
    AircraftsList list = AircraftsList::Load(*assets, "aircraft/list", report);

    MapData* mapData = nullptr;
    engine::Transform* mapTr = nullptr;
    if (!setup.map.empty()) {
        if (const std::string why = engine::AssetDatabase::CheckId("maps/" + setup.map); !why.empty()) {
            report.Add(setup.map, "", why);
        } else {
            engine::SceneObject* root = scene.CreateObject("Map");
            auto* data = root->AddComponent<MapData>();
            if (data->Load(setup.contentRoot / "maps" / setup.map / "map.json", report)) {
                mapData = data;
                mapTr = &root->GetTransform();
                CreateTerrain(scene, *data, mapTr);
            } else {
                scene.DestroyImmediate(root);
            }
        }
    }
    for (const engine::ContentError& e : report.Errors()) engine::Debug::LogError(e.ToString(), "FlyingScene");

    if (setup.storeDefaultMission)
        if (engine::SettingsStore* store = Features::Store()) DefaultMission::StoreIfMissing(*store, list);

    // Inactive while its fields are set: the manager's wake-up runs on activation.
    engine::SceneObject* object = scene.CreateObject("Game Manager");
    object->SetActive(false);
    object->AddComponent<MapTool>();
    auto* gm = object->AddComponent<GameManager>();
    gm->contentRoot = setup.contentRoot;
    gm->assets = assets;
    gm->list = std::move(list);
    gm->mapData = mapData;
    gm->mapTr = mapTr;
    gm->vr = setup.vr;
    gm->playableScene = setup.playable;
    gm->createVrRig = setup.createVrRig;
    gm->createPlayerCamera = setup.createPlayerCamera;
    gm->createHud = setup.createHud;
    gm->createListener = setup.createListener;
    object->SetActive(true);
    if (mapData) {
        engine::ErrorReport targets;
        GroundTargets::Create(scene, setup.contentRoot, setup.map, *mapData, gm->airfields,
                              object->GetComponent<MapTool>(), mapTr, targets);
        for (const engine::ContentError& e : targets.Errors()) engine::Debug::LogError(e.ToString(), "FlyingScene");
    } else {
        GroundTargets::Placed().clear();
    }
    return gm;
}

} // namespace vyr

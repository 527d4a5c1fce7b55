#pragma once
// A flying scene for game-manager tests: a content folder of its own (a small
// aircraft type "Dart" with two stations, a four-slot formation, an aircraft list
// with an empty entry at index 1), a settings store in a temporary folder bound as
// the game's store, a small flat map with two airfields (five and one parking
// places), and a manager woken on demand.

#include "aircraft/AircraftComponents.h"
#include "aircraft/Squadron.h"
#include "aircraft/VyrAircraft.h"
#include "core/CoreComponents.h"
#include "core/Features.h"
#include "flight/FlightComponents.h"
#include "game/Airfield.h"
#include "game/Game.h"
#include "game/GameComponents.h"
#include "game/GameManager.h"
#include "game/MapData.h"
#include "game/MapTool.h"
#include "support/TestFolder.h"

#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vyrtest {

class MissionFixture : public ::testing::Test {
protected:
    /// m above sea level of the test map's flat terrain; the parking places say 20 m, so a
    /// spawn on the ground shows whether the terrain look-up was used.
    static constexpr float kTerrain = 30.0f;

    MissionFixture()
    {
        engine::RegisterPhysicsComponents();
        vyr::RegisterCoreComponents();
        vyr::RegisterFlightComponents();
        vyr::RegisterAircraftComponents();
        vyr::RegisterGameComponents();
        vyr::Game::Reset();
        engine::Random::Shared().Seed(5);
        WriteContent();
        store = std::make_unique<engine::SettingsStore>(folder / "settings.json", [](const std::string&) {});
        previousStore = vyr::Features::Store();
        vyr::Features::SetStore(store.get());
        BuildMap();
    }

    ~MissionFixture() override
    {
        vyr::Features::SetStore(previousStore);
        vyr::Game::Reset();
        vyr::GameManager::captureScreen = nullptr;
    }

    void WriteContent()
    {
        using engine::test::TestFolder;
        TestFolder::Write(folder / "content/aircraft/list.json",
                          R"({"list": ["aircraft/cards/dart", null, "aircraft/cards/dart"]})");
        TestFolder::Write(folder / "content/aircraft/cards/dart.json",
                          R"({"completeName": "Dart", "fileName": "dart", "aircraft": "aircraft/dart",
                              "team": "Ally", "formation": "formations/four", "startingSpeed": 360})");
        // Sits 1.5 m high on its wheels, nose 10 degrees up, its root 0.5 m behind the spot.
        // Its wing and body are there for the spawn's check and switched off: the tests
        // place it and read its speed, untouched by air.
        TestFolder::Write(folder / "content/aircraft/dart.json", R"({
            "name": "Dart", "layer": 9, "position": [0.2, 1.5, -0.5], "rotation": [-10, 0, 0],
            "components": [ { "type": "VyrAircraft",
                "stations": [ { "name": "Bombs", "options": ["Bomb A", null, "Bomb B"] },
                              { "name": "Tank", "options": [null, "Drop Tank"] } ] } ],
            "children": [ { "name": "Bomb A" }, { "name": "Bomb B" }, { "name": "Drop Tank" },
                          { "name": "Wing", "active": false, "components": [ { "type": "Wing" } ] },
                          { "name": "Body", "active": false, "components": [ { "type": "FuselageCore" } ] } ] })");
        TestFolder::Write(folder / "content/formations/four.json", R"({
            "aircraftPositions": [[0, 0, 0], [-40, 0, -30], [50, 0, -30], [90, 5, -60]],
            "breakDirections": [[-1, 0, 0], [-1, 0, 0], [1, 0, 0], [1, 0, 0]], "rollRelative": true })");
    }

    void BuildMap()
    {
        engine::SceneObject* root = scene.CreateObject("Map");
        map = root->AddComponent<vyr::MapData>();
        map->origin = {-5000.0f, -5000.0f};
        map->spaceBetweenPoints = 5000.0f;
        const int16_t flat = vyr::MapData::EncodeHeight(kTerrain, map->maxHeight);
        map->heightMap.assign(3, vyr::MapData::HeightArrayShort{std::vector<int16_t>(3, flat)});
        vyr::MapData::AirfieldSite alpha;
        alpha.airfieldName = "Alpha";
        alpha.position = {1000.0f, 20.0f, 0.0f};
        alpha.runwayHeading = 90.0f;
        for (int k = 0; k < 5; ++k) alpha.spawnLocations.push_back({{1000.0f + 15.0f * float(k), 20.0f, 100.0f}, 90.0f});
        vyr::MapData::AirfieldSite bravo = alpha;
        bravo.airfieldName = "Bravo";
        bravo.id = 1;
        bravo.position = {-2000.0f, 20.0f, 0.0f};
        bravo.runwayHeading = 0.0f;
        bravo.spawnLocations = {{{-2000.0f, 20.0f, -300.0f}, 0.0f}};
        map->airfields = {alpha, bravo};
    }

    /// Wakes a manager on a fresh inactive object; `configure` may set its fields first.
    vyr::GameManager* Wake(const std::function<void(vyr::GameManager&)>& configure = {})
    {
        engine::SceneObject* o = scene.CreateObject("Game Manager");
        o->SetActive(false);
        o->AddComponent<vyr::MapTool>();
        auto* gm = o->AddComponent<vyr::GameManager>();
        gm->contentRoot = folder / "content";
        gm->mapData = map;
        gm->mapTr = &map->GetTransform();
        if (configure) configure(*gm);
        o->SetActive(true);
        return gm;
    }

    /// Stores squadron `id` as the mission creator would, and raises "SquadronsAmount".
    void StoreSquadron(int id, int aircraft, int amount, int airfield, float heading = 0.0f,
                       const engine::Vector3& position = {0.0f, 1500.0f, 0.0f})
    {
        const auto key = [id](const char* suffix) { return vyr::Game::Squadron::Key(id, suffix); };
        store->SetInt(key("Team"), 0);
        store->SetInt(key("Aircraft"), aircraft);
        store->SetInt(key("Amount"), amount);
        store->SetFloat(key("PosX"), position.x);
        store->SetFloat(key("PosY"), position.y);
        store->SetFloat(key("PosZ"), position.z);
        store->SetFloat(key("Heading"), heading);
        store->SetInt(key("Airfield"), airfield);
        store->SetInt("SquadronsAmount", std::max(store->GetInt("SquadronsAmount", 0), id + 1));
    }

    /// One frame: the aircraft initialize (their Start) and the first steps run.
    void Step() { scene.Frame(1.0f / 60.0f); }

    engine::test::TestFolder folder;
    std::unique_ptr<engine::SettingsStore> store;
    engine::SettingsStore* previousStore = nullptr;
    engine::Scene scene;
    engine::PhysicsWorld world{scene};
    vyr::MapData* map = nullptr;
};

} // namespace vyrtest

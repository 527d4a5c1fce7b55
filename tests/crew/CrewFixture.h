#pragma once
// Scenes for the crew tests: every game component registered, content from the
// shipped folder, a physics world, optional flat ground, and two ways to get an
// aircraft with crew — a shipped fighter in the air, or "Mini", a bare aircraft (a
// box, a canopy, a pilot and a gunner, no aerodynamics) whose motion the test sets.
//
// TestSeat is a crew seat with a chosen priority that counts the handler calls its
// crew member makes.

#include "aircraft/VyrAircraft.h"
#include "app/AirStart.h"
#include "app/GameSetup.h"
#include "core/ObjectData.h"
#include "crew/BasicSeat.h"
#include "crew/CrewMember.h"
#include "crew/CrewSeat.h"
#include "crew/Parachute.h"
#include "crew/PilotSeat.h"
#include "game/Game.h"
#include "game/MapData.h"
#include "game/MapTool.h"
#include "ui/Log.h"

#include "engine/assets/ErrorReport.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace vyrtest {

class TestSeat : public vyr::CrewSeat {
public:
    int priority = 0;
    int aiUpdates = 0, aiSteps = 0, playerUpdates = 0, playerSteps = 0, resets = 0;

    int Priority() const override { return priority; }
    void AiUpdate(vyr::CrewMember& crew) override
    {
        CrewSeat::AiUpdate(crew);
        ++aiUpdates;
    }
    void AiFixed(vyr::CrewMember&) override { ++aiSteps; }
    void PlayerUpdate(vyr::CrewMember& crew) override
    {
        CrewSeat::PlayerUpdate(crew);
        ++playerUpdates;
    }
    void PlayerFixed(vyr::CrewMember&) override { ++playerSteps; }
    void ResetSeat() override { ++resets; }

    static void DeclareFields(engine::FieldList& f)
    {
        CrewSeat::DeclareFields(f);
        f.Add("priority", &TestSeat::priority);
    }
};

class CrewFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;
    static constexpr engine::Vector3 kMiniVelocity{0.0f, 0.0f, 20.0f};

    CrewFixture()
    {
        vyr::app::RegisterAllComponents();
        engine::ComponentRegistry::Instance().Register<TestSeat>("TestSeat");
        vyr::app::SetContentRoot(VYR_CONTENT_DIR);
        vyr::Game::Reset();
        engine::Random::Shared().Seed(41);
        ResetSeams();
        vyr::Log::ResetLogs();
        vyr::Log::SetClock(&scene.GetTime());
    }
    ~CrewFixture() override
    {
        ResetSeams();
        vyr::Log::SetClock(nullptr);
        vyr::Game::Reset();
    }

    static void ResetSeams()
    {
        vyr::CrewMember::player = nullptr;
        vyr::VyrAircraft::player = nullptr;
        vyr::VyrAircraft::allyAircrafts.clear();
        vyr::VyrAircraft::axisAircrafts.clear();
        vyr::BasicSeat::cameraView = {};
        vyr::Parachute::playerJumped = nullptr;
    }

    /// Flat terrain at `height` m under the whole test area (the air data find it when
    /// they are set up, so call this before spawning).
    void Ground(float height)
    {
        engine::SceneObject* o = scene.CreateObject("Map");
        auto* map = o->AddComponent<vyr::MapData>();
        map->maxHeight = 1000.0f;
        map->spaceBetweenPoints = 20000.0f;
        map->origin = {-20000.0f, -20000.0f};
        const int16_t h = vyr::MapData::EncodeHeight(height, map->maxHeight);
        map->heightMap.assign(3, vyr::MapData::HeightArrayShort{std::vector<int16_t>(3, h)});
        o->AddComponent<vyr::MapTool>()->SetMapData(map);
    }

    /// A shipped fighter, initialized, engines on, placed level at `altitude` flying north.
    vyr::VyrAircraft* SpawnFighter(const std::string& id, float altitude, float speed = 130.0f)
    {
        engine::ErrorReport report;
        const auto list = airStart.SpawnSide(id, 1, true, report);
        EXPECT_TRUE(report.Empty()) << report.ToString();
        if (list.empty()) return nullptr;
        vyr::VyrAircraft* a = list.front();
        Place(*a, {0.0f, altitude, 0.0f}, {0.0f, 0.0f, speed});
        return a;
    }

    /// Teleports an aircraft (level, facing +z) and sets its velocity.
    static void Place(vyr::VyrAircraft& a, const engine::Vector3& position, const engine::Vector3& velocity)
    {
        a.rb->MovePosition(position);
        a.rb->MoveRotation(engine::kIdentityRotation);
        a.rb->SetVelocity(velocity);
        a.rb->SetAngularVelocity(engine::Vector3(0.0f));
        if (a.data) a.data->ResetVelocityHistory();
    }

    /// The bare aircraft (its canopy jams when the module "Canopy/Rail" is ripped): gravity off, flying level at 20 m/s from `position` (an aircraft
    /// without engines that stands still counts as destroyed).
    vyr::VyrAircraft* SpawnMini(const engine::Vector3& position, bool withCanopy = true)
    {
        nlohmann::json t = nlohmann::json::parse(R"({
          "name": "Mini", "layer": 9,
          "components": [ { "type": "VyrAircraft" } ],
          "children": [
            { "name": "Hull", "position": [0, 0, 4],
              "components": [ { "type": "VyrPart", "emptyMass": 500 }, { "type": "BoxCollider", "size": [1, 1, 1] } ] },
            { "name": "Canopy", "components": [ { "type": "HydraulicSystem", "loweringTime": 2, "retractingTime": 2,
                                                  "essentialParts": [ "Canopy/Rail" ] } ],
              "children": [ { "name": "Rail", "components": [ { "type": "VyrModule", "material": { "hp": 10 } } ] } ] },
            { "name": "Pilot", "position": [0, 0.7, 0],
              "components": [
                { "type": "CrewMember", "material": { "hp": 15 }, "seats": [ "Pilot" ] },
                { "type": "PilotSeat", "canopy": "Canopy", "defaultPOV": "Pilot/Eyes", "zoomedPOV": "Pilot/Sight" } ],
              "children": [ { "name": "Eyes", "position": [0, 0.05, 0.1] }, { "name": "Sight", "position": [0, 0, 0.3] } ] },
            { "name": "Gunner", "position": [0, 0.7, -1.5],
              "components": [
                { "type": "CrewMember", "material": { "hp": 15 }, "seats": [ "Gunner" ] },
                { "type": "CrewSeat" } ] }
          ] })");
        if (!withCanopy) {
            t["children"].erase(1);
            t["children"][1]["components"][1].erase("canopy");
        }
        engine::SceneObject* o = Build(t, position);
        auto* a = o->GetComponent<vyr::VyrAircraft>();
        a->Initialize();
        a->rb->SetUseGravity(false);
        Place(*a, position, kMiniVelocity);
        return a;
    }

    engine::SceneObject* Build(const nlohmann::json& json, const engine::Vector3& position = {0, 0, 0})
    {
        engine::ErrorReport report;
        const engine::Template t = engine::Template::Load(json, "test.json", report);
        EXPECT_TRUE(report.Empty()) << report.ToString();
        return t.Instantiate(scene, position, engine::kIdentityRotation);
    }

    /// Frames of 1/60 s, one fixed step each.
    void Run(float seconds)
    {
        for (int i = 0; i < int(seconds * 60.0f + 0.5f); ++i) scene.Frame(kStep);
    }

    /// Runs frame by frame until `done` holds or `limit` s have passed; the time taken.
    template <typename F>
    float RunUntil(F done, float limit)
    {
        float t = 0.0f;
        while (!done() && t < limit) {
            scene.Frame(kStep);
            t += kStep;
        }
        return t;
    }

    static vyr::CrewMember* Crew(const vyr::VyrAircraft& a, size_t i) { return i < a.crew.size() ? a.crew[i] : nullptr; }

    engine::Scene scene;
    engine::PhysicsWorld world{scene};
    vyr::app::AirStart airStart{scene, VYR_CONTENT_DIR};
};

} // namespace vyrtest

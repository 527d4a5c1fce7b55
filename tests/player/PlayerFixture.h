#pragma once
// A flying scene for the player's side: physics, the time manager, the player manager
// and the player's input actions (the shipped sets) on a fresh input service fed with
// synthetic key and mouse events and SDL's virtual controllers. Aircraft are built
// from small templates — an aircraft root and crew members with seats of each kind —
// and put into squadrons of the game's list. The movable systems are stand-ins that
// count what they are told.

#include "engine/assets/ContentFolder.h"
#include "engine/input/InputFixture.h" // VirtualPad, synthetic events

#include "aircraft/AircraftComponents.h"
#include "aircraft/Squadron.h"
#include "aircraft/VyrAircraft.h"
#include "core/CoreComponents.h"
#include "core/Features.h"
#include "core/TimeManager.h"
#include "crew/CrewComponents.h"
#include "crew/CrewMember.h"
#include "crew/CrewSeat.h"
#include "flight/FlightComponents.h"
#include "weapons/WeaponsComponents.h"
#include "game/Game.h"
#include "player/CameraCommands.h"
#include "player/PlayerActions.h"
#include "player/PlayerFlightControls.h"
#include "player/PlayerManager.h"

#include "engine/assets/ErrorReport.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/store/SettingsStore.h"

#include "support/TestFolder.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace vyrtest {

/// Seats of the kinds whose stations come later: a gunner's and a bombardier's.
class TestGunnerSeat : public vyr::CrewSeat {
public:
    vyr::SeatInterface SeatUI() const override { return vyr::SeatInterface::Gunner; }
    int Priority() const override { return 2; }
    static void DeclareFields(engine::FieldList& f) { vyr::CrewSeat::DeclareFields(f); }
};

class TestBombardierSeat : public vyr::CrewSeat {
public:
    vyr::SeatInterface SeatUI() const override { return vyr::SeatInterface::Bombardier; }
    int Priority() const override { return 1; }
    static void DeclareFields(engine::FieldList& f) { vyr::CrewSeat::DeclareFields(f); }
};

/// A gear, canopy, flaps, air brakes or bomb bay that counts its commands.
class CountingSystem : public vyr::AircraftSystem {
public:
    int toggles = 0;
    float direction = 0.0f; ///< the last SetDirection
    float state = 0.0f;
    float State() const override { return state; }
    void Toggle() override
    {
        ++toggles;
        state = state > 0.5f ? 0.0f : 1.0f;
    }
    void SetDirection(float speed) override { direction = speed; }
    void SetInstant(bool lowered) override { state = lowered ? 1.0f : 0.0f; }
    std::string GetLog(const std::string& name, const std::string&, const std::string&, const std::string&) const override
    {
        return name;
    }
};

/// Seat kinds of a crew member, by registered seat type: "PilotSeat", "TestGunnerSeat",
/// "TestBombardierSeat".
using CrewSeats = std::vector<std::string>;

class PlayerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_Init(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
        engine::RegisterPhysicsComponents();
        vyr::RegisterCoreComponents();
        vyr::RegisterAircraftComponents();
        vyr::RegisterFlightComponents();
        vyr::RegisterWeaponsComponents();
        vyr::RegisterCrewComponents();
        auto& registry = engine::ComponentRegistry::Instance();
        if (!registry.Find("TestGunnerSeat")) registry.Register<TestGunnerSeat>("TestGunnerSeat");
        if (!registry.Find("TestBombardierSeat")) registry.Register<TestBombardierSeat>("TestBombardierSeat");

        vyr::Game::Reset();
        vyr::PlayerManager::Reset();
        vyr::CameraCommands::Clear();
        engine::Random::Shared().Seed(11);
        store = std::make_unique<engine::SettingsStore>(folder / "settings.json");
        vyr::Features::SetStore(store.get());

        input = std::make_unique<engine::InputSystem>();
        vyr::PlayerActions::SetInputSystem(input.get());
        vyr::PlayerActions::SetContentRoot(engine::ContentFolder());

        scene = std::make_unique<engine::Scene>("Flying");
        physics = std::make_unique<engine::PhysicsWorld>(*scene);
        managers = scene->CreateObject("Managers");
        managers->AddComponent<vyr::TimeManager>();
        managers->AddComponent<vyr::PlayerManager>();
        actions = managers->AddComponent<vyr::PlayerActions>();
    }

    void TearDown() override
    {
        physics.reset();
        scene.reset();
        vyr::PlayerActions::SetInputSystem(nullptr);
        input.reset();
        vyr::Features::SetStore(nullptr);
        vyr::PlayerManager::Reset();
        vyr::CameraCommands::Clear();
        vyr::Game::Reset();
        vyr::Game::squadrons.clear();
        SDL_Quit();
    }

    /// An aircraft with one crew member per entry of `crew`, each with those seats, at
    /// `position` (m). Not yet initialized: that happens on the next frame.
    vyr::VyrAircraft* Plane(const std::vector<CrewSeats>& crew, const engine::Vector3& position = {0, 1500, 0})
    {
        nlohmann::json t = {{"name", "Plane"}, {"components", {{{"type", "VyrAircraft"}}}}, {"children", nlohmann::json::array()}};
        // Some airframe to weigh: the crew alone would leave a body of their own weight.
        t["children"].push_back({{"name", "Airframe"}, {"components", {{{"type", "VyrPart"}, {"emptyMass", 2500}}}}});
        for (size_t c = 0; c < crew.size(); ++c) {
            const std::string name = "Crew " + std::to_string(c);
            nlohmann::json member = {{"name", name}, {"position", {0.0, 0.5, 1.0 - double(c)}}, {"children", nlohmann::json::array()}};
            nlohmann::json seats = nlohmann::json::array();
            for (size_t s = 0; s < crew[c].size(); ++s) {
                const std::string seat = "Seat " + std::to_string(s);
                member["children"].push_back({{"name", seat}, {"components", {{{"type", crew[c][s]}}}}});
                seats.push_back(name + "/" + seat);
            }
            member["components"] = {{{"type", "CrewMember"}, {"seats", seats}, {"material", {{"hp", 20}, {"hpPerSq", 5}}}}};
            t["children"].push_back(member);
        }
        engine::ErrorReport report;
        const engine::Template plane = engine::Template::Load(t, "plane.json", report);
        EXPECT_TRUE(report.Empty()) << report.ToString();
        engine::SceneObject* o = plane.Instantiate(*scene, position, engine::kIdentityRotation);
        return o ? o->GetComponent<vyr::VyrAircraft>() : nullptr;
    }

    /// Squadrons of single-pilot aircraft, `sizes[i]` aircraft in squadron i, initialized
    /// (one frame runs) and listed in Game::squadrons.
    std::vector<std::vector<vyr::VyrAircraft*>> Squadrons(const std::vector<int>& sizes)
    {
        std::vector<std::vector<vyr::VyrAircraft*>> out;
        vyr::Game::squadrons.clear();
        for (size_t s = 0; s < sizes.size(); ++s) {
            out.emplace_back();
            for (int w = 0; w < sizes[s]; ++w)
                out.back().push_back(Plane({{"PilotSeat"}}, {float(s) * 500.0f, 1500.0f, float(w) * 60.0f}));
        }
        Frame();
        List(out);
        return out;
    }

    /// Lists the aircraft as squadrons: squadronId and placeInSquad as the spawner sets them.
    void List(const std::vector<std::vector<vyr::VyrAircraft*>>& squadrons)
    {
        vyr::Game::squadrons.clear();
        for (size_t s = 0; s < squadrons.size(); ++s) {
            auto record = std::make_shared<vyr::Game::Squadron>();
            record->id = int(s);
            for (size_t w = 0; w < squadrons[s].size(); ++w) {
                squadrons[s][w]->squadronId = int(s);
                squadrons[s][w]->placeInSquad = int(w);
                record->aircrafts.emplace_back(squadrons[s][w]);
            }
            vyr::Game::squadrons.push_back(record);
        }
    }

    /// The pilot leaves his aircraft as a jump does: his slot empties.
    static void PilotJumped(vyr::VyrAircraft& a) { a.crew.front() = nullptr; }

    /// Gives the aircraft counting stand-ins for its movable systems.
    void Systems(vyr::VyrAircraft& a)
    {
        a.gear = &gear;
        a.cannopy = &canopy;
        a.flaps = &flaps;
        a.airBrakes = &airBrakes;
        a.bombBay = &bombBay;
    }

    void Key(SDL_Scancode code, bool down) { engine::test::SendKey(*input, code, down); }
    void MouseButton(Uint8 button, bool down) { engine::test::SendMouseButton(*input, button, down); }
    /// A key pressed for one frame and released on the next.
    void Tap(SDL_Scancode code)
    {
        Key(code, true);
        Frame();
        Key(code, false);
        Frame();
    }

    /// One frame as the game window runs it: SDL's queue (virtual controllers), the input
    /// update (handlers run), then the scene.
    void Frame()
    {
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) input->HandleEvent(e);
        input->Update();
        scene->Frame(1.0f / 60.0f);
    }

    engine::InputActionMap& Map(const char* name)
    {
        engine::InputActionMap* m = actions->actions->FindMap(name);
        EXPECT_NE(m, nullptr) << name;
        return *m;
    }
    engine::InputAction& Action(const char* mapSlashAction)
    {
        engine::InputAction* a = actions->actions->FindAction(mapSlashAction);
        EXPECT_NE(a, nullptr) << mapSlashAction;
        return *a;
    }

    /// "Seat Pilot" etc.: the maps enabled now, in the set's order.
    std::string LiveMaps()
    {
        std::string live;
        for (const auto& m : actions->actions->Maps())
            if (m->Enabled()) {
                if (!live.empty()) live += ' ';
                live += m->Name();
            }
        return live;
    }

    engine::test::TestFolder folder;
    std::unique_ptr<engine::SettingsStore> store;
    std::unique_ptr<engine::InputSystem> input;
    std::unique_ptr<engine::Scene> scene;
    std::unique_ptr<engine::PhysicsWorld> physics;
    engine::SceneObject* managers = nullptr;
    vyr::PlayerActions* actions = nullptr;
    CountingSystem gear, canopy, flaps, airBrakes, bombBay;
};

} // namespace vyrtest

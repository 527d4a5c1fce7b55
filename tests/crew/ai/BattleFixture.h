#pragma once
// A flying scene of the shipped game with artificial pilots: the shipped content,
// a settings store in a temporary folder holding the mission a test writes (or the
// default mission), the map of the test's choice ("" is open sea), a seeded
// generator (seed 2, or VYR_SEED to try others). Step() runs fixed steps as the
// headless mission does.

#include "aircraft/AircraftsList.h"
#include "aircraft/Squadron.h"
#include "aircraft/VyrAircraft.h"
#include "app/GameSetup.h"
#include "core/Features.h"
#include "core/ObjectData.h"
#include "crew/CrewMember.h"
#include "crew/PilotSeat.h"
#include "crew/ai/ArtificialPilot.h"
#include "game/FlyingScene.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "support/TestFolder.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/assets/ContentFolder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace vyrtest {

class BattleFixture : public ::testing::Test {
protected:
    BattleFixture()
    {
        vyr::app::RegisterAllComponents();
        vyr::app::SetContentRoot(engine::ContentFolder());
        vyr::Game::Reset();
        engine::Random::Shared().Seed(std::getenv("VYR_SEED") ? std::strtoull(std::getenv("VYR_SEED"), nullptr, 10) : 2);
        store = std::make_unique<engine::SettingsStore>(folder / "settings.json", [](const std::string&) {});
        previousStore = vyr::Features::Store();
        vyr::Features::SetStore(store.get());
        list = vyr::AircraftsList::Load(assets, "aircraft/list", report);
    }

    ~BattleFixture() override
    {
        // The world before its scene: it takes itself out of the scene's systems as it goes.
        world.reset();
        scene.reset();
        vyr::Features::SetStore(previousStore);
        vyr::Game::Reset();
    }

    const vyr::AircraftCard& Card(const char* aircraft) const
    {
        for (const auto& card : list.list)
            if (card && card->aircraft == aircraft) return *card;
        ADD_FAILURE() << "no card for " << aircraft;
        return *list.list.front();
    }

    /// Stores a squadron in the air as the mission creator would.
    void AirSquadron(int id, const char* aircraft, vyr::Game::Team team, int amount, float difficulty,
                     const engine::Vector3& position, float heading)
    {
        vyr::Game::Squadron s(Card(aircraft), team, amount, difficulty, false);
        s.startPosition = position;
        s.startHeading = heading;
        s.airfield = -1;
        s.SaveSquadron(id, *store);
        store->SetInt("SquadronsAmount", std::max(store->GetInt("SquadronsAmount", 0), id + 1));
        store->SetInt("War", 1);
    }

    /// Builds the scene over `map` and spawns the stored mission (the default one when
    /// nothing is stored).
    void Fly(const std::string& map)
    {
        scene = std::make_unique<engine::Scene>("Battle");
        world = std::make_unique<engine::PhysicsWorld>(*scene);
        vyr::FlyingSceneSetup setup;
        setup.map = map;
        setup.storeDefaultMission = !store->HasKey("SquadronsAmount");
        gm = vyr::CreateFlyingScene(*scene, setup);
        ASSERT_NE(gm, nullptr);
        Step(1);
    }

    void Step(int steps)
    {
        for (int i = 0; i < steps; ++i) scene->Frame(scene->GetTime().fixedDeltaTime);
    }
    void Seconds(float s) { Step(int(s * 60.0f)); }

    vyr::VyrAircraft* Aircraft(int squadron, int wing) const
    {
        if (squadron >= int(vyr::Game::squadrons.size())) return nullptr;
        const auto& s = vyr::Game::squadrons[size_t(squadron)];
        return s && wing < int(s->aircrafts.size()) ? s->aircrafts[size_t(wing)].Get() : nullptr;
    }
    static vyr::PilotSeat* Seat(vyr::VyrAircraft& a)
    {
        for (vyr::CrewMember* c : a.crew)
            if (c && c->Seat())
                if (auto* p = dynamic_cast<vyr::PilotSeat*>(c->Seat())) return p;
        return nullptr;
    }
    static vyr::ArtificialPilot* Pilot(vyr::VyrAircraft& a)
    {
        vyr::PilotSeat* s = Seat(a);
        return s ? dynamic_cast<vyr::ArtificialPilot*>(s->Pilot()) : nullptr;
    }

    /// Moves `other` `across` m to the right of `own` (negative: left) and `ahead` m ahead of
    /// it, flying its way at its velocity.
    static void PlaceBeside(vyr::VyrAircraft& own, vyr::VyrAircraft& other, float across, float ahead)
    {
        const engine::Transform& t = own.GetTransform();
        const engine::Vector3 right = engine::Normalized(engine::Cross(engine::kUp, t.Forward()));
        other.rb->MovePosition(t.Position() + t.Forward() * ahead + right * across);
        other.rb->MoveRotation(t.Rotation());
        other.rb->SetVelocity(own.rb->Velocity());
        if (other.data) other.data->ResetVelocityHistory();
    }

    engine::test::TestFolder folder;
    std::unique_ptr<engine::SettingsStore> store;
    engine::SettingsStore* previousStore = nullptr;
    engine::AssetDatabase assets{engine::ContentFolder()};
    engine::ErrorReport report;
    vyr::AircraftsList list;
    vyr::ArtificialPilotsInstalled artificialPilots;
    std::unique_ptr<engine::Scene> scene;
    std::unique_ptr<engine::PhysicsWorld> world;
    vyr::GameManager* gm = nullptr;
};

} // namespace vyrtest

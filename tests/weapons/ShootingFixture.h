#pragma once
// Shipped fighters in the air over the sea, in a physics world, for shooting
// scenarios: spawn them, place them flying level along +z, pull the triggers frame
// by frame, or fire single rounds of any shipped type straight into the pool.

#include "app/AirStart.h"
#include "app/GameSetup.h"
#include "core/ObjectData.h"
#include "aircraft/VyrAircraft.h"
#include "core/VyrModule.h"
#include "game/Game.h"
#include "weapons/AmmunitionPreset.h"
#include "weapons/Gun.h"
#include "weapons/ProjectilePool.h"
#include "weapons/WeaponsLibrary.h"

#include "engine/assets/ErrorReport.h"
#include "engine/math/Vector.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>

namespace vyrtest {

class ShootingFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    ShootingFixture()
    {
        vyr::app::RegisterAllComponents();
        vyr::app::SetContentRoot(VYR_CONTENT_DIR);
        vyr::Game::Reset();
        engine::Random::Shared().Seed(20);
        vyr::VyrAircraft::player = nullptr;
        vyr::VyrAircraft::allyAircrafts.clear();
        vyr::VyrAircraft::axisAircrafts.clear();
    }
    ~ShootingFixture() override
    {
        vyr::VyrAircraft::allyAircrafts.clear();
        vyr::VyrAircraft::axisAircrafts.clear();
        vyr::Game::Reset();
    }

    /// A shipped fighter, engines on, level at `position` flying along +z at `speed` m/s;
    /// `stations`: its load-out (a side's first spawn sets the side's).
    vyr::VyrAircraft* Spawn(const std::string& id, bool ally, const engine::Vector3& position, float speed,
                            const std::vector<int>& stations = {})
    {
        engine::ErrorReport report;
        const auto list = airStart.SpawnSide(id, 1, ally, report, stations);
        EXPECT_TRUE(report.Empty()) << report.ToString();
        if (list.empty()) return nullptr;
        vyr::VyrAircraft* a = list.front();
        a->rb->MovePosition(position);
        a->rb->MoveRotation(engine::kIdentityRotation);
        a->rb->SetVelocity({0.0f, 0.0f, speed});
        a->rb->SetAngularVelocity(engine::Vector3(0.0f));
        if (a->data) a->data->ResetVelocityHistory();
        return a;
    }

    /// Frames of one fixed step; `pull` runs before each (the trigger held).
    template <typename F>
    void Run(float seconds, F pull)
    {
        for (int i = 0; i < int(seconds / kStep + 0.5f); ++i) {
            pull();
            scene.Frame(kStep);
        }
    }
    void Run(float seconds)
    {
        Run(seconds, [] {});
    }

    std::shared_ptr<const vyr::AmmunitionPreset> Ammunition(const std::string& id)
    {
        engine::ErrorReport report;
        auto a = vyr::WeaponsLibrary::GetAmmunition(id, report);
        EXPECT_TRUE(a) << report.ToString();
        return a;
    }

    /// One round of type `bullet` from `from` toward `at` (world), from a still muzzle. `ammo`
    /// must outlive the round (the library's presets do).
    void Fire(const vyr::AmmunitionPreset& ammo, int bullet, const engine::Vector3& from, const engine::Vector3& at)
    {
        const float speed = ammo.bullets[size_t(bullet)].baseVelocity;
        Pool().Launch(ammo, bullet, from, engine::Vector3(0.0f), engine::Normalized(at - from) * speed, 0.0f, nullptr, 0.0f);
    }

    vyr::ProjectilePool& Pool() { return vyr::ProjectilePool::Of(scene); }

    /// The sum of the integrity every module of `a` has lost.
    static float IntegrityLost(const vyr::VyrComplex& a)
    {
        float lost = 0.0f;
        for (const vyr::VyrModule* m : a.modules) lost += 1.0f - m->Integrity();
        return lost;
    }

    engine::Scene scene;
    engine::PhysicsWorld world{scene};
    vyr::app::AirStart airStart{scene, VYR_CONTENT_DIR};
};

} // namespace vyrtest

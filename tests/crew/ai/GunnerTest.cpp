// The artificial gunners of the shipped bombers in the game's own scene: a He 111
// flying straight against a fighter that crosses behind it at about 300 m.

#include "BattleFixture.h"

#include "aircraft/GunnerSeat.h"
#include "weapons/Gun.h"
#include "weapons/ProjectilePool.h"
#include "weapons/Turret.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

#include <utility>
#include <vector>

namespace {

using vyr::VyrAircraft;

class GunnerBattle : public vyrtest::BattleFixture {
protected:
    struct Result {
        long fired = 0;     ///< rounds the bomber's guns fired
        long hits = 0;      ///< rounds that met the fighter
        long selfAimed = 0; ///< rounds fired with the aircraft's own parts within 10 m ahead of the gun
    };

    /// A He 111 at `skill` flies north at 3,000 m; a fighter with no pilot crosses 300 m
    /// behind it from left to right (heading north-east, so that the range stays about
    /// 300 m) for `seconds`.
    Result Crossing(float skill, float seconds)
    {
        AirSquadron(0, "aircraft/he111h3", vyr::Game::Team::Axis, 1, skill, {0.0f, 3000.0f, 0.0f}, 0.0f);
        AirSquadron(1, "aircraft/spitfire1", vyr::Game::Team::Ally, 1, 0.5f, {-450.0f, 3050.0f, -300.0f}, -45.0f);
        Fly("");
        VyrAircraft* bomber = Aircraft(0, 0);
        VyrAircraft* fighter = Aircraft(1, 0);
        EXPECT_TRUE(bomber && fighter);
        Result r;
        if (!bomber || !fighter) return r;
        fighter->hasPilot = false; // flies on straight, hands off
        fighter->rb->SetVelocity(engine::Vector3(0.7071f, 0.0f, 0.7071f) * 125.0f);
        // Every round leaving a gun whose line of fire meets its own aircraft counts.
        std::vector<std::pair<vyr::Gun*, int>> handles;
        for (vyr::Turret* t : bomber->Object().GetComponentsInChildren<vyr::Turret>())
            for (vyr::Gun* g : t->WorkingGuns())
                handles.emplace_back(g, g->OnFireEvent.Subscribe([&r, t](float) { r.selfAimed += t->LineOfFireBlocked(); }));
        const vyr::ProjectilePool& pool = vyr::ProjectilePool::Of(*scene);
        const long hitsBefore = pool.GetStats().aircraftHits;
        const long launchedBefore = pool.GetStats().launched;
        Seconds(seconds);
        for (auto& [g, h] : handles) g->OnFireEvent.Unsubscribe(h);
        r.fired = pool.GetStats().launched - launchedBefore;
        r.hits = pool.GetStats().aircraftHits - hitsBefore;
        return r;
    }
};

// One crossing: the expert's gunners hit it within their first bursts and never let a
// round go into their own aircraft; the novices fire too but hit a smaller share.
TEST_F(GunnerBattle, AnExpertHitsACrossingFighterAndANoviceMissesMore)
{
    const Result expert = Crossing(1.0f, 8.0f);
    ASSERT_GT(expert.fired, 20) << "the gunners open fire";
    EXPECT_GT(expert.hits, 0);
    EXPECT_EQ(expert.selfAimed, 0);
    world.reset();
    scene.reset();
    vyr::Game::Reset();
    const Result novice = Crossing(0.0f, 8.0f);
    ASSERT_GT(novice.fired, 0);
    EXPECT_LT(double(novice.hits) / double(novice.fired), double(expert.hits) / double(expert.fired));
}

} // namespace

// The light anti-aircraft guns of the shipped airfields, manned by their artificial
// gunners: Northcliffe's four Bofors against a He 111 passing over the field, against
// one of their own side's fighters, and against a bomber they see but cannot reach.

#include "BattleFixture.h"

#include "aircraft/GunnerSeat.h"
#include "core/VyrSimple.h"
#include "game/GroundTargets.h"
#include "weapons/Turret.h"

#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

#include <string>
#include <vector>

namespace {

using vyr::VyrAircraft;

class AntiAircraft : public vyrtest::BattleFixture {
protected:
    struct Pass {
        long fired = 0;            ///< rounds the guns fired
        long hits = 0;             ///< their rounds and bursts that reached the aircraft
        long friendly = 0;         ///< hits on their own side
        long firedToFirstHit = -1; ///< rounds fired until the first hit; −1 without one
        bool tracked = false;      ///< a gunner had the aircraft as its target at some point
        bool shotDown = false;     ///< a gun is credited with its loss
    };

    /// The anti-aircraft guns of one airfield.
    static std::vector<vyr::VyrObject*> GunsOf(const std::string& airfield)
    {
        std::vector<vyr::VyrObject*> guns;
        for (const auto& t : vyr::GroundTargets::Placed())
            if (t.isGun && t.airfield == airfield && t.gun) guns.push_back(t.gun.Get());
        return guns;
    }

    /// One aircraft of `type` and `team` held on a straight, level line at `speed`, `height`
    /// m over the first gun of `airfield` with its closest point `offset` m to the side, from
    /// `seconds` / 2 before that point to `seconds` / 2 after.
    Pass Overfly(const char* type, vyr::Game::Team team, float height, float offset, float speed, float seconds,
                 const std::string& airfield = "Northcliffe", bool wrecked = false)
    {
        AirSquadron(0, type, team, 1, 0.5f, {0.0f, 3000.0f, 0.0f}, 0.0f);
        Fly("channel");
        Pass p;
        VyrAircraft* a = Aircraft(0, 0);
        const std::vector<vyr::VyrObject*> guns = GunsOf(airfield);
        EXPECT_TRUE(a);
        EXPECT_EQ(guns.size(), 4u);
        if (!a || guns.empty()) return p;
        std::vector<vyr::GunnerSeat*> seats;
        for (vyr::VyrObject* g : guns) {
            seats.push_back(g->Object().GetComponentInChildren<vyr::GunnerSeat>());
            EXPECT_TRUE(seats.back() && seats.back()->MannedTurret());
            if (!seats.back()) return p;
        }
        const auto total = [&](long vyr::CombatRecord::*field) {
            long n = 0;
            for (vyr::VyrObject* g : guns) n += g->combat.*field;
            return n;
        };
        if (wrecked)
            for (vyr::VyrObject* g : guns) {
                g->simpleDamage->VyrDestroy(); // as a bomb bursting beside it would
                EXPECT_FALSE(g->GetTransform().Find("Mount")->Object().ActiveSelf()) << "the wreck shows, not the gun";
            }
        a->hasPilot = false;
        const engine::Vector3 east(1.0f, 0.0f, 0.0f);
        const engine::Vector3 over = guns.front()->GetTransform().Position() + engine::Vector3(0.0f, height, offset);
        a->rb->MovePosition(over - east * (speed * 0.5f * seconds));
        a->rb->MoveRotation(engine::AngleAxis(90.0f, engine::kUp));
        for (int i = 0; i < int(seconds * 60.0f); ++i) {
            // Held on its line: the pass is the same whatever the rounds do to it.
            a->rb->SetVelocity(east * speed);
            a->rb->SetAngularVelocity(engine::Vector3(0.0f));
            Step(1);
            for (const vyr::GunnerSeat* s : seats) p.tracked = p.tracked || s->target.Get() == a;
            if (p.firedToFirstHit < 0 && total(&vyr::CombatRecord::hitsGiven) > 0)
                p.firedToFirstHit = total(&vyr::CombatRecord::roundsFired);
        }
        p.fired = total(&vyr::CombatRecord::roundsFired);
        p.hits = total(&vyr::CombatRecord::hitsGiven);
        p.friendly = total(&vyr::CombatRecord::friendlyHits);
        for (vyr::VyrObject* g : guns) p.shotDown = p.shotDown || a->combat.killer.Get() == g;
        return p;
    }
};

// An enemy flies straight over the field 1,500 m up at 300 km/h: the skilled gunners
// open fire as it comes in range, hit it within their first bursts (the figure is the
// rounds of all four guns: a Bofors fires two a second in bursts of one to three, a
// Flak 30 nearly five, against a fighter half the bomber's size) and bring it down;
// the kill is theirs.
TEST_F(AntiAircraft, TheGunsHitAnEnemyPassingOverheadWithinAFewBursts)
{
    struct Case {
        const char* what;
        const char* type;
        vyr::Game::Team team;
        const char* airfield;
        long roundsToFirstHit;
    };
    const Case cases[] = {
        {"Northcliffe's Bofors against a He 111", "aircraft/he111h3", vyr::Game::Team::Axis, "Northcliffe", 40},
        {"Saint-Aubin's Flak 30 against a Spitfire", "aircraft/spitfire1", vyr::Game::Team::Ally, "Saint-Aubin", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Pass p = Overfly(c.type, c.team, 1500.0f, 0.0f, 300.0f / 3.6f, 60.0f, c.airfield);
        EXPECT_TRUE(p.tracked);
        EXPECT_GT(p.fired, 0) << "the guns open fire";
        EXPECT_GT(p.hits, 0);
        EXPECT_GE(p.firedToFirstHit, 0);
        EXPECT_LE(p.firedToFirstHit, c.roundsToFirstHit) << "rounds fired by the four guns before the first hit";
        EXPECT_TRUE(p.shotDown);
        EXPECT_EQ(p.friendly, 0);
        world.reset();
        scene.reset();
        vyr::Game::Reset();
    }
}

// The same guns never fire at an aircraft of their own side, hold their fire at an enemy
// they see but cannot reach (spotted out to 4,000 m, engaged within 3,500 m), and fall
// silent once wrecked.
TEST_F(AntiAircraft, TheyNeverFireAtTheirOwnSideAndHoldFireOutOfRange)
{
    struct Case {
        const char* what;
        const char* type;
        vyr::Game::Team team;
        float offset;
        bool wrecked, tracked;
    };
    const Case cases[] = {
        {"a Spitfire of their own side overhead", "aircraft/spitfire1", vyr::Game::Team::Ally, 0.0f, false, false},
        {"a He 111 passing 3,800 m off", "aircraft/he111h3", vyr::Game::Team::Axis, 3800.0f, false, true},
        {"a He 111 overhead, the guns wrecked", "aircraft/he111h3", vyr::Game::Team::Axis, 0.0f, true, false},
    };
    for (const Case& c : cases) {
        const Pass p = Overfly(c.type, c.team, 1500.0f, c.offset, 300.0f / 3.6f, 40.0f, "Northcliffe", c.wrecked);
        EXPECT_EQ(p.tracked, c.tracked) << c.what;
        EXPECT_EQ(p.fired, 0) << c.what;
        world.reset();
        scene.reset();
        vyr::Game::Reset();
    }
}

} // namespace

// The turret fighter against a bomber in the game's own scene: a Defiant attacks a
// He 111 from below or from its side, where its turret bears, and never closes on it
// nose first as a fighter with forward guns would.

#include "BattleFixture.h"

#include "crew/ai/Maneuvers.h"
#include "weapons/Turret.h"

#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

#include <cmath>
#include <set>
#include <string>

namespace {

using vyr::VyrAircraft;

class DefiantBattle : public vyrtest::BattleFixture {};

// The pick weights against a bomber high over the sea: both attacks weigh in for the
// turret fighter; its library has nothing else to attack with, and an ordinary
// fighter's has no attacks at all.
TEST_F(DefiantBattle, TheTurretFightersAttacksWeighInAgainstABomberOnly)
{
    AirSquadron(0, "aircraft/defiant1", vyr::Game::Team::Ally, 1, 1.0f, {0.0f, 3000.0f, 0.0f}, 0.0f);
    AirSquadron(1, "aircraft/he111h3", vyr::Game::Team::Axis, 1, 0.5f, {0.0f, 3400.0f, 600.0f}, 0.0f);
    AirSquadron(2, "aircraft/bf109e4", vyr::Game::Team::Axis, 1, 0.5f, {300.0f, 3000.0f, 600.0f}, 0.0f);
    Fly("");
    VyrAircraft* defiant = Aircraft(0, 0);
    VyrAircraft* bomber = Aircraft(1, 0);
    VyrAircraft* fighter = Aircraft(2, 0);
    ASSERT_TRUE(defiant && bomber && fighter);
    vyr::ManeuversLibrary turret(true), ordinary(false);
    ASSERT_EQ(turret.offensiveCount, 2u);
    EXPECT_EQ(ordinary.offensiveCount, 0u);
    const vyr::GeometricData atBomber(*defiant, bomber), atFighter(*defiant, fighter);
    EXPECT_EQ(turret.bellyAssault.PickFactor(atBomber), 1.0f) << "a bomber 3,400 m up";
    EXPECT_EQ(turret.bellyAssault.PickFactor(atFighter), 0.0f);
    EXPECT_EQ(turret.sideAssault.PickFactor(atFighter), 0.0f);
    // The station below keeps 200 m over the ground under the bomber.
    turret.bellyAssault.Initialize(atBomber);
    EXPECT_GE(turret.bellyAssault.distance, vyr::DefiantBellyAssault::minDistance);
    EXPECT_LE(turret.bellyAssault.distance, vyr::DefiantBellyAssault::maxDistance);
    EXPECT_LE(std::abs(turret.bellyAssault.sideOffset), 0.5f * turret.bellyAssault.distance);
}

// A minute and a half from 700 m behind a He 111 flying straight: the Defiant takes up
// a station below or beside it, its gunner fires, and it is never nose-on to the bomber
// and closing within 600 m.
TEST_F(DefiantBattle, ADefiantAttacksAHe111FromBelowOrTheSideAndNeverHeadOn)
{
    AirSquadron(0, "aircraft/defiant1", vyr::Game::Team::Ally, 1, 1.0f, {0.0f, 3000.0f, -700.0f}, 0.0f);
    AirSquadron(1, "aircraft/he111h3", vyr::Game::Team::Axis, 1, 0.5f, {0.0f, 3300.0f, 0.0f}, 0.0f);
    Fly("");
    VyrAircraft* defiant = Aircraft(0, 0);
    VyrAircraft* bomber = Aircraft(1, 0);
    ASSERT_TRUE(defiant && bomber && Pilot(*defiant));
    vyr::Turret* turret = defiant->Object().GetComponentInChildren<vyr::Turret>();
    ASSERT_NE(turret, nullptr);
    std::set<std::string> labels;
    long turretFiring = 0, headOnSteps = 0;
    for (int i = 0; i < 90 * 60 && !bomber->destroyed; ++i) {
        Step(1);
        if (defiant->destroyed) break;
        labels.insert(Pilot(*defiant)->Label());
        turretFiring += turret->IsFiring();
        const engine::Vector3 to = bomber->rb->Position() - defiant->rb->Position();
        const float distance = engine::Magnitude(to);
        const bool closing = engine::Dot(bomber->rb->Velocity() - defiant->rb->Velocity(), to) < 0.0f;
        const bool noseOn = engine::Angle(defiant->GetTransform().Forward(), to) < 15.0f &&
                            engine::Angle(bomber->GetTransform().Forward(), -to) < 30.0f;
        headOnSteps += distance < 600.0f && closing && noseOn;
    }
    EXPECT_TRUE(labels.count("Strike From Below") || labels.count("Strike From Side"));
    EXPECT_GT(turretFiring, 0);
    EXPECT_EQ(headOnSteps, 0);
}

} // namespace

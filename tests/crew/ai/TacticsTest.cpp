// How the artificial pilots fight by type and by target, in the game's own scene with
// the shipped aircraft: which types should not turn with which (from their wings), an
// expert extending from a better turner on its tail instead of turning with it, a fighter
// attacking a bomber in passes from a quarter rather than sitting in its tail, and the
// easing of a pull before the wing stalls.

#include "BattleFixture.h"

#include "crew/ai/AircraftState.h"
#include "crew/ai/Maneuvers.h"

#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace vyrtest {
namespace {

using vyr::Game;
using vyr::VyrAircraft;

class Tactics : public BattleFixture {};

// The energy-fight choice comes from each type's mass over its wing area: the shipped
// P-51 D carries the most weight per square metre, the Spitfire I the least.
TEST_F(Tactics, WhichTypesShouldNotTurnWithWhichComesFromTheirWings)
{
    AirSquadron(0, "aircraft/p51d", Game::Team::Ally, 1, 0.5f, {0.0f, 3000.0f, 0.0f}, 0.0f);
    AirSquadron(1, "aircraft/bf109e4", Game::Team::Axis, 1, 0.5f, {0.0f, 3000.0f, 5000.0f}, 0.0f);
    AirSquadron(2, "aircraft/spitfire1", Game::Team::Ally, 1, 0.5f, {0.0f, 3000.0f, -5000.0f}, 0.0f);
    Fly("");
    const float mustang = vyr::ai::WingLoading(*Aircraft(0, 0));
    const float messerschmitt = vyr::ai::WingLoading(*Aircraft(1, 0));
    const float spitfire = vyr::ai::WingLoading(*Aircraft(2, 0));
    EXPECT_GT(mustang, messerschmitt);
    EXPECT_GT(messerschmitt, spitfire);
    EXPECT_GT(spitfire, 50.0f) << "kg/m²: the whole wing counted, not one section";
    struct Case {
        const char* name;
        float own, other;
        bool shouldNotTurn;
    };
    const Case cases[] = {
        {"P-51 D against a Bf 109 E", mustang, messerschmitt, true},
        {"Bf 109 E against a P-51 D", messerschmitt, mustang, false},
        {"Bf 109 E against a Spitfire I", messerschmitt, spitfire, true},
        {"the same type", spitfire, spitfire, false},
        {"no wing known", 0.0f, spitfire, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vyr::EnergyFight::ShouldNotTurn(c.own, c.other), c.shouldNotTurn) << c.name;
}

// A Bf 109 E 400 m behind a P-51 D, both heading north: the expert in the P-51 extends,
// wings near level and straight away from it, where the average pilot turns (his evasive
// turns and break turn are the fight the Bf 109 wins).
TEST_F(Tactics, AnExpertExtendsFromABetterTurnerOnItsTailWhereTheAveragePilotTurns)
{
    for (const float skill : {1.0f, 0.5f}) {
        SCOPED_TRACE(skill);
        vyr::Game::Reset();
        AirSquadron(0, "aircraft/p51d", Game::Team::Ally, 1, skill, {0.0f, 3000.0f, 0.0f}, 0.0f);
        AirSquadron(1, "aircraft/bf109e4", Game::Team::Axis, 1, 0.5f, {0.0f, 3000.0f, -400.0f}, 0.0f);
        Fly("");
        VyrAircraft& own = *Aircraft(0, 0);
        float steepest = 0.0f;
        for (int i = 0; i < 12 * 60 && !own.destroyed; ++i) {
            Step(1);
            // After the break from formation.
            if (i > 4 * 60) steepest = std::max(steepest, std::abs(own.data->bankAngle.Get()));
        }
        if (skill == 1.0f)
            EXPECT_LT(steepest, vyr::Maneuver::levelTurnBank + 15.0f) << "degrees of bank at most while extending";
        else
            EXPECT_GT(steepest, vyr::Maneuver::levelTurnBank + 15.0f) << "degrees: the average pilot turns";
        world.reset();
        scene.reset();
    }
}

// A P-51 D expert against a He 111 flying straight for three minutes: it attacks in passes
// (set-up, pass, break-away), fires, and never stays in the bomber's tail cone within its
// guns' range, where every gun of the bomber would bear on it.
TEST_F(Tactics, AFighterAttacksABomberInPassesFromAQuarterNotFromItsTail)
{
    AirSquadron(0, "aircraft/p51d", Game::Team::Ally, 1, 1.0f, {0.0f, 3000.0f, -2500.0f}, 0.0f);
    AirSquadron(1, "aircraft/he111h3", Game::Team::Axis, 1, 0.5f, {0.0f, 3000.0f, 0.0f}, 0.0f);
    Fly("");
    VyrAircraft* fighter = Aircraft(0, 0);
    VyrAircraft* bomber = Aircraft(1, 0);
    ASSERT_TRUE(fighter && bomber && Pilot(*fighter));
    std::set<std::string> labels;
    float inTailCone = 0.0f, longestInTail = 0.0f, run = 0.0f;
    for (int i = 0; i < 180 * 60 && !bomber->destroyed && !fighter->destroyed; ++i) {
        Step(1);
        labels.insert(Pilot(*fighter)->Label());
        const engine::Vector3 to = fighter->rb->Position() - bomber->rb->Position();
        const bool tail = engine::Magnitude(to) < 500.0f && engine::Angle(-bomber->GetTransform().Forward(), to) < 15.0f;
        run = tail ? run + 1.0f / 60.0f : 0.0f;
        inTailCone += tail ? 1.0f / 60.0f : 0.0f;
        longestInTail = std::max(longestInTail, run);
    }
    EXPECT_TRUE(labels.count("Attack Set-Up") && labels.count("Attack Pass") && labels.count("Break Away"));
    EXPECT_GT(Pilot(*fighter)->FiringSteps(), 0);
    EXPECT_LT(longestInTail, 8.0f) << "s at a time in the tail cone within 500 m";
    EXPECT_LT(inTailCone, 30.0f) << "s in all";
}

// The pull eases from the buffet on and is gone where the wing stalls; a push is the
// pilot's own.
TEST_F(Tactics, ThePullEasesOffPastTheBuffetAndAPushIsLeftAlone)
{
    const float opti = 12.0f;
    struct Case {
        float pitch, alpha, expected;
    };
    const Case cases[] = {
        {1.0f, 5.0f, 1.0f},
        {1.0f, vyr::ArtificialPilot::buffetShare * opti, 1.0f},
        {1.0f, 0.5f * (vyr::ArtificialPilot::buffetShare + vyr::ArtificialPilot::stallEaseShare) * opti, 0.5f},
        {0.6f, vyr::ArtificialPilot::stallEaseShare * opti, 0.0f},
        {1.0f, 40.0f, 0.0f},
        {-0.8f, 40.0f, -0.8f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(vyr::ArtificialPilot::BuffetPull(c.pitch, c.alpha, opti), c.expected, 1e-4f)
            << "pitch " << c.pitch << " at " << c.alpha << " degrees";
}

} // namespace
} // namespace vyrtest

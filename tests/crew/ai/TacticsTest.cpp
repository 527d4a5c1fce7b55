// How the artificial pilots fight by type and by target, in the game's own scene with
// the shipped aircraft: which types should not turn with which (from their wings), an
// expert extending from a better turner on its tail instead of turning with it, a fighter
// attacking a bomber in passes from a quarter rather than sitting in its tail, and the
// easing of a pull before the wing stalls, and a leader vectored back to the fight.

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
// wings near level and straight away from it (his evasive turns of 60 to 120 degrees of
// bank and the break turn are the turning fight the Bf 109 wins).
TEST_F(Tactics, AnExpertExtendsFromABetterTurnerOnItsTailInsteadOfTurning)
{
    AirSquadron(0, "aircraft/p51d", Game::Team::Ally, 1, 1.0f, {0.0f, 3000.0f, 0.0f}, 0.0f);
    AirSquadron(1, "aircraft/bf109e4", Game::Team::Axis, 1, 0.5f, {0.0f, 3000.0f, -400.0f}, 0.0f);
    Fly("");
    VyrAircraft& own = *Aircraft(0, 0);
    float steepest = 0.0f;
    for (int i = 0; i < 12 * 60 && !own.destroyed; ++i) {
        Step(1);
        // After the break from formation.
        if (i > 4 * 60) steepest = std::max(steepest, std::abs(own.data->bankAngle.Get()));
    }
    EXPECT_FALSE(own.destroyed);
    EXPECT_LT(steepest, vyr::Maneuver::levelTurnBank + 15.0f) << "degrees of bank at most while extending";
    EXPECT_EQ(Pilot(own)->CurrentManeuver(), nullptr) << "no break turn or scissors";
}

// A P-51 D expert against a He 111 flying straight for three minutes: it attacks in passes
// (set-up, pass, break-away), each pass diving from above the bomber rather than closing
// level on its tail, and fires.
TEST_F(Tactics, AFighterAttacksABomberInDivingPassesNotLevelFromItsTail)
{
    AirSquadron(0, "aircraft/p51d", Game::Team::Ally, 1, 1.0f, {0.0f, 3000.0f, -2500.0f}, 0.0f);
    AirSquadron(1, "aircraft/he111h3", Game::Team::Axis, 1, 0.5f, {0.0f, 3000.0f, 0.0f}, 0.0f);
    Fly("");
    VyrAircraft* fighter = Aircraft(0, 0);
    VyrAircraft* bomber = Aircraft(1, 0);
    ASSERT_TRUE(fighter && bomber && Pilot(*fighter));
    std::set<std::string> labels;
    int passes = 0, fromAbove = 0;
    std::string last;
    for (int i = 0; i < 180 * 60 && !bomber->destroyed && !fighter->destroyed; ++i) {
        Step(1);
        const std::string label = Pilot(*fighter)->Label();
        labels.insert(label);
        if (label == "Attack Pass" && last != label) {
            ++passes;
            fromAbove += fighter->rb->Position().y - bomber->rb->Position().y > 100.0f;
        }
        last = label;
    }
    EXPECT_TRUE(labels.count("Attack Set-Up") && labels.count("Break Away"));
    EXPECT_GE(passes, 2);
    EXPECT_GT(2 * fromAbove, passes) << "passes started more than 100 m above the bomber";
    EXPECT_GT(Pilot(*fighter)->FiringSteps(), 0);
}

// A fighter that has fought and lost its target for longer than the search is vectored to
// the nearest enemy still flying, and finds it: two formations that lost each other would
// otherwise fly on apart and leave the fight undecided.
TEST_F(Tactics, ALeaderLongOutOfSightOfTheEnemyIsVectoredToItAndFindsIt)
{
    AirSquadron(0, "aircraft/p51d", Game::Team::Ally, 1, 1.0f, {0.0f, 2000.0f, 0.0f}, 0.0f);
    AirSquadron(1, "aircraft/bf109e4", Game::Team::Axis, 1, 0.0f, {0.0f, 2000.0f, 1500.0f}, 0.0f);
    Fly("");
    VyrAircraft& own = *Aircraft(0, 0);
    VyrAircraft& enemy = *Aircraft(1, 0);
    Seconds(3.0f);
    ASSERT_EQ(Seat(own)->target.Get(), &enemy);
    PlaceBeside(own, enemy, -20000.0f, 0.0f);
    Seconds(40.0f); // past the search for where it was last seen
    ASSERT_NE(Seat(own)->target.Get(), &enemy) << "out of sight";
    // Somewhere the search never looked: 8 km to the right and behind, out of sight.
    PlaceBeside(own, enemy, 8000.0f, -3000.0f);
    bool found = false;
    for (int s = 0; s < 90 && !found && !own.destroyed; ++s) {
        Seconds(1.0f);
        found = Seat(own)->target.Get() == &enemy;
    }
    EXPECT_TRUE(found);
}

// The pull eases from the buffet on and is gone where the wing stalls; a novice eases off
// at smaller angles than an expert; a push is the pilot's own.
TEST_F(Tactics, ThePullEasesOffPastTheBuffetEarlierForANoviceAndAPushIsLeftAlone)
{
    using vyr::ArtificialPilot;
    const float opti = 12.0f;
    const float buffet = ArtificialPilot::buffetShare * opti, stall = ArtificialPilot::stallEaseShare * opti;
    const float timid = ArtificialPilot::timidShare;
    struct Case {
        float pitch, alpha, difficulty, expected;
    };
    const Case cases[] = {
        {1.0f, 5.0f, 1.0f, 1.0f},
        {1.0f, buffet, 1.0f, 1.0f},
        {1.0f, 0.5f * (buffet + stall), 1.0f, 0.5f},
        {0.6f, stall, 1.0f, 0.0f},
        {1.0f, 40.0f, 1.0f, 0.0f},
        {1.0f, timid * buffet, 0.0f, 1.0f},
        {1.0f, buffet, 0.0f, 0.0f},      // past the novice's own stall angle already
        {1.0f, 0.5f * timid * (buffet + stall), 0.0f, 0.5f},
        {-0.8f, 40.0f, 0.0f, -0.8f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ArtificialPilot::BuffetPull(c.pitch, c.alpha, opti, c.difficulty), c.expected, 1e-4f)
            << "pitch " << c.pitch << " at " << c.alpha << " degrees, skill " << c.difficulty;
}

} // namespace
} // namespace vyrtest

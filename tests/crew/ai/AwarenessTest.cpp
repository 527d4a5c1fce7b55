// What an artificial pilot sees and how it reads the fight: dogfight states, spotting
// ranges and limits, target choice, maneuver weights and the firing rules, on the
// shipped aircraft where the rule depends on them.

#include "BattleFixture.h"

#include "crew/ai/Awareness.h"
#include "crew/ai/Maneuvers.h"
#include "weapons/AmmunitionPreset.h"
#include "weapons/Gun.h"

#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"

namespace vyrtest {
namespace {

using vyr::DogfightState;
using vyr::Game;
using vyr::GeometricData;
using vyr::VyrAircraft;

TEST(DogfightState, FollowsFromTheAnglesAndTheRange)
{
    struct Case {
        float off, aspect, distance;
        bool fighter;
        DogfightState expected;
    };
    const Case cases[] = {
        {0, 0, 300, true, DogfightState::Offensive},     // on its tail
        {0, 0, 300, false, DogfightState::Neutral},      // a bomber is never offensive
        {0, 0, 1200, true, DogfightState::Engage},       // still closing in
        {0, 0, 1200, false, DogfightState::Engage},
        {180, 180, 300, true, DogfightState::Defensive}, // it sits on ours
        {90, 90, 300, true, DogfightState::Neutral},     // side by side
        {180, 180, 1001, true, DogfightState::Engage},
        {30, 60, 500, true, DogfightState::Offensive},   // x = 0.5
        {60, 75, 500, true, DogfightState::Neutral},     // x = 0.25
    };
    for (const Case& c : cases)
        EXPECT_EQ(GeometricData::StateOf(c.off, c.aspect, c.distance, c.fighter), c.expected)
            << "off " << c.off << " aspect " << c.aspect << " at " << c.distance << " m";
}

TEST(Spotting, RangeGrowsWithSpanVisibilityAndTheTrackedTarget)
{
    using vyr::Visibility;
    EXPECT_FLOAT_EQ(Visibility::SpotDistance(6.0f, false, 1.0f, 1.0f), 2000.0f);
    EXPECT_FLOAT_EQ(Visibility::SpotDistance(20.0f, false, 1.0f, 1.0f), 4000.0f);
    EXPECT_FLOAT_EQ(Visibility::SpotDistance(12.0f, false, 1.0f, 0.0f), 250.0f);
    EXPECT_FLOAT_EQ(Visibility::SpotDistance(12.0f, true, 1.0f, 0.0f), 625.0f);
    EXPECT_FLOAT_EQ(Visibility::SpotDistance(12.0f, false, 1.0f, 0.5f), 2125.0f);
}

class Awareness : public BattleFixture {
protected:
    /// One aircraft per squadron, each in the air at its position and heading (degrees;
    /// 0 flies along +z, −90 along +x).
    struct Start {
        const char* type;
        Game::Team team;
        engine::Vector3 position;
        float heading;
    };
    void Spawn(std::initializer_list<Start> starts)
    {
        int id = 0;
        for (const Start& s : starts) AirSquadron(id++, s.type, s.team, 1, 0.5f, s.position, s.heading);
        Fly("");
    }
    VyrAircraft& A(int squadron) { return *Aircraft(squadron, 0); }
};

TEST_F(Awareness, GeometryOfShippedFightersTailChaseAndSideBySide)
{
    Spawn({{"aircraft/p51d", Game::Team::Ally, {0, 2000, 0}, 0},
           {"aircraft/bf109e4", Game::Team::Axis, {0, 2000, 400}, 0},
           {"aircraft/bf109e4", Game::Team::Axis, {300, 2000, 0}, 0}});
    const GeometricData chase(A(0), &A(1));
    EXPECT_NEAR(chase.distance, 400.0f, 5.0f);
    EXPECT_LT(chase.offAngle, 5.0f);
    EXPECT_LT(chase.aspectAngle, 5.0f);
    EXPECT_LT(chase.crossAngle, 5.0f);
    EXPECT_EQ(chase.state, DogfightState::Offensive);
    const GeometricData chased(A(1), &A(0));
    EXPECT_GT(chased.offAngle, 175.0f);
    EXPECT_GT(chased.aspectAngle, 175.0f);
    EXPECT_EQ(chased.state, DogfightState::Defensive);
    EXPECT_EQ(GeometricData(A(0), &A(2)).state, DogfightState::Neutral);
    // Same heading: the range opens or closes by the difference of the air-start speeds.
    const float opening = Card("aircraft/bf109e4").StartingSpeed() - Card("aircraft/p51d").StartingSpeed();
    EXPECT_NEAR(chase.closure, opening, 2.0f);
    EXPECT_EQ(GeometricData(A(0), nullptr).state, DogfightState::Neutral);
}

TEST_F(Awareness, AFighterIsSpottedWithinItsSpanScaledRangeOnly)
{
    // A Bf 109 (9.9 m span) ahead and level: fully visible, so seen out to 9.9 / 12 × 4000 m.
    Spawn({{"aircraft/p51d", Game::Team::Ally, {0, 2000, 0}, 0},
           {"aircraft/bf109e4", Game::Team::Axis, {0, 2000, 3000}, 0},
           {"aircraft/bf109e4", Game::Team::Axis, {0, 2000, 3700}, 0}});
    vyr::ArtificialPilot* pilot = Pilot(A(0));
    ASSERT_NE(pilot, nullptr);
    const float range = std::min(1.0f, A(1).wingSpan / 12.0f) * 4000.0f;
    ASSERT_GT(range, 3050.0f);
    ASSERT_LT(range, 3650.0f);
    EXPECT_NEAR(pilot->visibility.TargetVisibility(A(1), 3000.0f), 1.0f, 1e-4f);
    const auto& seen = pilot->visibility.Spot(nullptr);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen.front(), &A(1));
}

TEST_F(Awareness, AnEnemyStraightBelowIsNeverSeenWithoutADownwardView)
{
    Spawn({{"aircraft/p51d", Game::Team::Ally, {0, 2000, 0}, 0},
           {"aircraft/bf109e4", Game::Team::Axis, {0, 1700, 0}, 0}});
    vyr::ArtificialPilot* pilot = Pilot(A(0));
    ASSERT_NE(pilot, nullptr);
    EXPECT_LT(pilot->visibility.bottom, 0.5f) << "the shipped seat sees poorly below";
    pilot->visibility.bottom = 0.0f; // the seat without a downward view
    // Where it was 2 s ago is straight below when it hangs still: only the bottom sector counts.
    A(1).rb->SetVelocity(engine::Vector3(0.0f));
    EXPECT_NEAR(pilot->visibility.TargetVisibility(A(1), 300.0f), 0.0f, 1e-3f);
    EXPECT_TRUE(pilot->visibility.Spot(nullptr).empty()) << "300 m below is out of sight";
    // With a downward view it is seen, against the ground at half sharpness.
    pilot->visibility.bottom = 1.0f;
    EXPECT_NEAR(pilot->visibility.TargetVisibility(A(1), 300.0f), 0.5f, 1e-3f);
    EXPECT_EQ(pilot->visibility.Spot(nullptr).size(), 1u);
}

TEST_F(Awareness, APilotKeepsItsTargetUnlessAnotherScoresMoreThan300Lower)
{
    // Three enemies flying with us at 1000, 800 and 650 m ahead: the closure terms are nil.
    Spawn({{"aircraft/p51d", Game::Team::Ally, {0, 2000, 0}, 0},
           {"aircraft/bf109e4", Game::Team::Axis, {0, 2000, 1000}, 0},
           {"aircraft/bf109e4", Game::Team::Axis, {30, 2000, 800}, 0},
           {"aircraft/bf109e4", Game::Team::Axis, {-30, 2000, 650}, 0}});
    VyrAircraft& own = A(0);
    using vyr::TargetPicker;
    std::vector<VyrAircraft*> far_and_mid{&A(1), &A(2)};
    EXPECT_EQ(TargetPicker::PickTargetPilot(own, far_and_mid, nullptr, 0.5f), &A(2)) << "the nearest without a current one";
    EXPECT_EQ(TargetPicker::PickTargetPilot(own, far_and_mid, &A(1), 0.5f), &A(1)) << "200 m better is not enough";
    std::vector<VyrAircraft*> all{&A(1), &A(2), &A(3)};
    EXPECT_EQ(TargetPicker::PickTargetPilot(own, all, &A(1), 0.5f), &A(3)) << "350 m better is";
    // A destroyed first entry is passed over; all destroyed gives none.
    A(3).destroyed = true;
    std::vector<VyrAircraft*> firstDead{&A(3), &A(2)};
    EXPECT_EQ(TargetPicker::PickTargetPilot(own, firstDead, nullptr, 0.5f), &A(2));
    std::vector<VyrAircraft*> allDead{&A(3)};
    EXPECT_EQ(TargetPicker::PickTargetPilot(own, allDead, nullptr, 0.5f), nullptr);
    EXPECT_EQ(TargetPicker::PickTargetPilot(own, {}, nullptr, 0.5f), nullptr);
    A(3).destroyed = false;
    // Without forward guns (bombersPrio 1) every fighter scores 0, whatever its range.
    EXPECT_FLOAT_EQ(TargetPicker::TargetPrioPilot(own, A(1), nullptr, 1.0f), 0.0f);
}

TEST_F(Awareness, ManeuverWeightsFollowEnergyRangeClosureAndHeight)
{
    Spawn({{"aircraft/p51d", Game::Team::Ally, {0, 2000, 0}, 0},
           {"aircraft/bf109e4", Game::Team::Axis, {0, 2000, -300}, 0},
           {"aircraft/p51d", Game::Team::Ally, {2000, 300, 0}, 0}});
    GeometricData d(A(0), &A(1));
    ASSERT_EQ(d.state, DogfightState::Defensive);
    vyr::ManeuversLibrary library;
    const float g = 9.81f;
    d.energyDelta = 600.0f * g;
    EXPECT_FLOAT_EQ(library.hammerHead.PickFactor(d), 1.0f);
    d.energyDelta = 250.0f * g;
    EXPECT_FLOAT_EQ(library.hammerHead.PickFactor(d), 0.0f);
    d.closure = -30.0f;
    d.distance = 500.0f;
    EXPECT_FLOAT_EQ(library.breakTurn.PickFactor(d), 1.0f);
    EXPECT_FLOAT_EQ(library.sliceback.PickFactor(d), 1.0f) << "2000 m is room enough";
    GeometricData low = d;
    low.aircraft = &A(2); // 300 m up: less than 200 m + 1.41 turn radii
    ASSERT_LT(A(2).data->relativeAltitude.Get() - 1.4142f * A(2).turnRadius, 200.0f);
    EXPECT_FLOAT_EQ(library.sliceback.PickFactor(low), 0.0f);

    // Every weight nil: the weight 1 of no maneuver wins every draw.
    GeometricData quiet = d;
    quiet.energyDelta = 0.0f;
    quiet.closure = 100.0f;
    quiet.distance = 2000.0f;
    quiet.state = DogfightState::Defensive;
    for (int i = 0; i < 50; ++i) EXPECT_EQ(library.PickManeuver(quiet), nullptr);
    // An ordinary fighter has no offensive maneuvers.
    quiet.state = DogfightState::Offensive;
    EXPECT_EQ(library.PickManeuver(quiet), nullptr);
}

TEST(HeadOnPass, TurnsOnlyWhenTheTurnOutlastsTheTimeToMeet)
{
    EXPECT_TRUE(vyr::HeadOn::Armed(3.0f, 90.0f, 300.0f, -150.0f));
    EXPECT_FALSE(vyr::HeadOn::Armed(1.5f, 90.0f, 300.0f, -150.0f));
    EXPECT_TRUE(vyr::HeadOn::Armed(1.5f, 90.0f, 300.0f, 10.0f)) << "an opening range";
    EXPECT_FALSE(vyr::HeadOn::Armed(3.0f, 0.0f, 300.0f, -150.0f)) << "no bank";
}

TEST(Firing, TheWindowWidensWithSkill)
{
    using vyr::ArtificialPilot;
    // 10 m span at 450 m: 1.27° apparent size.
    struct Case {
        float aim, distance, closure, difficulty;
        bool destroyed, fires;
    };
    const Case cases[] = {
        {1.0f, 450.0f, -50.0f, 0.0f, false, false}, // a novice holds fire beyond 400 m
        {1.0f, 450.0f, -50.0f, 1.0f, false, true},  // an expert fires to 600 m
        {1.0f, 350.0f, -50.0f, 0.0f, false, true},
        {2.0f, 450.0f, -50.0f, 0.0f, false, false}, // beyond the apparent size
        {1.8f, 450.0f, -50.0f, 1.0f, false, true},  // within 1.5 × it
        {1.0f, 350.0f, -170.0f, 1.0f, false, false}, // head-on too fast
        {1.0f, 350.0f, -150.0f, 1.0f, false, true},
        {0.1f, 300.0f, 0.0f, 1.0f, true, false},    // a wreck
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArtificialPilot::InFireWindow(c.aim, 10.0f, c.distance, c.closure, c.difficulty, c.destroyed), c.fires)
            << "aim " << c.aim << " at " << c.distance << " m closing " << c.closure << " skill " << c.difficulty;
}

TEST(PullLimit, CapsThePullBySkillAndStaminaButNeverPushes)
{
    using vyr::ArtificialPilot;
    EXPECT_FLOAT_EQ(ArtificialPilot::PullLimit(0.0f, 1.0f), 0.7f);
    EXPECT_FLOAT_EQ(ArtificialPilot::PullLimit(1.0f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(ArtificialPilot::PullLimit(1.0f, 0.4f), 0.4f);
    EXPECT_FLOAT_EQ(ArtificialPilot::PullLimit(0.5f, -0.3f), 0.0f);
}

TEST_F(Awareness, TheLeadUsesTheFirstPrimaryGunsMuzzleVelocityOrADefault)
{
    Spawn({{"aircraft/p51d", Game::Team::Ally, {0, 2000, 0}, 0}});
    VyrAircraft& own = A(0);
    ASSERT_FALSE(own.primaries.empty());
    ASSERT_NE(own.primaries.front()->ammunition, nullptr);
    EXPECT_FLOAT_EQ(vyr::ArtificialPilot::ShotSpeed(own), 0.85f * own.primaries.front()->ammunition->defaultMuzzleVel);
    // Guns gone (torn off): the default, not a read past the list.
    own.primaries.clear();
    EXPECT_FLOAT_EQ(vyr::ArtificialPilot::ShotSpeed(own), 0.85f * vyr::ArtificialPilot::defaultMuzzleVelocity);
}

// The firing solution leads by the target's motion relative to the shooter: the rounds
// leave with the shooter's velocity. A lead on the target's own velocity would aim a
// shooter flying in formation with its target tens of metres ahead of it.
TEST_F(Awareness, TheFiringSolutionLeadsByTheRelativeMotionAndTheDrop)
{
    Spawn({{"aircraft/p51d", Game::Team::Ally, {0, 2000, 0}, 0}, {"aircraft/bf109e4", Game::Team::Axis, {0, 2000, 300}, 0}});
    VyrAircraft& own = A(0);
    VyrAircraft& target = A(1);
    const engine::Vector3 dir = target.GetTransform().Position() - own.GetTransform().Position();
    struct Case {
        const char* what;
        engine::Vector3 ownVelocity, targetVelocity;
    };
    const engine::Vector3 crossing(100.0f, 0.0f, 0.0f);
    engine::Vector3 still{};
    for (const Case& c : {Case{"both still", {0, 0, 0}, {0, 0, 0}}, Case{"side by side at 140 m/s", {0, 0, 140}, {0, 0, 140}},
                          Case{"crossing, shooter still", {0, 0, 0}, crossing},
                          Case{"crossing, both on at 140 m/s", {0, 0, 140}, crossing + engine::Vector3(0, 0, 140)}}) {
        SCOPED_TRACE(c.what);
        own.rb->SetVelocity(c.ownVelocity);
        target.rb->SetVelocity(c.targetVelocity);
        const engine::Vector3 lead = vyr::ArtificialPilot::InterceptLead(own, target, dir);
        if (engine::Magnitude(c.targetVelocity - c.ownVelocity) < 1e-3f) {
            still = lead;
            EXPECT_NEAR(lead.x, 0.0f, 1e-3f);
            EXPECT_NEAR(lead.z, 0.0f, 1e-3f);
            EXPECT_GT(lead.y, 0.0f) << "raised by the drop";
            EXPECT_LT(lead.y, 2.0f) << "m at 300 m";
        } else {
            // 300 m at about 750 m/s: some 0.4 s of the 100 m/s crossing.
            EXPECT_NEAR(lead.x, 40.0f, 6.0f);
            EXPECT_NEAR(lead.z, 0.0f, 1.0f) << "the common velocity adds nothing";
        }
    }
    EXPECT_GT(still.y, 0.0f);
}

TEST(TurningFight, ABankTheLiftCannotHoldLevelIsRolledBackWhenSinking)
{
    struct Case {
        float bank, verticalSpeed, roll;
    };
    using vyr::Turnfight;
    // (bank, vertical speed) -> roll: passed through, or rolling back towards level (a
    // positive command rolls right, a positive bank has the left wing down).
    for (const Case& c : {Case{80.0f, 0.0f, -0.4f}, Case{80.0f, 2.0f, -0.4f}, Case{50.0f, -20.0f, -0.4f},
                          Case{150.0f, -20.0f, -0.4f}, Case{70.0f, -7.5f, -0.4f}}) {
        SCOPED_TRACE(testing::Message() << c.bank << " deg, " << c.verticalSpeed << " m/s");
        EXPECT_FLOAT_EQ(Turnfight::LevelTurnRoll(c.bank, c.verticalSpeed, c.roll), c.roll);
    }
    EXPECT_GT(Turnfight::LevelTurnRoll(85.0f, -15.0f, -0.4f), 0.9f) << "25 degrees past the 60 held at 15 m/s";
    EXPECT_LT(Turnfight::LevelTurnRoll(-85.0f, -15.0f, 0.4f), -0.9f) << "the other wing";
    EXPECT_NEAR(Turnfight::LevelTurnRoll(80.0f, -7.5f, -0.4f), 5.0f / 15.0f, 1e-5f) << "75 held at 7.5 m/s";
}

} // namespace
} // namespace vyrtest

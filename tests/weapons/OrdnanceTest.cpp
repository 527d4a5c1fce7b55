// Ordnance loads and their release: the choice of the load, the symmetrical partner,
// the shipped P-51D's load-outs (bombs on the wing racks, HVARs on their rails), a
// bomb's fall, arming and burst, and the 15 m/s and 1 s safety rule.

#include "ShootingFixture.h"

#include "weapons/Bomb.h"
#include "weapons/BombsLoad.h"
#include "weapons/OrdnanceLoad.h"
#include "weapons/RocketsLoad.h"

#include "core/VyrDebris.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace vyrtest {
namespace {

using vyr::OrdnanceLoad;

// A load that releases what it is asked to, counting.
struct TestLoad : OrdnanceLoad {
    float single = 50.0f;
    int released = 0;
    float SingleMass() const override { return single; }
    // The comma operator counts the call and then returns true, so a launch sees each release
    // succeed.
    bool ReleaseItem(float) override { return ++released, true; }
};

// Each case makes its own Loads, and with it its own scene, so loads never carry over. The scene
// owns the loads; the list holds plain pointers in the order they were added, which is what
// decides between equals.
struct Loads {
    engine::Scene scene;
    std::vector<TestLoad*> loads;
    TestLoad* Add(int priority, int items, float single)
    {
        auto* l = scene.CreateObject("Load")->AddComponent<TestLoad>();
        l->priority = priority;
        l->single = single;
        l->launchPositions.assign(size_t(items), engine::Vector3(0.0f));
        // Rearm must follow the lines above, since the load's mass comes from its positions and
        // its single mass: three items of 100 kg make 300.
        l->Rearm();
        loads.push_back(l);
        return l;
    }
    std::vector<OrdnanceLoad*> List() const { return {loads.begin(), loads.end()}; }
};

TEST(OrdnanceChoice, HighestPriorityThenMostLeftThenFirstAndNeverBelowZero)
{
    {
        Loads l;
        l.Add(1, 2, 50.0f);                  // 100 kg left
        TestLoad* heavier = l.Add(1, 5, 50.0f); // 250 kg left
        EXPECT_EQ(OrdnanceLoad::OptimalLoad(l.List()), heavier);
    }
    {
        Loads l;
        TestLoad* first = l.Add(1, 2, 50.0f);
        l.Add(1, 2, 50.0f);
        EXPECT_EQ(OrdnanceLoad::OptimalLoad(l.List()), first) << "equal masses: the first in the list";
    }
    {
        Loads l;
        l.Add(0, 10, 50.0f);
        // 10 kg at priority 2 is set against 500 kg at priority 0, so choosing by mass first would
        // pick the other load.
        TestLoad* preferred = l.Add(2, 1, 10.0f);
        EXPECT_EQ(OrdnanceLoad::OptimalLoad(l.List()), preferred) << "priority before mass";
        EXPECT_TRUE(OrdnanceLoad::LaunchOptimal(l.List(), 5.0f));
        // The preferred load had one item, so a single launch empties it and the next choice has
        // to fall on the other load despite its lower priority.
        EXPECT_FALSE(preferred->HasOrdnanceLeft());
        EXPECT_NE(OrdnanceLoad::OptimalLoad(l.List()), preferred) << "an empty load is passed over";
    }
    {
        Loads l;
        l.Add(-1, 4, 50.0f);
        EXPECT_EQ(OrdnanceLoad::OptimalLoad(l.List()), nullptr) << "a priority below 0 is never chosen";
        EXPECT_FALSE(OrdnanceLoad::LaunchOptimal(l.List(), 5.0f));
        EXPECT_EQ(OrdnanceLoad::OptimalLoad({}), nullptr);
    }
}

TEST(OrdnanceChoice, AMutualPairReleasesOneEachPerLaunchAndStopsWhenEmpty)
{
    Loads l;
    TestLoad* left = l.Add(0, 3, 100.0f);
    TestLoad* right = l.Add(0, 3, 100.0f);
    left->symmetrical = right;
    right->symmetrical = left; // each names the other
    // Launching the left load also releases one from the right. As each names the other, the
    // partner must not pass the launch back: three launches give three releases a side, not six.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(left->Launch(5.0f));
    EXPECT_EQ(left->released, 3);
    EXPECT_EQ(right->released, 3);
    EXPECT_FLOAT_EQ(left->ordnanceMass, 0.0f);
    EXPECT_FLOAT_EQ(right->ordnanceMass, 0.0f);
    EXPECT_FALSE(left->Launch(5.0f)) << "every position used";
    EXPECT_EQ(right->released, 3);
    left->Rearm();
    EXPECT_EQ(left->fireIndex, 0);
    EXPECT_FLOAT_EQ(left->ordnanceMass, 300.0f);
    left->Clear();
    EXPECT_FALSE(left->HasOrdnanceLeft());
}

class Ordnance : public ShootingFixture {
protected:
    /// A P-51D with the load-out `stations` (Wing Racks, Rockets), level along +z.
    /// A P-51D with the load-out `stations` (Wing Racks, Rockets), level along +z.
    vyr::VyrAircraft* Mustang(const std::vector<int>& stations, const engine::Vector3& at, float speed, bool ally = true)
    {
        return Spawn("p51d", ally, at, speed, stations);
    }

    // Bombs still on their racks are found in the scene as well, so the dropped flag picks out
    // those that were let go. The pointers last only as long as the bombs do.
    static std::vector<vyr::Bomb*> Falling(engine::Scene& scene)
    {
        std::vector<vyr::Bomb*> out;
        for (vyr::Bomb* b : scene.FindObjectsOfType<vyr::Bomb>())
            if (b->dropped) out.push_back(b);
        return out;
    }
};

TEST_F(Ordnance, TheMustangCarriesTwoBombsThatLeaveTogetherAndTakeTheirMassWithThem)
{
    // An aircraft with empty stations gives the mass to compare with. It stands 300 m from the
    // loaded one.
    vyr::VyrAircraft* clean = Mustang({0, 0}, {0, 1000, 0}, 120.0f, false);
    ASSERT_NE(clean, nullptr);
    EXPECT_TRUE(clean->bombs.empty());
    EXPECT_TRUE(clean->rockets.empty());
    const float cleanMass = clean->GetMass();

    vyr::VyrAircraft* a = Mustang({2, 0}, {0, 1000, 300}, 120.0f); // 500 lb GP bombs
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->bombs.size(), 1u) << "the left rack; the right is its partner";
    auto* left = dynamic_cast<vyr::BombsLoad*>(a->bombs[0]);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(left->symmetrical, nullptr);
    EXPECT_NEAR(a->GetMass() - cleanMass, 2.0f * 238.0f, 0.5f) << "kg: two AN-M64";

    vyr::VyrAircraft::DropBomb(*a);
    // The released bombs and the mass are looked at after 0.1 s, six steps, rather than straight
    // after the call.
    Run(0.1f);
    EXPECT_EQ(Falling(scene).size(), 2u) << "both racks released at once";
    EXPECT_NEAR(a->GetMass(), cleanMass, 0.5f);
    EXPECT_FALSE(left->HasOrdnanceLeft());
    vyr::VyrAircraft::DropBomb(*a);
    Run(0.1f);
    EXPECT_EQ(Falling(scene).size(), 2u) << "nothing left to drop";
}

TEST_F(Ordnance, ABombFallsNoseFirstArmsAndBurstsItsDelayAfterReachingTheGround)
{
    const float height = 400.0f, speed = 120.0f; // m, m/s
    vyr::VyrAircraft* a = Mustang({1, 0}, {0, height, 0}, speed);
    ASSERT_NE(a, nullptr);
    vyr::VyrAircraft::DropBomb(*a);
    Run(2.0 * kStep);
    std::vector<vyr::Bomb*> bombs = Falling(scene);
    ASSERT_EQ(bombs.size(), 2u);
    vyr::Bomb* b = bombs[0];
    // Position and velocity are taken after release, so the predicted path starts from the bomb's
    // actual motion and not from the aircraft's nominal height and speed.
    const engine::Vector3 start = b->GetTransform().Position();
    const engine::Vector3 v0 = b->rb->Velocity();
    // Where a body without drag reaches the arming height over the sea.
    const float g = 9.81f;
    // The later root of start.y + v0.y * t - g * t * t / 2 = y. From 400 m with no vertical speed,
    // reaching 0 takes sqrt(2 * 9.81 * 400) / 9.81, about 9.03 s, which at 120 m/s is some 1084 m
    // ahead.
    auto fallTo = [&](float y) { return (v0.y + std::sqrt(v0.y * v0.y + 2.0f * g * (start.y - y))) / g; };
    float worstNose = 0.0f;
    float t = 0.0f;
    // The 30 s limit ends the loop if the bomb never leaves the Falling state; the state check
    // after it then fails.
    while (b->GetState() == vyr::Bomb::State::Falling && t < 30.0f) {
        Run(kStep);
        t += kStep;
        // The first 3 s are left out to give the nose time to swing onto the path. The state is
        // read again because the step just run may have armed the bomb.
        if (t > 3.0f && b->GetState() == vyr::Bomb::State::Falling)
            worstNose = std::max(worstNose, engine::Angle(b->GetTransform().Forward(), b->rb->Velocity()));
    }
    EXPECT_LT(worstNose, 5.0f) << "degrees between the nose and the path";
    ASSERT_EQ(b->GetState(), vyr::Bomb::State::Armed);
    // The time is counted in whole steps, so arming can be seen up to a step late.
    EXPECT_NEAR(t, fallTo(vyr::Bomb::armHeight), 2.0f * kStep) << "s to the arming height";
    // The engine integrates at 60 Hz: within 1.5 m over a kilometre.
    EXPECT_NEAR(b->ImpactPoint().z - start.z, v0.z * fallTo(0.0f), 1.5f) << "m ahead, as a body without drag";
    EXPECT_NEAR(b->ImpactPoint().y, 0.0f, 0.01f) << "planted at the sea's surface";
    // Counted from the step in which the bomb armed, 4.8 s falls just short of the delay and the
    // further 0.4 s carries it to 5.2 s, just past it.
    Run(4.8f);
    EXPECT_EQ(b->GetState(), vyr::Bomb::State::Armed) << "the 5 s delay runs";
    Run(0.4f);
    // Two bombs were dropped and one was followed; the bound allows its twin to be present still.
    EXPECT_TRUE(scene.FindObjectsOfType<vyr::Bomb>().size() <= 1u) << "burst and gone";
}

TEST_F(Ordnance, ABombLeftNearTheGroundFromASlowAircraftIsADudAndFromAFastOneItBursts)
{
    struct Case {
        float speed;
        vyr::Bomb::State expected;
    };
    // The speeds lie on both sides of the 15 m/s limit, with 14 close beneath it.
    for (const Case& c : {Case{0.0f, vyr::Bomb::State::Dud}, Case{14.0f, vyr::Bomb::State::Dud},
                          Case{20.0f, vyr::Bomb::State::Armed}}) {
        // The speed also sets the place: 0, 140 and 200 m along x, so no two cases share a spot.
        vyr::VyrAircraft* a = Mustang({1, 0}, {c.speed * 10.0f, 3.2f, 0.0f}, c.speed);
        ASSERT_NE(a, nullptr);
        a->rb->SetKinematic(true); // held just above the sea while it lets go
        vyr::VyrAircraft::DropBomb(*a);
        Run(3.0f * kStep);
        std::vector<vyr::Bomb*> bombs;
        for (vyr::Bomb* b : Falling(scene))
            if (b->GetState() != vyr::Bomb::State::Burst) bombs.push_back(b);
        ASSERT_FALSE(bombs.empty());
        // These bombs have fallen for less than the rule's 1 s, which leaves the aircraft's speed
        // to decide between a dud and an armed bomb.
        for (vyr::Bomb* b : bombs)
            if (b->FallTime() < 0.5f) {
                EXPECT_EQ(b->GetState(), c.expected) << c.speed << " m/s";
            }
        // Cleared away before the next case, whose search covers the whole scene and would
        // otherwise pick these bombs up. The vyrObject's object is destroyed where there is one,
        // otherwise the bomb's own.
        for (vyr::Bomb* b : bombs) scene.DestroyImmediate(b->vyrObject ? &b->vyrObject->Object() : &b->Object());
        scene.DestroyImmediate(&a->Object());
    }
}

TEST_F(Ordnance, RocketsLeaveTheirRailsInPairsAtTheirOwnSpeedAlongTheRail)
{
    const float speed = 100.0f;
    vyr::VyrAircraft* a = Mustang({0, 1}, {0, 1500, 0}, speed);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->rockets.size(), 1u);
    auto* rails = dynamic_cast<vyr::RocketsLoad*>(a->rockets[0]);
    ASSERT_NE(rails, nullptr);
    EXPECT_EQ(rails->Positions(), 3);
    ASSERT_TRUE(rails->ammunition);
    const float hvar = rails->SingleMass();
    EXPECT_FLOAT_EQ(hvar, 64.0f);
    const float loaded = a->GetMass();
    // Counts are compared with this starting value because the pool's statistics are running
    // totals.
    const long before = Pool().GetStats().launched;
    vyr::VyrAircraft::FireRocket(*a);
    // No step is run in between: both the launch and the loss of mass must have happened when
    // FireRocket returns.
    EXPECT_EQ(Pool().GetStats().launched - before, 2) << "one from each wing";
    EXPECT_NEAR(loaded - a->GetMass(), 2.0f * hvar, 0.01f);
    for (const auto& r : Pool().Rounds()) {
        EXPECT_FLOAT_EQ(r.initSpeed, 420.0f) << "m/s: its own, not its own plus the aircraft's 100";
        EXPECT_LT(engine::Angle(r.initDir, a->GetTransform().Forward()), 0.6f) << "degrees off the rail";
    }
    // Three rails a wing make three pairs. One has gone, so two of these five calls fire and the
    // other three find the rails empty, giving 2 + 4 = 6.
    for (int i = 0; i < 5; ++i) vyr::VyrAircraft::FireRocket(*a);
    EXPECT_EQ(Pool().GetStats().launched - before, 6) << "six rockets in all";
}

} // namespace
} // namespace vyrtest

namespace vyrtest {
namespace {

class StukaLoads : public ShootingFixture {};

TEST_F(StukaLoads, TheCentrelineBombGoesFirstThenTheWingBombsInPairs)
{
    vyr::VyrAircraft* clean = Spawn("ju87b2", false, {0, 1500, 0}, 90.0f, {0, 0});
    vyr::VyrAircraft* a = Spawn("ju87b2", true, {0, 1500, 200}, 90.0f, {2, 1}); // SC 500, 4 x SC 50
    ASSERT_TRUE(clean && a);
    // One entry is the centreline rack and the other the left wing rack, which reaches the right
    // one through symmetrical.
    ASSERT_EQ(a->bombs.size(), 2u);
    EXPECT_NEAR(a->GetMass() - clean->GetMass(), 500.0f + 4.0f * 50.0f, 0.5f);
    // Bombs left in a load and its partner together: positions less those already used, on each
    // side. For the wing racks that is 2 + 2 = 4 at first, then 2, then 0.
    auto left = [&](int i) {
        const vyr::OrdnanceLoad* l = a->bombs[size_t(i)];
        return l->Positions() - l->fireIndex + (l->symmetrical ? l->symmetrical->Positions() - l->symmetrical->fireIndex : 0);
    };
    vyr::VyrAircraft::DropBomb(*a);
    EXPECT_EQ(left(0), 0) << "the SC 500 first";
    EXPECT_EQ(left(1), 4);
    vyr::VyrAircraft::DropBomb(*a);
    EXPECT_EQ(left(1), 2) << "then one SC 50 from under each wing";
    vyr::VyrAircraft::DropBomb(*a);
    EXPECT_EQ(left(1), 0);
    // The drops above follow one another without a step, as fireIndex moves at once; the mass is
    // compared after the bombs have had 0.1 s to leave.
    Run(0.1f);
    EXPECT_NEAR(a->GetMass(), clean->GetMass(), 0.5f);
}

TEST_F(StukaLoads, BombsOnAWingShotOffGoWithItsPieceAndAreNeverDropped)
{
    vyr::VyrAircraft* a = Spawn("ju87b2", true, {0, 1500, 0}, 90.0f, {0, 1});
    ASSERT_NE(a, nullptr);
    vyr::VyrModule* wing = nullptr;
    for (vyr::VyrModule* m : a->modules)
        if (m->Name() == "Wing L") wing = m;
    ASSERT_NE(wing, nullptr);
    wing->DamageIntegrity(1.0f); // ripped: the wing leaves as a piece with its rack
    Run(kStep);
    std::vector<vyr::Bomb*> onTheWing;
    // The bombs that went with the wing are recognised by their complex, which is now the piece
    // and no longer the aircraft.
    for (vyr::Bomb* b : scene.FindObjectsOfType<vyr::Bomb>())
        if (b->complex != a) onTheWing.push_back(b);
    ASSERT_EQ(onTheWing.size(), 2u) << "the left rack's two SC 50";
    for (vyr::Bomb* b : onTheWing) {
        EXPECT_FALSE(b->dropped);
        auto* piece = dynamic_cast<vyr::VyrDebris*>(b->complex);
        ASSERT_NE(piece, nullptr);
        EXPECT_TRUE(piece->RemovalPending()) << "the piece goes after its time like any other";
    }
    // The right wing's pair is all the aircraft has left to drop, one at a time now.
    ASSERT_EQ(a->bombs.size(), 1u) << "the right rack in the left's place";
    EXPECT_NE(a->bombs[0]->complex, nullptr);
    EXPECT_EQ(a->bombs[0]->complex, a);
    // The link to the lost rack must be cut, or a launch from the right would also release a bomb
    // on the piece that has come away.
    EXPECT_EQ(a->bombs[0]->symmetrical, nullptr);
    vyr::VyrAircraft::DropBomb(*a);
    EXPECT_EQ(a->bombs[0]->fireIndex, 1) << "one bomb, no twin";
    // Checked again after the drop, since that is when a leftover link would show.
    for (vyr::Bomb* b : onTheWing) EXPECT_FALSE(b->dropped);
}

class SightSteering : public ShootingFixture {};

TEST_F(SightSteering, TheSightsYawHoldsAfterTheAircraftSmoothsItsCommands)
{
    vyr::VyrAircraft* a = Spawn("he111h3", false, {0, 1500, 0}, 90.0f);
    ASSERT_NE(a, nullptr);
    for (int i = 0; i < 3; ++i) {
        // The order matters: the pilot's zero yaw comes first, then the sight's command, then the
        // step that smooths the controls. The sight's value has to come through that step
        // unchanged, hence the exact comparison below.
        a->SetControls(engine::Vector3(0.0f), false, false); // a pilot asking for no yaw
        a->SteerFromSight(-0.3f);
        Run(kStep);
    }
    EXPECT_FLOAT_EQ(a->controlInput.y, -0.3f);
    Run(kStep); // no longer sent: the smoothing takes over again
    // With no new command from the sight, one step is enough to start the yaw back from -0.3
    // toward the pilot's last request of zero.
    EXPECT_GT(a->controlInput.y, -0.3f);
}

} // namespace
} // namespace vyrtest

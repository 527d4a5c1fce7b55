// The gun mechanism: cadence and sub-step delay, open and closed bolts, single fire,
// bolt catch, heat and jams, the belt and the mass each round takes away.

#include "GunFixture.h"

#include "weapons/AmmunitionPreset.h"
#include "weapons/WeaponsLibrary.h"
#include "core/ObjectData.h"

#include "engine/assets/ErrorReport.h"
#include "engine/assets/JsonReader.h"

namespace vyrtest {
namespace {

using vyr::Gun;
using vyr::GunMechanism;

// Builds a gun on a belt of known length, pulls its trigger for a set time or for single steps,
// and compares what it did with figures worked out from its rate. The shots come back through the
// fixture's events, such as fire times and sub-step delays, while the belt, chamber and bolt are
// read from the gun itself. A test that builds several guns counts shots from zero for each, so it
// depends on BuildGun starting with empty events. Temperatures and fuze distances are written
// straight into the gun before it fires.
class GunTest : public GunFixture {};

TEST_F(GunTest, FiresAtItsRateWithTheSubStepDelayFrom600To1200RoundsAMinute)
{
    // At 60 steps a second, 600, 900 and 1200 rounds a minute take exactly 6, 4 and 3 steps a
    // cycle, while 750 takes 4.8 and 1150 about 3.13. The uneven rates show whether the delay
    // makes up for shots that fall inside a step.
    for (float rate : {600.0f, 750.0f, 900.0f, 1150.0f, 1200.0f}) {
        for (bool open : {false, true}) {
            SCOPED_TRACE(std::to_string(int(rate)) + (open ? " open bolt" : " closed bolt"));
            Gun* gun = BuildGun(Preset(rate, open), 1000);
            Hold(*gun, 3.0f);
            // The interval loop starts at the second shot, so without this check a gun that never
            // fired would pass it.
            ASSERT_GT(events.fireTimes.size(), 10u);
            // Every interval is one cycle, however the cycle falls across the steps.
            for (size_t i = 1; i < events.fireTimes.size(); ++i)
                ASSERT_NEAR(events.fireTimes[i] - events.fireTimes[i - 1], 60.0f / rate, 2e-4f) << "shot " << i;
            for (float d : events.delays) {
                EXPECT_GE(d, 0.0f);
                EXPECT_LE(d, kStep + 1e-6f);
            }
            // At 600 rounds a minute this expects 30 shots in 3 s. The margin of two allows for a
            // closed bolt's immediate first shot and an open bolt's late one.
            EXPECT_NEAR(float(events.fireTimes.size()), rate / 60.0f * 3.0f, 2.0f);
        }
    }
}

TEST_F(GunTest, At600RoundsAMinuteAShotFallsEverySixSteps)
{
    Gun* gun = BuildGun(Preset(600.0f, false), 100);
    Hold(*gun, 1.0f);
    ASSERT_GE(events.delays.size(), 2u);
    EXPECT_NEAR(events.delays.front(), kStep, 1e-5f) << "a closed bolt's first round fires a full step early";
    EXPECT_NEAR(events.fireTimes[1] - events.fireTimes[0], 0.1f, 1e-4f);
}

TEST_F(GunTest, AClosedBoltFiresItsChamberedRoundAtOnceAndAnOpenBoltFeedsItsFirst)
{
    Gun* closed = BuildGun(Preset(600.0f, false), 10);
    EXPECT_EQ(closed->AmmoCount(), 11) << "the belt and the round waiting in the chamber";
    closed->Trigger();
    Step();
    EXPECT_EQ(events.delays.size(), 1u) << "fired in the step after the pull";
    // AmmoCount includes the chamber but magazine->ammo is the belt alone, so the belt still holds
    // its ten here.
    EXPECT_EQ(closed->magazine->ammo, 10) << "the first round did not come from the belt";

    Gun* open = BuildGun(Preset(600.0f, true), 10);
    EXPECT_EQ(open->AmmoCount(), 10) << "an open bolt waits with an empty chamber";
    // Two steps are 0.033 s, short of the 0.05 s the bolt needs at this rate; the third step below
    // reaches it exactly, hence the delay of zero.
    Hold(*open, 2.0f / 60.0f);
    EXPECT_TRUE(events.delays.empty()) << "the bolt is still running forward";
    Hold(*open, 1.0f / 60.0f);
    ASSERT_EQ(events.delays.size(), 1u) << "fires as the bolt closes, 0.05 s after the pull";
    EXPECT_NEAR(events.delays[0], 0.0f, 1e-5f) << "the bolt reached the front exactly at the step's end";
    EXPECT_EQ(open->magazine->ammo, 9) << "its first round came from the belt as the bolt closed";
    EXPECT_EQ(events.chambers, 1);
}

TEST_F(GunTest, ASingleShotGunFiresOncePerPressHoweverLongItIsHeld)
{
    for (bool open : {false, true}) {
        SCOPED_TRACE(open ? "open bolt" : "closed bolt");
        vyr::GunPreset p = Preset(900.0f, open);
        p.fullAuto = false;
        Gun* gun = BuildGun(p, 50);
        Hold(*gun, 1.0f);
        EXPECT_EQ(events.delays.size(), 1u);
        // The release between the two holds is what makes the second one a new press. The event
        // count runs on, so 2 means one shot from each press.
        Hold(*gun, 0.1f, false);
        Hold(*gun, 1.0f);
        EXPECT_EQ(events.delays.size(), 2u) << "released and pressed again";
    }
}

TEST_F(GunTest, APilotPullingOnlyInFixedStepsDoesNotRefireASingleShotGunInFramesWithoutSteps)
{
    vyr::GunPreset p = Preset(900.0f, false);
    p.fullAuto = false;
    Gun* gun = BuildGun(p, 50);
    // One second at 900 rounds a minute leaves time for about 15 shots. If a frame without a step
    // counted as letting go, the next Trigger would look like a fresh press and the gun would fire
    // again.
    for (int i = 0; i < 60; ++i) {
        gun->Trigger(); // pulled with the step ...
        scene.Frame(kStep);
        scene.Frame(0.0f); // ... and a frame that holds no step comes in between
    }
    EXPECT_EQ(events.delays.size(), 1u);
}

TEST_F(GunTest, TheLastRoundLeavesTheBoltCaughtOpenOrSlammingShut)
{
    for (bool catchBolt : {true, false}) {
        SCOPED_TRACE(catchBolt ? "bolt catch" : "no bolt catch");
        vyr::GunPreset p = Preset(600.0f, false);
        p.boltCatch = catchBolt;
        Gun* gun = BuildGun(p, 3);
        // Four rounds at 0.1 s each are gone within the first half second, so the rest of the hold
        // pulls on an empty gun.
        Hold(*gun, 2.0f);
        EXPECT_EQ(events.delays.size(), 4u) << "the chambered round and the belt's three";
        EXPECT_EQ(gun->AmmoCount(), 0);
        EXPECT_EQ(gun->mechanism->movement, GunMechanism::Movement::Locked);
        // A cycleState of 0 is the bolt at the rear and 1 is the bolt closed. Both endings are
        // Locked, so the position and the slam count are what tell them apart.
        EXPECT_FLOAT_EQ(gun->mechanism->cycleState, catchBolt ? 0.0f : 1.0f);
        EXPECT_EQ(events.slams, catchBolt ? 0 : 1);
        EXPECT_TRUE(gun->MustBeReloaded());
    }
}

TEST_F(GunTest, AHotBarrelJamsByItsLawAndCoolsTowardTheAir)
{
    Gun* gun = BuildGun(Preset(600.0f, false), 10);
    gun->temperature = 449.0f;
    // Jam draws by chance, so many calls are needed to show a chance of zero here and of one at
    // 800 degrees.
    for (int i = 0; i < 1000; ++i) EXPECT_FALSE(gun->Jam());
    gun->temperature = 800.0f;
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(gun->Jam());
    gun->temperature = 625.0f; // halfway: a chance of 1/16
    int jams = 0;
    for (int i = 0; i < 16000; ++i) jams += gun->Jam() ? 1 : 0;
    // 16000 draws at 1/16 give 1000 on average with a standard deviation near 31, so the margin of
    // 120 is almost four deviations.
    EXPECT_NEAR(jams, 1000, 120);

    // A jam leaves a case in the chamber: the bolt closes on it and the gun must be cocked.
    gun->temperature = 900.0f;
    Hold(*gun, 1.0f);
    EXPECT_EQ(events.delays.size(), 1u) << "the round already chambered fires, the next one jams";
    EXPECT_EQ(gun->mechanism->roundState, GunMechanism::RoundState::Casing);
    EXPECT_TRUE(gun->MustBeCocked());

    // Cooling: at least 150 degrees' worth of rate, never below the air.
    const float air = complex->data->temperature.Get();
    gun->temperature = air + 10.0f;
    Step();
    // The barrel is 10 degrees above the air but cools as if it were 150 above: 150 * 0.05 / 60 is
    // 0.125 degrees in this step.
    EXPECT_NEAR(gun->temperature, std::max(air, air + 10.0f - 150.0f * 0.05f * kStep), 1e-3f);
    // Ten seconds at that rate would take off 75 degrees, far more than the 10 there are, so the
    // result rests on the stop at the air's temperature.
    Hold(*gun, 10.0f, false);
    EXPECT_FLOAT_EQ(gun->temperature, air);
}

TEST_F(GunTest, EveryRoundTakesItsMassOutOfTheAircraft)
{
    // The content root has to be set before GetGun can resolve the preset's name.
    vyr::WeaponsLibrary::SetContentRoot(VYR_CONTENT_DIR);
    engine::ErrorReport report;
    const auto m2 = vyr::WeaponsLibrary::GetGun("guns/an_m2", report);
    ASSERT_TRUE(m2) << report.ToString();
    Gun* gun = BuildGun(*m2, 400);
    const float round = m2->ammunition->FullMass();
    EXPECT_NEAR(round, 0.117f, 1e-4f);
    EXPECT_NEAR(gun->magazine->Mass(), 400 * round, 1e-3f);
    const float before = complex->GetMass();
    Hold(*gun, 1.0f);
    const int taken = 400 - gun->magazine->ammo;
    EXPECT_GT(taken, 10);
    // Only rounds that have left the belt are counted as taken, and the weight is compared on the
    // same basis; the chambered round does not enter into it.
    EXPECT_NEAR(complex->GetMass(), before - float(taken) * round, 1e-3f);
    // 401 is the belt's 400 and the round chambered at the start. Had 12 been fired, 389 would
    // remain between belt and chamber.
    EXPECT_EQ(gun->roundsFired + gun->AmmoCount(), 401) << "every round fired, chambered or on the belt, once";
}

TEST_F(GunTest, AContainerOfAnotherCalibreIsRefused)
{
    Gun* gun = BuildGun(Preset(600.0f, false), 10);
    vyr::GunPreset other;
    auto ammo = std::make_shared<vyr::AmmunitionPreset>();
    ammo->caliber = 12.7f;
    other.ammunition = ammo;
    engine::SceneObject* o = scene.CreateObject("Other Belt");
    auto* belt = o->AddComponent<vyr::AmmoContainer>();
    // make_shared copies the preset, so its ammunition must be set before this line.
    belt->gunPreset = std::make_shared<const vyr::GunPreset>(other);
    vyr::AmmoContainer* before = gun->magazine;
    gun->LoadMagazine(*belt);
    // A refusal must leave both sides as they were: the gun keeps its old belt and the other belt
    // is not marked as attached.
    EXPECT_EQ(gun->magazine, before);
    EXPECT_EQ(belt->attachedGun, nullptr);
}

TEST_F(GunTest, EveryRoundOfTheBeltPatternIsFiredInTurn)
{
    vyr::GunPreset p = Preset(1200.0f, true);
    auto ammo = std::make_shared<vyr::AmmunitionPreset>();
    ammo->defaultBelt = {2, 0, 1, 1};
    p.ammunition = ammo;
    Gun* gun = BuildGun(p, 100);
    auto& pool = vyr::ProjectilePool::Of(scene);
    std::vector<int> fired;
    // Reads the newest round in the pool, which relies on the event being raised after the round
    // has been added.
    gun->OnFireEvent.Subscribe([&](float) { fired.push_back(pool.Rounds().back().bullet); });
    Hold(*gun, 1.0f);
    ASSERT_GE(fired.size(), 8u);
    for (size_t i = 4; i < fired.size(); ++i) EXPECT_EQ(fired[i], fired[i - 4]) << "the pattern repeats";
    // The pattern {2, 0, 1, 1} holds bullet 0 once, bullet 1 twice and bullet 2 once. Counting
    // four shots in a row gives {1, 2, 1} wherever in the pattern the gun begins.
    std::vector<int> counts(3, 0);
    for (size_t i = 0; i < 4; ++i) ++counts[size_t(fired[i])];
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 1}));
}

TEST_F(GunTest, AFuzeDistanceOver50mSetsATimeFuzeOnEveryRound)
{
    for (float distance : {0.0f, 50.0f, 400.0f}) {
        SCOPED_TRACE(distance);
        Gun* gun = BuildGun(Preset(600.0f, false), 10);
        gun->fuzeDistance = distance;
        auto& pool = vyr::ProjectilePool::Of(scene);
        // The scene's pool is shared by the guns of all three passes, so it is emptied to make
        // Rounds()[0] this gun's shot.
        pool.Clear();
        gun->Trigger();
        Step();
        ASSERT_EQ(pool.Rounds().size(), 1u);
        const double fuze = pool.Rounds()[0].detonationTime;
        if (distance <= Gun::minFuzeDistance) {
            EXPECT_EQ(fuze, 0.0) << "no fuze";
        } else {
            // detonationTime is a moment on the scene's fixed clock, not a duration. For 400 m it
            // lies 400 / 750 = 0.533 s ahead, with a margin of about 0.031 s, a little under two
            // steps.
            const double expected = scene.GetTime().fixedTime + distance / 750.0f; // default rounds' speed
            EXPECT_NEAR(fuze, expected, 0.021 * distance / 750.0 + 0.02);
        }
    }
}

} // namespace
} // namespace vyrtest

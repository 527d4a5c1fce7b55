// Cocking a gun by hand: the bolt pulled to the rear over the preset's cycling time
// and let go. What the chamber held is thrown out at the rear (a hand stops the bolt at
// exactly 0, which the stroke's crossing test alone never passes), so a jam clears.

#include "GunFixture.h"

#include "engine/render/ParticleSystem.h"

namespace vyrtest {
namespace {

using vyr::Gun;
using vyr::GunMechanism;

class HandCockingTest : public GunFixture {
protected:
    /// Steps until the pull has ended; the number of steps it took.
    int Pull(Gun& gun)
    {
        gun.PullBolt();
        int steps = 0;
        while (gun.BoltPulling() && steps < 600) {
            Step();
            ++steps;
        }
        return steps;
    }

    /// A gun of `preset` whose next chambering jammed: a case waits in the chamber.
    Gun* Jammed(const vyr::GunPreset& preset)
    {
        Gun* gun = BuildGun(preset, 20);
        gun->temperature = 900.0f;
        Hold(*gun, 0.5f);
        Hold(*gun, 0.5f, false);
        EXPECT_EQ(gun->mechanism->roundState, GunMechanism::RoundState::Casing);
        EXPECT_TRUE(gun->MustBeCocked());
        gun->temperature = 15.0f;
        events = {};
        return gun;
    }
};

TEST_F(HandCockingTest, APullEjectsTheJammedCaseAndTheGunFiresAgain)
{
    for (bool openBolt : {false, true}) {
        SCOPED_TRACE(openBolt ? "open bolt" : "closed bolt");
        Gun* gun = Jammed(Preset(600.0f, openBolt));
        const int before = gun->AmmoCount();
        const int steps = Pull(*gun);
        // 0.3 s to the rear, then one step to let go.
        EXPECT_NEAR(steps, 0.3f * 60.0f + 1.0f, 1.0f);
        EXPECT_EQ(events.ejects, 1) << "the case is thrown out at the rear";
        GunMechanism& m = *gun->mechanism;
        Hold(*gun, 0.2f, false);
        if (openBolt) {
            EXPECT_EQ(m.movement, GunMechanism::Movement::Locked) << "an open bolt waits at the rear";
            EXPECT_FLOAT_EQ(m.cycleState, 0.0f);
        } else {
            EXPECT_EQ(m.roundState, GunMechanism::RoundState::HotRound) << "a fresh round chambered on the way forward";
            EXPECT_FLOAT_EQ(m.cycleState, 1.0f);
            EXPECT_EQ(gun->AmmoCount(), before + 0) << "the case counted nothing; the new round came off the belt";
        }
        EXPECT_FALSE(gun->MustBeCocked());
        Hold(*gun, 0.5f);
        EXPECT_GT(events.delays.size(), 0u) << "it fires again";
    }
}

TEST_F(HandCockingTest, PullingALoadedGunThrowsOutItsLiveRoundAndAPullCannotBeStartedTwice)
{
    Gun* gun = BuildGun(Preset(600.0f, false), 10);
    const int before = gun->AmmoCount();
    gun->PullBolt();
    Step();
    gun->PullBolt(); // ignored: the first pull runs on
    while (gun->BoltPulling()) Step();
    Hold(*gun, 0.2f, false);
    EXPECT_EQ(events.ejects, 1);
    EXPECT_EQ(gun->AmmoCount(), before - 1) << "the live round is lost over the side";
    EXPECT_EQ(gun->mechanism->roundState, GunMechanism::RoundState::HotRound);
    EXPECT_EQ(events.delays.size(), 0u) << "cocking fires nothing";
}

TEST_F(HandCockingTest, EveryEjectionThrowsACaseOutOfTheEjectionPortUnderGravity)
{
    engine::SceneObject* root = Build(R"({ "name": "Aircraft", "components": [ { "type": "StandInAircraft" } ],
        "children": [ { "name": "Gun", "components": [ { "type": "Gun", "ejection": "Gun/Port" } ],
                        "children": [ { "name": "Port", "position": [0.1, 0, 0] } ] } ] })",
                                      {0.0f, 1000.0f, 0.0f});
    Gun* gun = root->GetComponentInChildren<Gun>();
    gun->gunPreset = std::make_shared<const vyr::GunPreset>(Preset(600.0f, false));
    Step();
    auto* cases = root->GetComponentInChildren<engine::ParticleSystem>();
    ASSERT_NE(cases, nullptr);
    const int before = cases->ParticleCount();
    Pull(*gun); // throws out the chambered round
    EXPECT_EQ(cases->ParticleCount(), before + 1);
    Hold(*gun, 0.2f, false);
    Hold(*gun, 0.5f);
    EXPECT_GT(cases->ParticleCount(), before + 1) << "one more case a shot";
    const float y = cases->Particles()[0].position.y;
    Hold(*gun, 0.5f, false);
    EXPECT_LT(cases->Particles()[0].position.y, y) << "falling";
}

} // namespace
} // namespace vyrtest

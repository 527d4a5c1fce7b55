// Artificial pilots flying the shipped aircraft in a flying scene: formation, the
// take-off with the squadron, and a fight. Set VYR_TELEMETRY to follow a run.

#include "BattleFixture.h"

#include "crew/ai/FormationFlying.h"
#include "game/Formation.h"

#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace vyrtest {
namespace {

using vyr::Game;
using vyr::VyrAircraft;

bool Telemetry() { return std::getenv("VYR_TELEMETRY") != nullptr; }

class Battle : public BattleFixture {
protected:
    void Print(float t) const
    {
        if (!Telemetry()) return;
        for (const auto& s : Game::squadrons)
            for (size_t w = 0; w < s->aircrafts.size(); ++w) {
                VyrAircraft* a = s->aircrafts[w].Get();
                if (!a || !a->data) continue;
                vyr::PilotSeat* seat = Seat(*a);
                const engine::Vector3 p = a->GetTransform().Position();
                const engine::Vector3 e =
                    a->GetTransform().InverseTransformDirection(vyr::HoldFormation::Slot(*a) - a->GetTransform().Position());
                std::printf("%6.1f s%d w%zu %-20s pos (%8.0f %6.0f %8.0f) ias %5.1f thr %.2f slot (%5.1f %5.1f %5.1f) rel %6.1f vsp %6.1f bank %6.1f ctl %5.2f %s\n",
                            t, s->id, w, seat ? seat->Action().c_str() : "-", p.x, p.y, p.z, a->data->ias.Get(),
                            a->throttle, e.x, e.y, e.z, a->data->relativeAltitude.Get(), a->data->vsp.Get(), a->data->bankAngle.Get(), a->controlTarget.x, a->destroyed ? a->lossCause.c_str() : "");
            }
    }
    /// m from the aircraft to its formation slot (0 for the leader).
    static float SlotError(VyrAircraft& a)
    {
        return engine::Distance(vyr::HoldFormation::Slot(a), a.GetTransform().Position());
    }
    /// Flies `seconds`, printing every 5 s, calling `each` every step.
    template <typename F>
    void FlyFor(float seconds, F&& each)
    {
        const int steps = int(seconds * 60.0f);
        for (int i = 0; i < steps; ++i) {
            Step(1);
            each();
            if (i % (std::getenv("VYR_TELEMETRY_FINE") ? 60 : 300) == 0) Print(float(scene->GetTime().time));
        }
    }
    void FlyFor(float seconds)
    {
        FlyFor(seconds, [] {});
    }
};

TEST_F(Battle, AFlightOfFourInStraightFlightHoldsItsSlots)
{
    AirSquadron(0, "aircraft/p51d", Game::Team::Ally, 4, 0.5f, {0, 2000, 0}, 0);
    Fly("");
    FlyFor(60.0f);
    float worst = 0.0f;
    FlyFor(30.0f, [&] {
        for (int w = 1; w < 4; ++w) worst = std::max(worst, SlotError(*Aircraft(0, w)));
    });
    EXPECT_LT(worst, 10.0f) << "m off the slot at worst over 30 s";
    EXPECT_EQ(Seat(*Aircraft(0, 2))->Action(), "Formation Flight");
}

TEST_F(Battle, WithTheLeaderLostTheNextLeadsAndTheOthersCloseUpOnIt)
{
    AirSquadron(0, "aircraft/p51d", Game::Team::Ally, 4, 0.5f, {0, 2000, 0}, 0);
    Fly("");
    FlyFor(5.0f);
    Aircraft(0, 0)->destroyed = true;
    EXPECT_EQ(vyr::FormationLeader(*Aircraft(0, 2)), Aircraft(0, 1));
    FlyFor(90.0f);
    // Places 2 and 3 keep their own offsets, now from aircraft 1.
    const vyr::Formation* f = vyr::FormationOf(*Aircraft(0, 2));
    ASSERT_NE(f, nullptr);
    for (int w = 2; w < 4; ++w) {
        const engine::Vector3 slot = f->GetPosition(Aircraft(0, 1)->GetTransform(), w);
        EXPECT_LT(engine::Distance(slot, Aircraft(0, w)->GetTransform().Position()), 20.0f) << "place " << w;
    }
    // Aircraft 1 flies straight and level.
    EXPECT_NEAR(Aircraft(0, 1)->GetTransform().Forward().y, 0.0f, 0.05f);
}

TEST_F(Battle, TheWingmanTakesOffWithItsLeaderAndFormsUp)
{
    // The player's pair of the default mission, alone on Northcliffe.
    vyr::Game::Squadron pair(Card("aircraft/p51d"), Game::Team::Ally, 2, 0.5f, true);
    pair.airfield = 0;
    pair.SaveSquadron(0, *store);
    store->SetInt("SquadronsAmount", 1);
    Fly("channel");
    VyrAircraft& leader = *Aircraft(0, 0);
    VyrAircraft& wingman = *Aircraft(0, 1);
    ASSERT_TRUE(Pilot(wingman)->TakingOff());
    FlyFor(180.0f);
    EXPECT_FALSE(Pilot(wingman)->TakingOff());
    EXPECT_GT(wingman.RelativeAltitude(), 150.0f);
    EXPECT_GT(leader.RelativeAltitude(), 150.0f);
    ASSERT_NE(wingman.gear, nullptr);
    EXPECT_LT(wingman.gear->State(), 0.5f) << "gear up";
    float worst = 0.0f;
    FlyFor(20.0f, [&] { worst = std::max(worst, SlotError(wingman)); });
    EXPECT_LT(worst, 20.0f) << "m off the slot at worst";
    EXPECT_FALSE(wingman.destroyed);
}

TEST_F(Battle, TwoAgainstTwoThePilotsPursueAimAndFireWithoutHittingTheGround)
{
    AirSquadron(0, "aircraft/p51d", Game::Team::Ally, 2, 0.5f, {0, 2000, 0}, 0);
    AirSquadron(1, "aircraft/bf109e4", Game::Team::Axis, 2, 0.5f, {300, 2200, 4000}, 180);
    Fly("");
    std::vector<engine::Ref<VyrAircraft>> all{Aircraft(0, 0), Aircraft(0, 1), Aircraft(1, 0), Aircraft(1, 1)};
    float bestAim = 180.0f, lowest = 1e9f;
    int targeted = 0;
    FlyFor(180.0f, [&] {
        for (const auto& ref : all) {
            VyrAircraft* a = ref.Get();
            if (!a) continue;
            lowest = std::min(lowest, a->RelativeAltitude());
            vyr::PilotSeat* seat = Seat(*a);
            VyrAircraft* t = seat->target.Get();
            if (!t) continue;
            const vyr::GeometricData d(*a, t);
            if (d.distance < 600.0f) bestAim = std::min(bestAim, d.offAngle);
        }
    });
    long firing = 0;
    for (const auto& ref : all) {
        VyrAircraft* a = ref.Get();
        ASSERT_NE(a, nullptr) << "an aircraft was lost";
        firing += Pilot(*a)->FiringSteps();
        if (Seat(*a)->brokeFormation) ++targeted;
        EXPECT_FALSE(a->destroyed);
    }
    EXPECT_EQ(targeted, 4) << "every pilot found a target and broke formation";
    EXPECT_LT(bestAim, 3.0f) << "degrees: a nose on an enemy within 600 m";
    EXPECT_GT(firing, 0) << "steps in which a pilot pulled the trigger";
    EXPECT_GT(lowest, 20.0f) << "m above the sea at the lowest";
}

} // namespace
} // namespace vyrtest

namespace vyrtest {
namespace {

TEST_F(Battle, TheDefaultMissionBecomesAFightAndNoOneFliesIntoTheGround)
{
    Fly("channel");
    std::vector<engine::Ref<VyrAircraft>> all{Aircraft(0, 0), Aircraft(0, 1), Aircraft(1, 0), Aircraft(1, 1)};
    FlyFor(240.0f);
    long firing = 0;
    for (const auto& ref : all) {
        VyrAircraft* a = ref.Get();
        ASSERT_NE(a, nullptr) << "an aircraft was lost";
        firing += Pilot(*a)->FiringSteps();
        EXPECT_FALSE(a->destroyed);
        EXPECT_GT(a->GroundSpeed(), 30.0f) << "still flying";
        EXPECT_TRUE(Seat(*a)->brokeFormation) << "each pilot joined the fight";
    }
    EXPECT_GT(firing, 0);
}

} // namespace
} // namespace vyrtest

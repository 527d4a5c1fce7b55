// Artificial pilots flying the shipped aircraft in a flying scene: formation, the
// take-off with the squadron, and a fight. Set VYR_TELEMETRY to follow a run.

#include "BattleFixture.h"

#include "crew/ai/FormationFlying.h"
#include "core/VyrModule.h"
#include "game/BattleReport.h"
#include "game/Formation.h"

#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <map>
#include <set>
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

    /// Every aircraft of the scene's squadrons.
    static std::vector<engine::Ref<VyrAircraft>> Everyone()
    {
        std::vector<engine::Ref<VyrAircraft>> all;
        for (const auto& s : Game::squadrons)
            for (const auto& a : s->aircrafts) all.push_back(a);
        return all;
    }

    /// What a fight showed, watched step by step: who broke formation, the steps in which a
    /// pilot fired, and the aircraft lost to the ground or the sea without a hit taken (none
    /// in its combat record, and no part damaged while it flew).
    struct Fight {
        explicit Fight(std::vector<engine::Ref<VyrAircraft>> list)
            : aircraft(std::move(list)), hit(aircraft.size(), false), counted(aircraft.size(), false) {}
        void Watch()
        {
            for (size_t i = 0; i < aircraft.size(); ++i) {
                VyrAircraft* a = aircraft[i].Get();
                if (!a || counted[i]) continue;
                if (vyr::PilotSeat* seat = Seat(*a)) {
                    if (seat->brokeFormation && !broken.count(a)) broken.insert(a);
                    if (auto* p = dynamic_cast<vyr::ArtificialPilot*>(seat->Pilot())) firingSeen[a] = p->FiringSteps();
                }
                // A hit that ends the aircraft in the step it lands (a shell's fragments
                // through a spar) shows in the parts of the wreck it leaves in the air.
                if (a->RelativeAltitude() > 20.0f)
                    for (const vyr::VyrModule* m : a->modules)
                        if (m && m->Integrity() < 0.999f) hit[i] = true;
                if (a->destroyed) {
                    counted[i] = true;
                    if (hit[i] || !vyr::BattleReport::UnhitImpact(*a)) continue;
                    ++lostUnhit;
                    if (Telemetry())
                        std::printf("lost unhit: %s at %.1f s, %s\n", a->card.fileName.c_str(), a->lossTime,
                                    Seat(*a) ? Seat(*a)->Action().c_str() : "");
                }
            }
            broke = int(broken.size());
            firing = 0;
            for (const auto& [a, n] : firingSeen) firing += n;
        }
        std::vector<engine::Ref<VyrAircraft>> aircraft;
        std::vector<bool> hit, counted;
        std::set<const VyrAircraft*> broken;
        std::map<const VyrAircraft*, long> firingSeen;
        int broke = 0, lostUnhit = 0;
        long firing = 0;
    };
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

TEST_F(Battle, APairFlyingOffTheMapTurnsBackInsideItsEdge)
{
    // 3 km from the channel map's northern edge (51.2 km), heading straight for it.
    AirSquadron(0, "aircraft/p51d", Game::Team::Ally, 2, 0.5f, {0, 2000, 48200}, 0);
    Fly("channel");
    float furthest = 0.0f;
    for (int s = 0; s < 120; ++s) {
        Seconds(1.0f);
        for (int w = 0; w < 2; ++w)
            if (const VyrAircraft* a = Aircraft(0, w))
                furthest = std::max(furthest, (a->GetTransform().Position() - Game::refPos).z);
    }
    EXPECT_LT(furthest, 51200.0f) << "m north at most: the edge is at 51,200";
    for (int w = 0; w < 2; ++w) {
        VyrAircraft* a = Aircraft(0, w);
        ASSERT_NE(a, nullptr);
        EXPECT_FALSE(a->destroyed) << "wing " << w;
        EXPECT_GT(Pilot(*a)->EdgeSteps(), 0) << "wing " << w << " turned back";
        EXPECT_LT((a->GetTransform().Position() - Game::refPos).z, 48200.0f) << "wing " << w << " is back inside";
    }
}

TEST_F(Battle, TwoFriendsMeetingHeadOnBothBreakAndPassClear)
{
    // Two squadrons of the same side with nothing to fight, nose to nose on one line.
    AirSquadron(0, "aircraft/p51d", Game::Team::Ally, 1, 0.5f, {0, 2000, 0}, 0);
    AirSquadron(1, "aircraft/p51d", Game::Team::Ally, 1, 0.5f, {0, 2000, 900}, 180);
    Fly("");
    float nearest = 1e9f;
    for (int i = 0; i < 8 * 60; ++i) {
        Step(1);
        if (Aircraft(0, 0)->destroyed || Aircraft(1, 0)->destroyed) break;
        nearest = std::min(nearest, engine::Distance(Aircraft(0, 0)->GetTransform().Position(),
                                                     Aircraft(1, 0)->GetTransform().Position()));
    }
    for (int s = 0; s < 2; ++s) {
        EXPECT_FALSE(Aircraft(s, 0)->destroyed) << "squadron " << s;
        EXPECT_GT(Pilot(*Aircraft(s, 0))->AvoidSteps(), 0) << "squadron " << s;
    }
    EXPECT_GT(nearest, 12.0f) << "m at the closest: clear of a wingspan";
}

TEST_F(Battle, ALoneFighterThatLostSightOfItsTargetTurnsAfterItAndFindsItAgain)
{
    AirSquadron(0, "aircraft/p51d", Game::Team::Ally, 1, 1.0f, {0, 2000, 0}, 0);
    AirSquadron(1, "aircraft/bf109e4", Game::Team::Axis, 1, 0.0f, {0, 2000, 1500}, 0);
    Fly("");
    VyrAircraft& own = *Aircraft(0, 0);
    VyrAircraft& enemy = *Aircraft(1, 0);
    Seconds(3.0f);
    ASSERT_EQ(Seat(own)->target.Get(), &enemy);
    // The enemy is suddenly 3.5 km away, 60 degrees to the left, flying the same way: out of
    // sight of the P-51 (and the P-51 out of its).
    PlaceBeside(own, enemy, -3030.0f, 1750.0f);
    Seconds(2.0f);
    ASSERT_EQ(Seat(own)->target.Get(), nullptr) << "lost from sight";
    bool searched = false, found = false;
    for (int s = 0; s < 60 && !found; ++s) {
        Seconds(1.0f);
        searched = searched || Seat(own)->Action() == "Search";
        found = Seat(own)->target.Get() == &enemy;
    }
    EXPECT_TRUE(searched);
    EXPECT_TRUE(found) << "straight on, the two would only fly apart";
    // A target shot down is not searched for.
    enemy.destroyed = true;
    Seconds(3.0f);
    EXPECT_EQ(Seat(own)->Action(), "Formation Flight");
}

TEST_F(Battle, TwoAgainstTwoThePilotsPursueAimAndFireAndNoOneFliesIntoTheSeaUnhit)
{
    AirSquadron(0, "aircraft/p51d", Game::Team::Ally, 2, 0.5f, {0, 2000, 0}, 0);
    AirSquadron(1, "aircraft/bf109e4", Game::Team::Axis, 2, 0.5f, {300, 2200, 4000}, 180);
    Fly("");
    Fight fight(Everyone());
    float bestAim = 180.0f;
    FlyFor(180.0f, [&] {
        fight.Watch();
        for (const auto& ref : fight.aircraft) {
            VyrAircraft* a = ref.Get();
            vyr::PilotSeat* seat = a && !a->destroyed ? Seat(*a) : nullptr;
            VyrAircraft* t = seat ? seat->target.Get() : nullptr;
            if (!t) continue;
            const vyr::GeometricData d(*a, t);
            if (d.distance < 600.0f) bestAim = std::min(bestAim, d.offAngle);
        }
    });
    EXPECT_EQ(fight.broke, 4) << "every pilot found a target and broke formation";
    EXPECT_LT(bestAim, 3.0f) << "degrees: a nose on an enemy within 600 m";
    EXPECT_GT(fight.firing, 0) << "steps in which a pilot pulled the trigger";
    EXPECT_EQ(fight.lostUnhit, 0) << "aircraft lost without a hit taken in the air";
}

TEST_F(Battle, TheDefaultMissionBecomesAFightAndNoOneFliesIntoTheGroundUnhit)
{
    Fly("channel");
    Fight fight(Everyone());
    FlyFor(240.0f, [&] { fight.Watch(); });
    EXPECT_EQ(fight.broke, 4) << "each pilot joined the fight";
    EXPECT_GT(fight.firing, 0);
    EXPECT_EQ(fight.lostUnhit, 0) << "aircraft lost without a hit taken in the air";
}

} // namespace
} // namespace vyrtest

// Bail-out: the countdown and its conditions, who jumps and what the aircraft then
// counts as, the parachute's descent and landing, and a crew member's death.

#include "CrewFixture.h"

#include "crew/ParachuteLibrary.h"
#include "flight/HydraulicSystem.h"

#include "engine/math/Vector.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace vyrtest;
using vyr::CrewMember;
using vyr::Parachute;
using vyr::VyrAircraft;

class Bailout : public CrewFixture {
protected:
    static Parachute* ChuteOf(const CrewMember& c) { return dynamic_cast<Parachute*>(c.complex); }
};

TEST_F(Bailout, CountdownRunsOnlyAboveThePredictedSafeHeight)
{
    // relativeAltitude + 2 s × vsp must exceed 30 m.
    struct Case {
        float height, vsp;
        bool counts;
    };
    const std::vector<Case> cases = {
        {20.0f, -1.0f, false},  // low and descending
        {15.0f, 10.0f, true},   // 15 + 2 × 10 = 35
        {40.0f, -6.0f, false},  // 40 − 12 = 28
        {40.0f, -4.0f, true},   // 40 − 8 = 32
        {200.0f, 0.0f, true},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.height << " m at " << c.vsp << " m/s");
        VyrAircraft* a = SpawnMini({x += 100.0f, c.height, 0}, false);
        a->rb->SetVelocity({0.0f, c.vsp, 20.0f});
        CrewMember* pilot = Crew(*a, 0);
        pilot->StartBailout(1.0f);
        EXPECT_FLOAT_EQ(pilot->bailingCount, 4.0f);
        Run(0.5f);
        if (c.counts)
            EXPECT_NEAR(pilot->bailingCount, 3.5f, 0.02f);
        else
            EXPECT_FLOAT_EQ(pilot->bailingCount, 4.0f);
        scene.DestroyImmediate(&a->Object());
    }
}

TEST_F(Bailout, ADescentBelowTheSafeHeightHoldsTheCountUntilTheAircraftClimbs)
{
    VyrAircraft* a = SpawnMini({0, 20, 0}, false);
    a->rb->SetVelocity({0.0f, -0.5f, 20.0f});
    CrewMember* pilot = Crew(*a, 0);
    pilot->StartBailout(0.0f);
    Run(10.0f);
    EXPECT_TRUE(pilot->bailingOut);
    EXPECT_FLOAT_EQ(pilot->bailingCount, 3.0f);
    EXPECT_EQ(pilot->aircraft, a) << "never jumped";

    a->rb->SetVelocity({0.0f, 15.0f, 20.0f});
    const float t = RunUntil([&] { return !pilot->bailingOut; }, 10.0f);
    EXPECT_NEAR(t, 3.0f, 0.2f) << "counts from the moment 10 + 2 × 15 > 30";
    EXPECT_NE(ChuteOf(*pilot), nullptr);
}

TEST_F(Bailout, AClosedCanopyHoldsTheCountUntilItIsHalfOpen)
{
    VyrAircraft* a = SpawnMini({0, 500, 0});
    CrewMember* pilot = Crew(*a, 0);
    vyr::HydraulicSystem* canopy = static_cast<vyr::CrewSeat*>(pilot->Seat())->canopy;
    canopy->SetInstant(0.0f);

    pilot->StartBailout(0.5f);
    EXPECT_FLOAT_EQ(canopy->stateInput, 1.0f) << "the bail-out opens the canopy";
    Run(0.9f); // 2 s to open: not yet half open
    EXPECT_LT(canopy->state, 0.5f);
    EXPECT_FLOAT_EQ(pilot->bailingCount, 3.5f);
    Run(1.1f); // half open at 1 s, then 1 s of counting
    EXPECT_NEAR(pilot->bailingCount, 2.5f, 0.05f);

    pilot->CancelBailout();
    EXPECT_FALSE(pilot->bailingOut);
    EXPECT_FLOAT_EQ(canopy->stateInput, 0.0f) << "cancelling closes it again";
    Run(1.0f);
    EXPECT_NEAR(pilot->bailingCount, 2.5f, 0.05f);

    // A disabled canopy (its rail shot away, stuck shut) does not hold anyone in.
    canopy->SetInstant(0.0f);
    a->GetTransform().Find("Canopy/Rail")->Object().GetComponent<vyr::VyrModule>()->DamageIntegrity(1.0f);
    Run(kStep);
    ASSERT_TRUE(canopy->disabled);
    pilot->StartBailout(0.0f);
    Run(1.0f);
    EXPECT_NEAR(pilot->bailingCount, 2.0f, 0.05f);
    EXPECT_EQ(canopy->state, 0.0f);
}

TEST_F(Bailout, ThePilotsJumpEndsTheAircraftAGunnersDoesNot)
{
    VyrAircraft* a = SpawnMini({0, 800, 0}, false);
    CrewMember* pilot = Crew(*a, 0);
    CrewMember* gunner = Crew(*a, 1);
    const float mass = a->GetMass();

    gunner->Bailout();
    EXPECT_FALSE(a->destroyed);
    EXPECT_TRUE(a->hasPilot);
    ASSERT_NE(ChuteOf(*gunner), nullptr);
    ASSERT_EQ(a->crew.size(), 2u) << "the slots keep their indices";
    EXPECT_EQ(a->crew[0], pilot);
    EXPECT_EQ(a->crew[1], nullptr);
    EXPECT_NEAR(a->GetMass(), mass - 70.0f, 1e-2f);
    EXPECT_EQ(std::count(a->modules.begin(), a->modules.end(), gunner), 0);

    pilot->Bailout();
    EXPECT_TRUE(a->destroyed);
    EXPECT_FALSE(a->hasPilot);
    EXPECT_EQ(a->crew[0], nullptr) << "no pilot aboard any more";
    ASSERT_NE(ChuteOf(*pilot), nullptr);
    EXPECT_NE(ChuteOf(*pilot), ChuteOf(*gunner));

    // Gone means gone: no second jump, no bail-out from the parachute.
    pilot->StartBailout(0.0f);
    EXPECT_FALSE(pilot->bailingOut);
    EXPECT_EQ(pilot->aircraft, nullptr);
}

TEST_F(Bailout, ATornOffPartTakesItsCrewAndLeavesTheirSlotsEmpty)
{
    VyrAircraft* a = SpawnMini({0, 800, 0}, false);
    CrewMember* pilot = Crew(*a, 0);
    CrewMember* gunner = Crew(*a, 1);
    gunner->Detach();
    ASSERT_NE(gunner->complex, a);
    ASSERT_NE(gunner->complex, nullptr);
    EXPECT_EQ(gunner->complex->crew.front(), gunner);
    ASSERT_EQ(a->crew.size(), 2u);
    EXPECT_EQ(a->crew[0], pilot);
    EXPECT_EQ(a->crew[1], nullptr);
    EXPECT_FALSE(a->destroyed);

    // No aircraft, no bail-out; still a crew member with its seat.
    gunner->StartBailout(0.0f);
    EXPECT_FALSE(gunner->bailingOut);
    Run(0.5f);
    EXPECT_FALSE(gunner->ripped);
}

TEST_F(Bailout, WithoutAParachuteTheJumperStaysAboard)
{
    vyr::ParachuteLibrary::SetContentRoot({});
    VyrAircraft* a = SpawnMini({0, 800, 0}, false);
    CrewMember* pilot = Crew(*a, 0);
    pilot->Bailout();
    EXPECT_EQ(pilot->aircraft, a);
    EXPECT_EQ(a->crew[0], pilot);
    EXPECT_TRUE(a->hasPilot) << "a pilot who stays keeps flying";
    EXPECT_FALSE(a->destroyed);
    vyr::app::SetContentRoot(VYR_CONTENT_DIR);
}

TEST_F(Bailout, ArtificialCrewLeaveABurningOrDestroyedAircraftButThePlayerChooses)
{
    VyrAircraft* a = SpawnMini({0, 800, 0}, false);
    CrewMember* pilot = Crew(*a, 0);
    CrewMember* gunner = Crew(*a, 1);
    a->burning = true;
    Run(kStep);
    EXPECT_TRUE(pilot->bailingOut);
    EXPECT_TRUE(gunner->bailingOut);
    for (const CrewMember* c : {pilot, gunner}) {
        EXPECT_GE(c->bailingCount, 4.0f - 2.0f * kStep);
        EXPECT_LE(c->bailingCount, 6.0f);
    }
    Run(6.0f);
    EXPECT_NE(ChuteOf(*pilot), nullptr);
    EXPECT_NE(ChuteOf(*gunner), nullptr);

    VyrAircraft* mine = SpawnMini({300, 800, 0}, false);
    VyrAircraft::player = mine;
    mine->destroyed = true;
    Run(1.0f);
    EXPECT_FALSE(Crew(*mine, 0)->bailingOut) << "not on the player's aircraft";
    EXPECT_FALSE(Crew(*mine, 1)->bailingOut);
}

TEST_F(Bailout, ThePlayersCountdownIsShownAndTheJumpIsAnnounced)
{
    VyrAircraft* a = SpawnMini({0, 800, 0}, false);
    CrewMember* pilot = Crew(*a, 0);
    CrewMember::player = pilot;
    std::vector<std::string> lines;
    const auto sub = vyr::Log::Printed().Subscribe([&](const vyr::Log::Message& m) {
        if (m.type == "bailout") lines.push_back(m.content);
    });
    CrewMember* jumped = nullptr;
    Parachute::playerJumped = [&](CrewMember& c) { jumped = &c; };

    pilot->StartBailout(0.0f);
    Run(0.5f);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Bailout in 3.0 s");
    EXPECT_EQ(lines.back(), "Bailout in 2.5 s");
    Run(3.0f);
    vyr::Log::Printed().Unsubscribe(sub);
    EXPECT_EQ(jumped, pilot);
    EXPECT_EQ(lines.back(), "Bailout in 0.0 s");
    EXPECT_EQ(vyr::Log::messages.size(), 1u) << "one line of the type at a time";
}

TEST_F(Bailout, AFighterPilotJumpsAndLandsUnderHisParachute)
{
    Ground(50.0f);
    VyrAircraft* a = SpawnFighter("p51d", 650.0f);
    ASSERT_NE(a, nullptr);
    CrewMember* pilot = Crew(*a, 0);
    ASSERT_NE(pilot, nullptr);
    vyr::HydraulicSystem* canopy = static_cast<vyr::CrewSeat*>(pilot->Seat())->canopy;
    ASSERT_NE(canopy, nullptr) << "the pilot's seat is under the canopy";
    canopy->SetInstant(0.0f);
    Run(0.5f);

    pilot->StartBailout(0.0f);
    float aircraftSpeed = 0.0f;
    engine::Vector3 aircraftUp{0.0f};
    const float jumpTime = RunUntil(
        [&] {
            aircraftSpeed = engine::Magnitude(a->rb->Velocity());
            aircraftUp = a->GetTransform().Up();
            return !pilot->bailingOut;
        },
        20.0f);
    // The canopy takes 5 s to open: half open at 2.5 s, then 3 s of count.
    EXPECT_NEAR(jumpTime, 5.5f, 0.15f);
    EXPECT_TRUE(a->destroyed);
    EXPECT_FALSE(a->hasPilot);

    Parachute* chute = ChuteOf(*pilot);
    ASSERT_NE(chute, nullptr);
    EXPECT_EQ(chute->Object().Tag(), "Ally");
    EXPECT_EQ(pilot->seats.size(), 1u);
    EXPECT_EQ(pilot->Seat(), chute->seat);
    EXPECT_EQ(pilot->GetTransform().Root(), &chute->GetTransform());
    EXPECT_NEAR(engine::Magnitude(chute->startVelocity - a->rb->Velocity()), 5.0f, 0.5f)
        << "thrown clear at 5 m/s along the aircraft's up";
    EXPECT_NEAR(engine::Magnitude(chute->startVelocity), aircraftSpeed, 6.0f);

    // The jumper leaves from inside the hull: he must move away from it, not be held against it.
    Run(0.2f);
    EXPECT_GT(chute->rb->Velocity().y - a->rb->Velocity().y, 2.5f);

    // Down at about 7 m/s, landed for good once the feet are at the ground.
    const float fall = RunUntil([&] { return chute->landed; }, 300.0f);
    ASSERT_TRUE(chute->landed) << "still at " << chute->GetTransform().Position().y << " m";
    EXPECT_GT(fall, 500.0f / 8.0f);
    EXPECT_LT(fall, 650.0f / 5.0f);
    EXPECT_TRUE(chute->grounded);
    EXPECT_FALSE(chute->swimming);
    EXPECT_NEAR(chute->GetTransform().Position().y, 51.6f, 0.05f);
    EXPECT_NEAR(engine::Dot(chute->GetTransform().Up(), engine::kUp), 1.0f, 1e-4f) << "standing upright";
    Run(2.0f);
    EXPECT_NEAR(chute->GetTransform().Position().y, 51.6f, 0.05f) << "and stays there";
    EXPECT_FALSE(pilot->ripped);
}

TEST_F(Bailout, TheCanopyOpensInSixSecondsThenTheDescentSettles)
{
    VyrAircraft* a = SpawnMini({0, 1500, 0}, false);
    a->rb->SetVelocity(engine::Vector3(0.0f)); // from rest: the jump starts at 5 m/s up
    CrewMember* pilot = Crew(*a, 0);
    pilot->Bailout();
    Parachute* chute = ChuteOf(*pilot);
    ASSERT_NE(chute, nullptr);
    EXPECT_FLOAT_EQ(chute->trueRadius, 0.0f);
    EXPECT_GE(std::abs(chute->rotationSpeed), 0.0f);
    EXPECT_LE(std::abs(chute->rotationSpeed), 2.0f);
    const float coefficient = 1600.0f / (9.0f * 59.01208f * std::numbers::pi_v<float>);
    EXPECT_GE(chute->dragCoeff, 0.9f * coefficient - 1e-4f);
    EXPECT_LE(chute->dragCoeff, 1.1f * coefficient + 1e-4f);

    Run(3.0f);
    EXPECT_NEAR(chute->trueRadius, 1.5f, 0.01f);
    Run(2.9f);
    EXPECT_LT(chute->trueRadius, 3.0f);
    Run(0.1f);
    EXPECT_FLOAT_EQ(chute->trueRadius, 3.0f);

    // Steady descent: weight = ½ ρ v² π r² Cd.
    Run(40.0f);
    const float vsp = chute->rb->Velocity().y;
    const float density = chute->data->density.Get();
    const float terminal = std::sqrt(2.0f * chute->rb->Mass() * 9.81f /
                                     (density * std::numbers::pi_v<float> * 9.0f * chute->dragCoeff));
    EXPECT_NEAR(-vsp, terminal, 0.03f * terminal);
    EXPECT_GT(-vsp, 5.5f);
    EXPECT_LT(-vsp, Parachute::terminalVelocity + 0.8f);
    EXPECT_NEAR(chute->rb->Mass(), 70.0f, 0.01f) << "the jumper's weight";
}

TEST_F(Bailout, ALandingAtSeaLevelIsASwim)
{
    VyrAircraft* a = SpawnMini({0, 60, 0}, false);
    CrewMember* pilot = Crew(*a, 0);
    pilot->Bailout();
    Parachute* chute = ChuteOf(*pilot);
    ASSERT_NE(chute, nullptr);
    RunUntil([&] { return chute->landed; }, 60.0f);
    ASSERT_TRUE(chute->landed);
    EXPECT_TRUE(chute->swimming);
    EXPECT_FALSE(chute->grounded);
    EXPECT_NEAR(chute->GetTransform().Position().y, 1.6f, 0.05f);
}

TEST_F(Bailout, KillingThePilotLeavesTheAircraftPilotlessWithItsControlsRelaxing)
{
    VyrAircraft* a = SpawnFighter("spitfire1", 2000.0f);
    ASSERT_NE(a, nullptr);
    CrewMember* pilot = Crew(*a, 0);
    ASSERT_NE(pilot, nullptr);
    Run(0.2f);
    a->SetControls({1.0f, 0.0f, -1.0f}, false, true);
    pilot->DamageIntegrity(1.0f);
    EXPECT_TRUE(pilot->ripped);
    EXPECT_FALSE(a->hasPilot);
    EXPECT_TRUE(a->destroyed);
    EXPECT_FLOAT_EQ(pilot->humanBody.Sickness(), 0.0f);
    EXPECT_FLOAT_EQ(pilot->humanBody.Pain(), 0.0f);

    // Commands are ignored now: the stick returns to neutral at the command rates (2/s).
    Run(0.25f);
    a->SetControls({1.0f, 0.0f, -1.0f}, false, false);
    EXPECT_NEAR(a->controlInput.x, 0.5f, 0.05f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(a->controlInput.x, 0.0f);
    EXPECT_FLOAT_EQ(a->controlInput.z, 0.0f);

    // A dead crew member neither feels loads nor leaves.
    const float stamina = pilot->humanBody.stamina;
    pilot->StartBailout(0.0f);
    EXPECT_FALSE(pilot->bailingOut);
    Run(1.0f);
    EXPECT_FLOAT_EQ(pilot->humanBody.stamina, stamina);
    EXPECT_EQ(pilot->aircraft, a);
}

} // namespace

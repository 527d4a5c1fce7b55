// The shipped fighters carry their pilot, and the parachute template loads.

#include "CrewFixture.h"

#include "crew/ParachuteLibrary.h"

#include "engine/math/Vector.h"

#include <string>

namespace {

using namespace vyrtest;

class ShippedCrew : public CrewFixture {};

TEST_F(ShippedCrew, EachFighterHasItsPilotUnderTheCanopy)
{
    float x = 0.0f;
    for (const std::string id : {"p51d", "spitfire1", "bf109e4"}) {
        SCOPED_TRACE(id);
        vyr::VyrAircraft* a = SpawnFighter(id, 2000.0f);
        ASSERT_NE(a, nullptr);
        Place(*a, {x += 200.0f, 2000.0f, 0.0f}, {0, 0, 130});
        ASSERT_FALSE(a->crew.empty());
        vyr::CrewMember* pilot = a->crew.front();
        ASSERT_NE(pilot, nullptr);
        EXPECT_EQ(pilot->Name(), "Pilot");
        EXPECT_EQ(pilot->Interface(), vyr::SeatInterface::Pilot);
        EXPECT_FLOAT_EQ(pilot->Mass(), 70.0f);
        auto* seat = dynamic_cast<vyr::PilotSeat*>(pilot->Seat());
        ASSERT_NE(seat, nullptr);
        ASSERT_NE(seat->canopy, nullptr);
        EXPECT_EQ(seat->canopy->Name(), "Canopy");
        ASSERT_NE(seat->defaultPOV, nullptr);
        // The eye point is in the cockpit: above the fuselage axis, behind the engine.
        const engine::Vector3 eye = a->GetTransform().InverseTransformPoint(seat->HeadPosition(false));
        EXPECT_GT(eye.y, 0.5f);
        EXPECT_LT(eye.y, 1.0f);
        EXPECT_LT(eye.z, 0.0f);
        EXPECT_GT(eye.z, -1.5f);
        EXPECT_EQ(pilot->parachute, "parachutes/parachute");
    }
}

TEST_F(ShippedCrew, TheParachuteTemplateSpawnsAndABrokenIdSpawnsNothing)
{
    vyr::Parachute* chute = vyr::ParachuteLibrary::Spawn(scene, "parachutes/parachute", {0, 500, 0}, engine::kIdentityRotation);
    ASSERT_NE(chute, nullptr);
    ASSERT_NE(chute->seat, nullptr);
    EXPECT_FLOAT_EQ(chute->radius, 3.0f);
    EXPECT_FLOAT_EQ(chute->feetGroundOffset, -1.6f);
    EXPECT_EQ(vyr::ParachuteLibrary::Spawn(scene, "parachutes/none", {0, 500, 0}, engine::kIdentityRotation), nullptr);
    EXPECT_EQ(vyr::ParachuteLibrary::Spawn(scene, "../secrets", {0, 500, 0}, engine::kIdentityRotation), nullptr);
}

} // namespace

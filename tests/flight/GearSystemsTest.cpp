// The moving systems of the shipped fighters: each type's gear, flaps and canopy
// travel at their types' times through the aircraft's own actions, the main
// wheels come out with the gear, and the lowered gear and flaps change the drag,
// lift and rip speeds.

#include "AirfieldFixture.h"

#include "flight/BoundedAirframe.h"

namespace {

using vyr::HydraulicSystem;
using vyr::VyrAircraft;

struct Travel {
    float lowering, retracting; ///< s
};

struct SystemsCase {
    const char* id;
    Travel gear, flaps, canopy;
    bool binaryFlaps;
};

// The types' travel times (the templates' sources give where they come from; most are estimates).
constexpr SystemsCase kTypes[] = {
    {"p51d", {8.0f, 10.0f}, {8.0f, 6.0f}, {5.0f, 5.0f}, false},     // hydraulic gear and flaps, cranked hood
    {"spitfire1", {6.0f, 6.0f}, {2.0f, 2.0f}, {2.0f, 2.0f}, true},  // pneumatic two-position flaps
    {"bf109e4", {8.0f, 8.0f}, {8.0f, 8.0f}, {1.5f, 1.5f}, false},   // flaps by hand wheel
};

class GearSystems : public vyrtest::AirfieldFixture, public ::testing::WithParamInterface<SystemsCase> {
protected:
    /// In the air 1.5 km above the first airfield, level at 80 m/s: gear up, engines on.
    VyrAircraft* AirStart(const std::string& id, float sideways = 0.0f)
    {
        const vyr::MapData::AirfieldSite& site = map->airfields[0];
        return SpawnAt(id, site.position + engine::Vector3(sideways, 1500.0f, 0.0f), engine::kIdentityRotation, false,
                       {0.0f, 0.0f, 80.0f});
    }

    /// Seconds until `system` reaches `state` (within 1e-4), or `limit`. With `hold`, the
    /// aircraft is held at that speed along its nose meanwhile (below the gear's limit).
    float TimeTo(const HydraulicSystem& system, float state, float limit, VyrAircraft* hold = nullptr, float speed = 0.0f)
    {
        return FlyWhile(limit, [&] {
            if (hold) hold->rb->SetVelocity(hold->GetTransform().Forward() * speed);
            return std::fabs(system.state - state) > 1e-4f;
        });
    }
};

TEST_P(GearSystems, GearFlapsAndCanopyTravelAtTheirTypesTimes)
{
    const SystemsCase k = GetParam();
    VyrAircraft* a = AirStart(k.id);
    ASSERT_NE(a, nullptr);
    Fly(0.1f);
    HydraulicSystem* gear = System(*a, "Landing Gear");
    HydraulicSystem* flaps = System(*a, "Flaps");
    HydraulicSystem* canopy = System(*a, "Canopy");
    ASSERT_TRUE(gear && flaps && canopy);
    EXPECT_EQ(a->gear, static_cast<vyr::AircraftSystem*>(gear));
    EXPECT_EQ(a->flaps, static_cast<vyr::AircraftSystem*>(flaps));
    EXPECT_EQ(a->cannopy, static_cast<vyr::AircraftSystem*>(canopy));
    EXPECT_EQ(flaps->binary, k.binaryFlaps);
    const std::vector<vyr::Wheel*> wheels = Wheels(*a);
    ASSERT_FLOAT_EQ(gear->state, 0.0f) << "an air start retracts the gear";
    EXPECT_TRUE(wheels[0]->wheelDisabled && wheels[1]->wheelDisabled) << "main wheels up";
    EXPECT_FALSE(wheels[2]->wheelDisabled) << "the tail wheel on the centre line stays";

    constexpr float kFrame = 1.0f / 60.0f;
    // Held at 55 m/s, below the gear's limit, or the doors would tear off with the main wheels.
    const float slow = 55.0f;
    // Lowering: the main wheels come out at 0.8 of the travel.
    VyrAircraft::SetGear(*a);
    FlyWhile(0.8f * k.gear.lowering - 3.0f * kFrame, [&] {
        a->rb->SetVelocity(a->GetTransform().Forward() * slow);
        return true;
    });
    EXPECT_TRUE(wheels[0]->wheelDisabled) << "state " << gear->state;
    Fly(6.0f * kFrame);
    EXPECT_FALSE(wheels[0]->wheelDisabled) << "state " << gear->state;
    EXPECT_FALSE(wheels[1]->wheelDisabled);
    EXPECT_FLOAT_EQ(wheels[0]->wheel->radius, 0.0f) << "so high up, no wheel casts its ray";
    EXPECT_NEAR(0.8f * k.gear.lowering + 3.0f * kFrame + TimeTo(*gear, 1.0f, 30.0f, a, slow), k.gear.lowering, 2.0f * kFrame);
    VyrAircraft::SetGear(*a);
    EXPECT_NEAR(TimeTo(*gear, 0.0f, 30.0f, a, slow), k.gear.retracting, 2.0f * kFrame) << "gear up";

    // Slowed well below the flaps' limit, or they would tear off on the way down and freeze.
    VyrAircraft::SetEngines(*a, false, true);
    a->rb->SetVelocity(a->GetTransform().Forward() * 50.0f);
    VyrAircraft::SetFlaps(*a, 1.0f);
    EXPECT_NEAR(TimeTo(*flaps, 1.0f, 30.0f, a, 50.0f), k.flaps.lowering, 2.0f * kFrame) << "flaps down";
    VyrAircraft::SetFlaps(*a, -1.0f);
    EXPECT_NEAR(TimeTo(*flaps, 0.0f, 30.0f, a, 50.0f), k.flaps.retracting, 2.0f * kFrame) << "flaps up";

    VyrAircraft::SetCanopy(*a);
    EXPECT_NEAR(TimeTo(*canopy, 1.0f, 30.0f), k.canopy.lowering, 2.0f * kFrame) << "canopy open";
    VyrAircraft::SetCanopy(*a);
    EXPECT_NEAR(TimeTo(*canopy, 0.0f, 30.0f), k.canopy.retracting, 2.0f * kFrame) << "canopy shut";
}

TEST_P(GearSystems, LoweredGearAddsDragAndLowersTheDoorsRipSpeedAndFlapsAddLift)
{
    const SystemsCase k = GetParam();
    VyrAircraft* clean = AirStart(k.id);
    VyrAircraft* gearDown = AirStart(k.id, 300.0f);
    VyrAircraft* flapsDown = AirStart(k.id, 600.0f);
    ASSERT_TRUE(clean && gearDown && flapsDown);
    Fly(0.1f);
    System(*gearDown, "Landing Gear")->SetInstant(true);
    System(*flapsDown, "Flaps")->SetInstant(true);
    auto* doors = gearDown->GetTransform().Find("Gear Doors")->Object().GetComponent<vyr::BoundedAirframe>();
    ASSERT_NE(doors, nullptr);
    EXPECT_LT(doors->MaxSpd(), 95.0f) << "gear down: the doors' own limit";
    auto* cleanDoors = clean->GetTransform().Find("Gear Doors")->Object().GetComponent<vyr::BoundedAirframe>();
    EXPECT_FLOAT_EQ(cleanDoors->MaxSpd(), clean->maxSpeed) << "gear up: the aircraft's";

    // Engines off, hands off for 4 s from the same start.
    for (VyrAircraft* a : {clean, gearDown, flapsDown}) VyrAircraft::SetEngines(*a, false, true);
    Fly(4.0f);
    EXPECT_LT(Speed(*gearDown), Speed(*clean) - 0.5f) << "the gear's drag";
    EXPECT_FALSE(doors->ripped) << "below the doors' limit";
    EXPECT_GT(flapsDown->GetTransform().Position().y, clean->GetTransform().Position().y + 1.0f)
        << "more lift at the same attitude and speed";
    EXPECT_LT(Speed(*flapsDown), Speed(*clean)) << "and more drag";
}

INSTANTIATE_TEST_SUITE_P(Fighters, GearSystems, ::testing::ValuesIn(kTypes),
                         [](const ::testing::TestParamInfo<SystemsCase>& info) { return std::string(info.param.id); });

} // namespace

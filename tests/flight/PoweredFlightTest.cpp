// The aircraft under power: the test sailplane's airframe with a Merlin III, a
// constant-speed propeller and its tanks, assembled as a VyrAircraft and flown
// in a physics world. Three aircraft side by side, from the same air start:
// full throttle, engines off, throttle cut.

#include "AirframeFixture.h"

#include "aircraft/VyrAircraft.h"
#include "flight/EngineLibrary.h"
#include "weapons/WeaponsLibrary.h"
#include "flight/FuelTank.h"
#include "flight/PistonEngine.h"

#include "engine/math/Vector.h"

#include <cstring>
#include <vector>

namespace {

using vyr::VyrAircraft;

// Each aircraft is built from the same JSON and given the same start height, speed and mass
// figures, so differences in flight come from the controls a test sets after spawning.
class PoweredFlight : public vyrtest::AirframeFixture {
protected:
    // The content roots are set before any aircraft is spawned, because the JSON below names its
    // engine and propeller presets by id.
    PoweredFlight() { vyr::EngineLibrary::SetContentRoot(VYR_CONTENT_DIR); vyr::WeaponsLibrary::SetContentRoot(VYR_CONTENT_DIR); }

    static nlohmann::json PoweredGlider()
    {
        nlohmann::json t = GliderJson();
        // Overwrites the glider root's first component by index, so the JSON from GliderJson must
        // keep the component to be replaced in slot 0.
        t["components"][0] = {{"type", "VyrAircraft"}, {"maxG", 8}, {"maxSpeed", 190}};
        const nlohmann::json material = {{"hp", 20}, {"hpPerSq", 5}};
        t["children"].push_back(nlohmann::json::parse(R"({ "name": "Fuel", "position": [0, 0, 0.5],
            "components": [ { "type": "FuelTank", "capacity": 200 } ] })"));
        t["children"].push_back(nlohmann::json::parse(R"({ "name": "Oil", "position": [0, 0, 1.5],
            "components": [ { "type": "LiquidTank", "capacity": 30 } ] })"));
        t["children"].push_back(nlohmann::json::parse(R"({ "name": "Coolant", "position": [0, -0.3, 0],
            "components": [ { "type": "LiquidTank", "capacity": 40 } ] })"));
        // The names under "oil" and "water" must match the tank nodes added above. The propeller
        // is a child of the engine, so it sits 2 + 1.2 = 3.2 m ahead of the root.
        t["children"].push_back(nlohmann::json::parse(R"({ "name": "Engine", "position": [0, 0, 2],
            "components": [ { "type": "PistonEngine", "preset": "engines/merlin_iii", "oil": "Oil", "water": "Coolant" } ],
            "children": [ { "name": "Propeller", "position": [0, 0, 1.2],
              "components": [ { "type": "Propeller", "preset": "propellers/dehavilland_constant_speed",
                                "emptyMass": 150 } ] } ] })"));
        // Fills in a material only where none is given, and visits only the root's direct
        // children: the nested propeller is not reached.
        for (auto& c : t["children"])
            for (auto& comp : c["components"])
                if (!comp.contains("material")) comp["material"] = material;
        return t;
    }

    VyrAircraft* SpawnPowered(float x)
    {
        engine::SceneObject* o = Build(PoweredGlider(), {x, 1500.0f, 0.0f});
        auto* a = o->GetComponent<VyrAircraft>();
        // The card's speed is in km/h: 198 / 3.6 = 55. It must be set before Initialize for the
        // air start to use it.
        a->card.startingSpeed = 198.0f; // 55 m/s
        a->Initialize();
        // The complex's mass set-up is not computed from the parts yet: give the body
        // the figures of a light powered aircraft.
        a->rb->SetMass(1400.0f);
        a->rb->SetInertiaTensor({2500.0f, 6000.0f, 4500.0f});
        a->rb->SetCenterOfMass({0.0f, 0.0f, 0.3f});
        return a;
    }

    void Fly(float seconds)
    {
        // The frame count is cut to a whole number: 6 s gives 360 frames, and 0 s gives none.
        for (int i = 0; i < int(seconds * 60.0f); ++i) scene.Frame(1.0f / 60.0f);
    }

    static float Speed(const VyrAircraft& a) { return engine::Magnitude(a.rb->Velocity()); }
    static float Energy(const VyrAircraft& a)
    {
        const float v = Speed(a);
        // Energy per kilogram lets speed be traded for height without changing the sum. At the
        // start it is 0.5 × 55² + 9.81 × 1500, about 16 200 J/kg.
        return 0.5f * v * v + 9.81f * a.rb->GetTransform().Position().y; // J/kg
    }
};

TEST_F(PoweredFlight, FullThrottleClimbsInEnergyWhileEnginesOffAndThrottleCutLoseIt)
{
    VyrAircraft* full = SpawnPowered(0.0f);
    VyrAircraft* off = SpawnPowered(600.0f);
    VyrAircraft* cut = SpawnPowered(1200.0f);
    ASSERT_EQ(full->engines.size(), 1u);
    ASSERT_EQ(full->fuelTanks.size(), 1u);
    Fly(0.0f);
    VyrAircraft::SetEngines(*off, false, true);
    VyrAircraft::SetThrottle(*cut, 0.0f);
    // One start value serves all three aircraft, since they share height and speed at this point.
    const float startEnergy = Energy(*full);
    const float startFuel = full->fuelTanks[0]->CurrentAmount();

    Fly(6.0f);
    EXPECT_EQ(full->enginesState, VyrAircraft::EnginesState::On);
    EXPECT_EQ(off->enginesState, VyrAircraft::EnginesState::Off);
    // The margin of 500 J/kg is worth about 51 m of height.
    EXPECT_GT(Energy(*full), startEnergy + 500.0f) << "power adds energy: speed " << Speed(*full);
    EXPECT_LT(Energy(*off), startEnergy) << "a glide only loses energy";
    EXPECT_LT(Energy(*cut), Energy(*full) - 500.0f) << "idle gives far less than full throttle";
    EXPECT_LT(full->fuelTanks[0]->CurrentAmount(), startFuel) << "the engine burns its fuel";
    EXPECT_FALSE(full->destroyed);
}

} // namespace

namespace {

// The same mission twice from the same seed must end in the same state, to the bit:
// fixed step, one seeded generator, no pointer or hash order in the behaviour.
struct DeterminismRun : PoweredFlight {
    // The base test class leaves TestBody pure virtual; this empty body lets the run be
    // constructed by hand inside another test.
    void TestBody() override {}

    std::vector<float> Fly20Seconds()
    {
        // Seeding comes before spawning, so that random draws made while the aircraft are set up
        // repeat as well.
        engine::Random::Shared().Seed(1940);
        VyrAircraft* lead = SpawnPowered(0.0f);
        VyrAircraft* wing = SpawnPowered(40.0f);
        Fly(0.0f);
        VyrAircraft::SetThrottle(*wing, 0.6f);
        std::vector<float> state;
        for (int second = 0; second < 20; ++second) {
            lead->SetControls({0.2f, 0.0f, second < 10 ? 0.5f : -0.5f}, false, false); // pull and roll both ways
            Fly(1.0f);
        }
        for (VyrAircraft* a : {lead, wing}) {
            const auto p = a->rb->GetTransform().Position();
            const auto q = a->rb->GetTransform().Rotation();
            const auto v = a->rb->Velocity();
            // Twelve values per aircraft: position, rotation, velocity, fuel and mass.
            state.insert(state.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z, v.x, v.y, v.z,
                                       a->fuelTanks[0]->CurrentAmount(), a->rb->Mass()});
        }
        // The generator's next value also exposes a run that drew a different number of random
        // values yet ended in the same flight state.
        state.push_back(engine::Random::Shared().Value());
        return state;
    }
};

TEST(Determinism, TwoRunsFromTheSameSeedEndInTheSameStateBitForBit)
{
    // Each temporary run is destroyed at the end of its statement, so the first world is gone
    // before the second is built.
    const std::vector<float> first = DeterminismRun().Fly20Seconds();
    const std::vector<float> second = DeterminismRun().Fly20Seconds();
    ASSERT_EQ(first.size(), second.size());
    // Comparing bytes is stricter than ==, which takes 0 and −0 as equal.
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(std::memcmp(&first[i], &second[i], sizeof(float)), 0) << "value " << i << ": " << first[i]
                                                                         << " vs " << second[i];
}

} // namespace

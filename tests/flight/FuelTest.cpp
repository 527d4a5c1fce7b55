// Fuel, oil and coolant tanks: content as carried mass in 0.5 kg steps, leaks
// through holes at the escape speed, twin tanks, self-sealing, tanks torn off.

#include "core/CoreFixture.h"
#include "aircraft/AircraftComponents.h"

#include "aircraft/VyrAircraft.h"
#include "flight/FlightComponents.h"
#include "flight/FuelPump.h"
#include "flight/FuelValve.h"
#include "flight/FuelTank.h"
#include "flight/LiquidTank.h"
#include "flight/PistonEngine.h"
#include "flight/Radiator.h"
#include "flight/Starter.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Debug.h"
#include "engine/scene/Transform.h"

#include <cmath>
#include <numbers>
#include <set>

namespace {

using vyr::FuelTank;
using vyr::LiquidTank;
using vyr::VyrAircraft;

class FuelTest : public vyrtest::CoreFixture {
protected:
    FuelTest()
    {
        vyr::RegisterAircraftComponents();
        vyr::RegisterFlightComponents();
        root = scene.CreateObject("Aircraft");
        root->GetTransform().SetPosition({0.0f, 1000.0f, 0.0f});
    }

    template <typename T = FuelTank>
    T* AddTank(const char* name, float capacity = 100.0f)
    {
        auto* t = scene.CreateObject(name, &root->GetTransform())->AddComponent<T>();
        t->capacity = capacity;
        t->material = std::make_shared<vyr::ModuleMaterial>();
        return t;
    }

    /// Initializes the aircraft (its first frame) and gives its body a known mass.
    VyrAircraft* Init()
    {
        aircraft = root->AddComponent<VyrAircraft>();
        Step();
        aircraft->ShiftMass(1000.0f - aircraft->GetMass()); // the complex and its body agree
        return aircraft;
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) scene.Frame(1.0f / 60.0f);
    }

    engine::SceneObject* root = nullptr;
    VyrAircraft* aircraft = nullptr;
};

TEST_F(FuelTest, TanksStartFullAndTheirMassFollowsInHalfKilogramSteps)
{
    FuelTank* tank = AddTank("Tank", 100.0f);
    Init();
    EXPECT_FLOAT_EQ(tank->CurrentAmount(), 100.0f);
    EXPECT_FLOAT_EQ(tank->fill(), 1.0f);
    EXPECT_FLOAT_EQ(tank->Mass(), 100.0f);

    tank->ConsumeControlled(0.3f);
    EXPECT_FLOAT_EQ(aircraft->rb->Mass(), 1000.0f) << "0.3 kg stays in massShift";
    tank->ConsumeControlled(0.3f);
    EXPECT_NEAR(aircraft->rb->Mass(), 999.4f, 1e-3f) << "the next 0.3 kg passes 0.6 kg at once";

    // An engine's small draws reach the body in steps of just over 0.5 kg: 0.07 kg at a
    // time, every eighth draw passes 0.56 kg.
    std::set<float> masses;
    float previous = aircraft->rb->Mass();
    for (int i = 0; i < 30; ++i) {
        tank->ConsumeControlled(0.07f);
        const float m = aircraft->rb->Mass();
        if (m != previous) {
            EXPECT_NEAR(previous - m, 0.56f, 1e-3f) << "draw " << i;
            masses.insert(m);
        }
        previous = m;
    }
    EXPECT_EQ(masses.size(), 3u) << "2.1 kg drawn in three steps, 0.42 kg pending";
    EXPECT_NEAR(tank->CurrentAmount(), 100.0f - 0.6f - 2.1f, 1e-3f);
}

TEST_F(FuelTest, ATankCannotGoBelowEmptyNorAboveFull)
{
    FuelTank* tank = AddTank("Tank", 10.0f);
    Init();
    EXPECT_NEAR(tank->ConsumeControlled(25.0f), 10.0f, 1e-5f) << "only what was there";
    EXPECT_FLOAT_EQ(tank->CurrentAmount(), 0.0f);
    EXPECT_NEAR(aircraft->rb->Mass(), 990.0f, 1e-3f);
    EXPECT_FLOAT_EQ(tank->ShiftCurrentAmount(50.0f), 10.0f);
    EXPECT_FLOAT_EQ(tank->fill(), 1.0f);
}

TEST_F(FuelTest, AHoledTankLeaksAtTheEscapeSpeed)
{
    LiquidTank* tank = AddTank<LiquidTank>("Oil", 50.0f);
    Init();
    tank->KineticDamage(1.0f, 7.92f, 0.0f); // a rifle-calibre hit
    ASSERT_LT(tank->Integrity(), 1.0f);
    const float area = std::numbers::pi_v<float> * 0.00396f * 0.00396f;
    EXPECT_NEAR(tank->circuit.holesArea, area, 1e-9f);
    EXPECT_NEAR(area, 4.93e-5f, 1e-7f);

    Frames(60);
    // 2 m/s through 4.93e-5 m² of 1000 kg/m³: about 0.099 kg each second.
    EXPECT_NEAR(50.0f - tank->CurrentAmount(), area * 2.0f * 1000.0f, 1e-3f);
    EXPECT_TRUE(tank->circuit.LeakShown());
}

TEST_F(FuelTest, ALeakShowsOnlyWhileThereIsContentAndNoFire)
{
    LiquidTank* tank = AddTank<LiquidTank>("Coolant", 1.0f);
    Init();
    tank->circuit.Damage(20.0f);
    tank->circuit.Leaking(0.01f);
    EXPECT_TRUE(tank->circuit.LeakShown());
    tank->burning = true;
    tank->circuit.Leaking(0.01f);
    EXPECT_FALSE(tank->circuit.LeakShown()) << "a burning tank shows its fire instead";
    tank->burning = false;
    tank->circuit.Leaking(100.0f);
    tank->circuit.Leaking(0.01f);
    EXPECT_FLOAT_EQ(tank->CurrentAmount(), 0.0f);
    EXPECT_FALSE(tank->circuit.LeakShown()) << "an empty tank no longer leaks";
}

TEST_F(FuelTest, SelfSealingClosesHolesOnlyOnAHealthyTank)
{
    struct Case {
        float integrityLost;
        bool sealed;
    };
    const Case cases[] = {{0.1f, true}, {0.2f, false}};
    for (const Case& c : cases) {
        FuelTank* tank = AddTank("Tank");
        tank->selfSealing = true;
        if (!aircraft) Init();
        else Frames(1);
        tank->DamageIntegrity(c.integrityLost);
        tank->circuit.Damage(7.92f);
        Frames(1);
        EXPECT_EQ(tank->circuit.holesArea == 0.0f, c.sealed) << "integrity " << tank->Integrity();
    }
}

TEST_F(FuelTest, TwinTanksDrainEvenlyUntilOneIsEmpty)
{
    FuelTank* left = AddTank("Left", 10.0f);
    FuelTank* right = AddTank("Right", 4.0f);
    left->symmetry = right;
    Init();
    left->ConsumeControlled(6.0f);
    EXPECT_FLOAT_EQ(left->CurrentAmount(), 7.0f);
    EXPECT_FLOAT_EQ(right->CurrentAmount(), 1.0f);
    left->ConsumeControlled(2.0f);
    EXPECT_FLOAT_EQ(right->CurrentAmount(), 0.0f);
    EXPECT_FLOAT_EQ(left->CurrentAmount(), 6.0f);
    left->ConsumeControlled(2.0f);
    EXPECT_FLOAT_EQ(left->CurrentAmount(), 4.0f) << "the twin is empty: all from this tank";
}

TEST_F(FuelTest, ATankWithoutCapacityIsReportedAndHoldsNothing)
{
    engine::DebugCapture log;
    FuelTank* tank = AddTank("Drop Tank", 0.0f);
    Init();
    EXPECT_TRUE(log.Contains("Drop Tank")) << "the error names the tank";
    EXPECT_TRUE(log.Contains("capacity"));
    EXPECT_EQ(tank->fill(), 0.0f);
    EXPECT_FALSE(std::isnan(tank->fill()));
    EXPECT_EQ(tank->ConsumeControlled(1.0f), 0.0f);
    tank->circuit.Damage(10.0f);
    tank->DamageIntegrity(0.5f);
    Frames(2);
    EXPECT_FALSE(std::isnan(tank->CurrentAmount()));
    EXPECT_FALSE(std::isnan(aircraft->rb->Mass()));
}

TEST_F(FuelTest, ATankTornOffLeavesTheAircraftsListAndStopsChanging)
{
    FuelTank* left = AddTank("Left", 10.0f);
    FuelTank* right = AddTank("Right", 10.0f);
    left->symmetry = right;
    right->symmetry = left;
    Init();
    ASSERT_EQ(aircraft->fuelTanks.size(), 2u);
    right->Detach();
    ASSERT_EQ(aircraft->fuelTanks.size(), 1u);
    EXPECT_EQ(aircraft->fuelTanks[0], left);
    EXPECT_EQ(aircraft->FuelTankAt(1), nullptr);
    EXPECT_EQ(left->symmetry, nullptr) << "the twin link does not outlive the tank";

    EXPECT_EQ(right->ShiftCurrentAmount(-5.0f), 0.0f) << "a tank on debris keeps its content";
    left->ConsumeControlled(2.0f);
    EXPECT_FLOAT_EQ(left->CurrentAmount(), 8.0f);
}

TEST_F(FuelTest, RearmRefillsAndClosesTheHoles)
{
    FuelTank* tank = AddTank("Tank", 20.0f);
    tank->selfSealing = false;
    Init();
    tank->KineticDamage(30.0f, 40.0f, 0.0f);
    Frames(30); // about 1.26 kg lost through a 40 mm hole
    ASSERT_LT(aircraft->rb->Mass(), 999.5f);
    tank->Rearm();
    EXPECT_FLOAT_EQ(tank->CurrentAmount(), 20.0f);
    EXPECT_EQ(tank->circuit.holesArea, 0.0f);
    EXPECT_FLOAT_EQ(tank->Integrity(), 1.0f);
    EXPECT_FALSE(tank->burning);
    EXPECT_FALSE(tank->circuit.LeakShown());
    EXPECT_NEAR(aircraft->rb->Mass(), 1000.0f, 0.5f) << "the refill is carried again";
}

TEST_F(FuelTest, AHoledRadiatorDrainsItsCoolantAtHalfTheEscapeSpeed)
{
    LiquidTank* coolant = AddTank<LiquidTank>("Coolant", 30.0f);
    auto* radiator = scene.CreateObject("Radiator", &root->GetTransform())->AddComponent<vyr::Radiator>();
    radiator->material = std::make_shared<vyr::ModuleMaterial>();
    radiator->mainTank = coolant;
    Init();
    radiator->KineticDamage(1.0f, 20.0f, 0.0f);
    const float area = std::numbers::pi_v<float> * 0.01f * 0.01f;
    EXPECT_NEAR(radiator->circuit.holesArea, area, 1e-8f);
    for (int i = 0; i < 60; ++i) scene.FixedStep();
    EXPECT_NEAR(30.0f - coolant->CurrentAmount(), area * 1.0f * 1000.0f, 2e-3f);
    EXPECT_FLOAT_EQ(coolant->circuit.holesArea, 0.0f) << "the holes are the radiator's";
}

TEST_F(FuelTest, AnEngineDrawsTheLastTankFirstAndStopsWhenTheFuelIsGone)
{
    FuelTank* first = AddTank("Tank 1", 0.4f);
    FuelTank* last = AddTank("Tank 2", 0.4f);
    auto* engine = scene.CreateObject("Engine", &root->GetTransform())->AddComponent<vyr::PistonEngine>();
    engine->preset = vyr::EnginePreset::Default();
    engine->material = std::make_shared<vyr::ModuleMaterial>();
    Init(); // an air start: full throttle, engine on at once
    ASSERT_EQ(aircraft->engines.size(), 1u);
    ASSERT_TRUE(engine->Working());
    EXPECT_EQ(engine->currentTank, 1);
    Frames(60);
    ASSERT_GT(engine->consumption, 0.0f);
    EXPECT_LT(last->CurrentAmount(), 0.4f) << "the last tank is drawn first";
    EXPECT_FLOAT_EQ(first->CurrentAmount(), 0.4f);

    for (int i = 0; i < 120 * 60 && engine->Working(); ++i) Frames(1);
    EXPECT_FALSE(engine->Working()) << "no fuel left";
    EXPECT_EQ(engine->currentTank, -1);
    EXPECT_FLOAT_EQ(first->CurrentAmount(), 0.0f);
    EXPECT_FLOAT_EQ(last->CurrentAmount(), 0.0f);
    Frames(1);
    EXPECT_EQ(aircraft->enginesState, VyrAircraft::EnginesState::Off);
    vyr::VyrAircraft::SetEngines(*aircraft, true, false);
    Frames(180);
    EXPECT_FALSE(engine->Working()) << "cannot be restarted without fuel";
}

TEST_F(FuelTest, AnEngineNeverDrawsFromATankTornOff)
{
    FuelTank* wing = AddTank("Wing Tank", 50.0f);
    auto* engine = scene.CreateObject("Engine", &root->GetTransform())->AddComponent<vyr::PistonEngine>();
    engine->preset = vyr::EnginePreset::Default();
    engine->material = std::make_shared<vyr::ModuleMaterial>();
    Init();
    ASSERT_EQ(engine->currentTank, 0);
    const float left = wing->CurrentAmount();
    wing->Detach();
    EXPECT_TRUE(aircraft->fuelTanks.empty());
    EXPECT_EQ(engine->currentTank, -1) << "its tank left with the debris";
    Frames(30);
    EXPECT_FALSE(engine->Working());
    EXPECT_FLOAT_EQ(wing->CurrentAmount(), left);
}

TEST_F(FuelTest, ATemplateWiresTwinTanksAndTheRadiatorByPath)
{
    engine::SceneObject* o = Build(R"({ "name": "Fighter",
      "components": [ { "type": "VyrAircraft", "wingSpan": 11.3,
          "stations": [ { "name": "Drop Tank", "picked": 1, "options": [null, "Drop"] } ] } ],
      "children": [
        { "name": "Left", "components": [ { "type": "FuelTank", "capacity": 80, "symmetry": "Right",
                                             "material": { "hp": 30 } } ] },
        { "name": "Right", "components": [ { "type": "FuelTank", "capacity": 80, "symmetry": "Left",
                                              "selfSealing": false, "material": { "hp": 30 } } ] },
        { "name": "Drop", "components": [ { "type": "FuelTank", "capacity": 150, "material": { "hp": 10 } } ] },
        { "name": "Coolant", "components": [ { "type": "LiquidTank", "capacity": 30, "escapeSpeed": 3,
                                                "material": { "hp": 10 } } ] },
        { "name": "Radiator", "components": [ { "type": "Radiator", "mainTank": "Coolant",
                                                 "material": { "hp": 10 } } ] } ] })",
                                   {0.0f, 1000.0f, 0.0f});
    Step();
    auto* a = o->GetComponent<VyrAircraft>();
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->wingSpan, 11.3f);
    ASSERT_EQ(a->fuelTanks.size(), 3u);
    auto* left = o->GetTransform().Find("Left")->Object().GetComponent<FuelTank>();
    auto* right = o->GetTransform().Find("Right")->Object().GetComponent<FuelTank>();
    EXPECT_EQ(left->symmetry, right);
    EXPECT_FALSE(right->selfSealing);
    auto* radiator = o->GetTransform().Find("Radiator")->Object().GetComponent<vyr::Radiator>();
    EXPECT_FLOAT_EQ(radiator->circuit.escapeSpeed, 1.5f) << "half the coolant tank's";
    EXPECT_EQ(radiator->circuit.mainTank.Get(), o->GetTransform().Find("Coolant")->Object().GetComponent<LiquidTank>());
}

TEST_F(FuelTest, ThePrimingPumpCountsOnlyInwardTravel)
{
    struct Case {
        std::vector<float> inputs;
        bool primed;
        const char* what;
    };
    const Case cases[] = {
        // The handle starts out (1): the first push to 0 is a full stroke.
        {{0, 1, 0}, false, "two strokes: 2.4 > 3 is false"},
        {{0, 1, 0, 1, 0}, true, "three full strokes"},
        {{0, 1, 0, 1, 0.5f}, false, "exactly 2.5 strokes: 3.0 is not above 3"},
        {{0, 1, 0, 1, 0.4f}, true, "just over 2.5"},
        {{1, 1, 1}, false, "pulling out counts nothing"},
    };
    for (const Case& c : cases) {
        vyr::PistonEngine engine;
        vyr::FuelPump pump;
        pump.engine = &engine;
        for (float in : c.inputs) pump.Interact(in);
        EXPECT_EQ(engine.pumped, c.primed) << c.what << " (travel " << pump.pumped << ")";
    }

    vyr::PistonEngine engine;
    vyr::FuelPump pump;
    pump.engine = &engine;
    for (float in : {0.0f, 1.0f, 0.0f, 1.0f, 0.0f}) pump.Interact(in);
    const float travel = pump.pumped;
    pump.Interact(1.0f);
    pump.Interact(0.0f);
    EXPECT_FLOAT_EQ(pump.pumped, travel) << "once primed, further strokes do nothing";
}

TEST_F(FuelTest, TheFuelValveSwitchesTheEngineWithoutStartingIt)
{
    auto* engine = scene.CreateObject("Engine", &root->GetTransform())->AddComponent<vyr::PistonEngine>();
    engine->preset = vyr::EnginePreset::Default();
    engine->material = std::make_shared<vyr::ModuleMaterial>();
    AddTank("Tank", 50.0f);
    auto squadron = std::make_shared<VyrAircraft::Squadron>();
    squadron->airfield = 0; // on the ground, engines off
    aircraft = root->AddComponent<VyrAircraft>();
    aircraft->squadron = squadron;
    Step();
    ASSERT_FALSE(engine->onInput);

    vyr::FuelValve valve;
    valve.engine = engine;
    valve.Interact(0.8f);
    EXPECT_TRUE(engine->onInput);
    EXPECT_TRUE(valve.ShownOpen());
    EXPECT_FALSE(engine->igniting);
    EXPECT_FALSE(engine->IgnitionPending());
    valve.Interact(0.2f);
    EXPECT_FALSE(engine->onInput);

    vyr::FuelValve loose; // no engine: it shows its own position
    loose.Interact(0.9f);
    EXPECT_TRUE(loose.ShownOpen());
}

TEST_F(FuelTest, TheStarterIgnitesOnThePressOnly)
{
    auto* engine = scene.CreateObject("Engine", &root->GetTransform())->AddComponent<vyr::PistonEngine>();
    engine->preset = vyr::EnginePreset::Default();
    engine->material = std::make_shared<vyr::ModuleMaterial>();
    AddTank("Tank", 50.0f);
    auto squadron = std::make_shared<VyrAircraft::Squadron>();
    squadron->airfield = 0;
    aircraft = root->AddComponent<VyrAircraft>();
    aircraft->squadron = squadron;
    auto* starter = scene.CreateObject("Starter", &root->GetTransform())->AddComponent<vyr::Starter>();
    starter->engine = engine;
    Step();

    engine->onInput = true; // valve open
    starter->activated = true;
    Frames(1);
    EXPECT_FALSE(engine->IgnitionPending()) << "not primed: no ignition";
    engine->pumped = true;
    Frames(1);
    EXPECT_FALSE(engine->IgnitionPending()) << "still held: no new press";
    starter->activated = false;
    Frames(1);
    starter->activated = true;
    Frames(1);
    EXPECT_TRUE(engine->IgnitionPending() || engine->igniting);
}

} // namespace

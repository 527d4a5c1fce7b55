// Engines: the preset's formulas, presets as content, the start and stop sequence,
// overheating, the carburettor under negative g, damage and the shaft's torques.

#include "PowerplantFixture.h"

#include "core/Aerodynamics.h"
#include "flight/JetEngine.h"
#include "flight/internal/AirData.h"
#include "flight/Thermodynamics.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/JsonReader.h"
#include "engine/scene/Debug.h"
#include "engine/scene/Random.h"
#include "engine/scene/Template.h"

#include <cmath>
#include <limits>

namespace {

using vyr::EnginePreset;
using vyr::PistonEngine;
using vyr::Thermodynamics;
using vyrtest::Powerplant;

EnginePreset LoadPreset(const std::string& json, engine::ErrorReport& report)
{
    const nlohmann::json tree = nlohmann::json::parse(json);
    return EnginePreset::Load(engine::JsonReader(tree, "test.json", report));
}

// ---- Formulas ------------------------------------------------------------------

TEST(EnginePresetFormulas, PowerFallsOffAroundTheRatedShaftSpeed)
{
    const EnginePreset p; // nominal = boost = 314.15927 rad/s
    const float a = p.nominalRPS;
    struct Case { float radSec; float expected; };
    for (const Case c : {Case{0.0f, 0.6f}, Case{0.5f * a, 0.7f}, Case{a, 1.0f}, Case{1.5f * a, 0.5f},
                         Case{2.0f * a, 0.0f}, Case{3.0f * a, 0.0f}})
        EXPECT_NEAR(p.RpmPowerEffectiveness(c.radSec, false), c.expected, 1e-5f) << "at " << c.radSec << " rad/s";
    EnginePreset boosted;
    boosted.boostRPS = 2.0f * boosted.nominalRPS;
    EXPECT_NEAR(boosted.RpmPowerEffectiveness(a, true), 0.7f, 1e-5f) << "boost measures from boostRPS";
}

TEST(EnginePresetFormulas, ConsumptionBoostAndTargetSpeedFollowTheirCurves)
{
    const EnginePreset p;
    EXPECT_NEAR(p.ConsumptionCoeff(0.0f), 0.4f, 1e-6f);
    EXPECT_NEAR(p.ConsumptionCoeff(0.5f), 0.25f, 1e-6f);
    EXPECT_NEAR(p.ConsumptionCoeff(1.0f), 0.3f, 1e-6f);

    struct Case { float altitude; float boost; };
    for (const Case c : {Case{0.0f, 1.1f}, Case{4500.0f, 1.1f}, Case{4750.0f, 1.05f}, Case{5000.0f, 1.0f},
                         Case{9000.0f, 1.0f}})
        EXPECT_NEAR(p.Boost(c.altitude), c.boost, 1e-5f) << "at " << c.altitude << " m";

    EXPECT_FLOAT_EQ(p.TargetRPS(0.0f, false), p.idleRPS);
    EXPECT_FLOAT_EQ(p.TargetRPS(1.0f, false), p.nominalRPS);
    EXPECT_FLOAT_EQ(p.TargetRPS(0.2f, true), p.boostRPS);
    EXPECT_FLOAT_EQ(p.Friction(true, false), 0.0f);
    EXPECT_FLOAT_EQ(p.Friction(false, false), -300.0f);
    EXPECT_FLOAT_EQ(p.Friction(false, true), -6000.0f);
}

TEST(ThermodynamicsTest, TemperatureMovesAboutSevenPercentOfTheGapWithinItsBounds)
{
    struct Case { float from, to, dt, expected; };
    for (const Case c : {Case{100.0f, 200.0f, 1.0f, 102.1f},  // far: capped at 2.1 °C/s
                         Case{100.0f, 120.0f, 1.0f, 101.4f},  // 7 % of 20
                         Case{100.0f, 101.0f, 1.0f, 100.35f}, // near: never slower than 0.35 °C/s
                         Case{100.0f, 100.2f, 1.0f, 100.2f},  // but never past the target
                         Case{200.0f, 20.0f, 0.5f, 198.95f}}) // downwards too
        EXPECT_NEAR(Thermodynamics::LerpTemperature(c.from, c.to, c.dt), c.expected, 1e-4f)
            << c.from << " -> " << c.to;

    // A full circuit runs at the design ratio, an empty one at engine temperature.
    EXPECT_NEAR(Thermodynamics::CoolantTemperature(110.0f, 1.0f, 250.0f, 250.0f), 110.0f, 1e-3f);
    EXPECT_NEAR(Thermodynamics::CoolantTemperature(110.0f, 0.0f, 250.0f, 250.0f), 250.0f, 1e-3f);
    EXPECT_NEAR(Thermodynamics::CoolantTemperature(110.0f, 0.25f, 250.0f, 250.0f), 180.0f, 1e-3f);
    EXPECT_TRUE(std::isfinite(Thermodynamics::CoolantTemperature(110.0f, 1.0f, 20.0f, 20.0f)));
    // A cold engine's circuits are at the outside temperature, not above it (they read 17.9 °C
    // beside an engine at 14.7 °C, from a fixed 20 °C reference).
    for (const float outside : {-25.0f, 14.7f, 35.0f})
        for (const float fill : {0.0f, 0.5f, 1.0f})
            EXPECT_NEAR(Thermodynamics::CoolantTemperature(110.0f, fill, 250.0f, outside, outside), outside, 1e-3f);
}

// ---- Presets as content --------------------------------------------------------

TEST(EnginePresetLoad, BrokenFiguresAreReportedByFieldAndKeepTheirDefaults)
{
    const EnginePreset defaults;
    struct Case { const char* json; const char* field; };
    for (const Case c : {Case{R"({"source": "t", "idleRPS": 400})", "/nominalRPS"},
                         Case{R"({"source": "t", "boostRPS": 100})", "/nominalRPS"},
                         Case{R"({"source": "t", "boostMaxAltitude": 100})", "/boostMaxAltitude"},
                         Case{R"({"source": "t", "ignitionTime": 0})", "/ignitionTime"},
                         Case{R"({"source": "t", "tempFull": 100})", "/tempFull"},
                         Case{R"({"source": "t", "gear1": []})", "/gear1"},
                         Case{R"({"source": "t", "type": "Diesel"})", "/type"},
                         Case{R"({"source": "t", "weight": -5})", "/weight"},
                         Case{R"({"source": "t", "weigth": 500})", "/weigth"},
                         Case{R"({"source": "t", "material": {"hp": 0}})", "/material"},
                         Case{R"({"source": "t", "sources": "the manual"})", "/sources"},
                         Case{R"({"weight": 600})", "source"}}) {
        engine::ErrorReport report;
        const EnginePreset p = LoadPreset(c.json, report);
        EXPECT_TRUE(report.Contains(c.field)) << c.json << "\n" << report.ToString();
        EXPECT_TRUE(report.Contains("test.json")) << report.ToString();
        EXPECT_FLOAT_EQ(p.idleRPS, defaults.idleRPS) << c.json;
        EXPECT_FLOAT_EQ(p.nominalRPS, defaults.nominalRPS) << c.json;
        EXPECT_FLOAT_EQ(p.boostMaxAltitude, defaults.boostMaxAltitude) << c.json;
        EXPECT_FLOAT_EQ(p.ignitionTime, defaults.ignitionTime) << c.json;
        EXPECT_FLOAT_EQ(p.RatedPower(0.0f), defaults.RatedPower(0.0f)) << c.json;
        EXPECT_EQ(p.type, EnginePreset::Type::V) << c.json;
    }
}

TEST(EnginePresetLoad, ShippedEnginesCarryTheirSourcesAndTheirFuelSystems)
{
    engine::AssetDatabase assets(VYR_CONTENT_DIR);
    struct Case { const char* id; EnginePreset::FuelMixerType mixer; EnginePreset::Type type; float seaLevelHp; };
    // Sea-level power: the published rating itself, never scaled up to make the
    // flight-test figures.
    for (const Case c : {Case{"engines/merlin_v1650_7", EnginePreset::FuelMixerType::Injection, EnginePreset::Type::V, 1490.0f},
                         Case{"engines/merlin_iii", EnginePreset::FuelMixerType::Carburettor, EnginePreset::Type::V, 880.0f},
                         Case{"engines/db601a", EnginePreset::FuelMixerType::Injection, EnginePreset::Type::Inverted, 986.0f}}) {
        engine::ErrorReport report;
        const engine::JsonReader reader = assets.Reader(c.id, report);
        const EnginePreset p = EnginePreset::Load(reader);
        EXPECT_TRUE(report.Empty()) << c.id << ": " << report.ToString();
        EXPECT_FALSE(p.source.empty()) << c.id;
        ASSERT_TRUE(reader.Has("sources")) << c.id << " names the source of each figure";
        for (const char* figure : {"weight", "nominalRPS", "gear1", "boostValue"})
            EXPECT_TRUE(reader.Node()->at("sources").contains(figure)) << c.id << " " << figure;
        EXPECT_EQ(p.fuelMixer, c.mixer) << c.id;
        EXPECT_EQ(p.type, c.type) << c.id;
        EXPECT_NEAR(p.RatedPower(0.0f) / EnginePreset::hpToWatt, c.seaLevelHp, 1.0f) << c.id;
        EXPECT_GT(p.nominalRPS, p.idleRPS) << c.id;
        EXPECT_GE(p.boostRPS, p.nominalRPS) << c.id;
    }
}

// Above its curve's last point an engine keeps losing power with the air (it would otherwise
// carry its last figure to any height and give the aircraft no ceiling), continuously at the
// point, and by more than the density alone.
TEST(EnginePresetLoad, ShippedEnginesLosePowerWithTheAirAboveTheirCurves)
{
    engine::AssetDatabase assets(VYR_CONTENT_DIR);
    for (const char* id : {"engines/merlin_v1650_7", "engines/merlin_iii", "engines/db601a"}) {
        SCOPED_TRACE(id);
        engine::ErrorReport report;
        const EnginePreset p = EnginePreset::Load(assets.Reader(id, report));
        const float top = p.gear1.Keys().back().time;
        EXPECT_NEAR(p.RatedPower(top + 1.0f), p.RatedPower(top), 1e-3f * p.RatedPower(top));
        auto density = [](float h) {
            return vyr::Aerodynamics::GetAirDensity(vyr::Aerodynamics::GetTemperature(h), vyr::Aerodynamics::GetPressure(h));
        };
        float previous = p.RatedPower(top);
        for (float h = top + 500.0f; h <= 20000.0f; h += 500.0f) {
            const float power = p.RatedPower(h);
            ASSERT_LT(power, previous) << h;
            EXPECT_LT(power / p.RatedPower(top), density(h) / density(top)) << h;
            EXPECT_GE(power, 0.0f) << h;
            previous = power;
        }
    }
}

TEST_F(Powerplant, TemplatesNameEnginePresetsByIdOrInlineAndReportOnesThatCannotLoad)
{
    engine::ErrorReport report;
    const auto t = engine::Template::Load(nlohmann::json::parse(R"({ "name": "E", "components": [
        { "type": "PistonEngine", "preset": "engines/no_such_engine" },
        { "type": "JetEngine", "preset": { "source": "t", "type": "Jet", "maxThrust": 8000 } } ],
      "children": [ { "name": "Propeller", "components": [ { "type": "Propeller",
          "preset": "propellers/vdm_bf109e", "reductionGear": 0.645, "efficiency": 0.8 } ] } ] })"),
                                          "plane.json", report);
    EXPECT_TRUE(report.Contains("plane.json")) << report.ToString();
    EXPECT_TRUE(report.Contains("engines/no_such_engine")) << report.ToString();
    // The preset's own report is inside the field's error, on one line with the kind found.
    for (const engine::ContentError& e : report.Errors()) {
        EXPECT_EQ(e.message.find('\n'), std::string::npos) << e.message;
        if (e.message.find("no_such_engine") != std::string::npos) {
            EXPECT_TRUE(e.message.ends_with(", found a string")) << e.message;
        }
    }
    engine::SceneObject* o = t.Instantiate(scene, {0, 0, 0}, engine::kIdentityRotation);
    EXPECT_EQ(o->GetComponent<PistonEngine>()->preset, nullptr) << "the broken field keeps its default";
    const auto* jet = o->GetComponent<vyr::JetEngine>();
    ASSERT_NE(jet->preset, nullptr);
    EXPECT_TRUE(jet->preset->IsJet());
    EXPECT_FLOAT_EQ(jet->preset->maxThrust, 8000.0f);
    const auto* prop = o->GetComponentInChildren<vyr::Propeller>();
    ASSERT_NE(prop, nullptr);
    ASSERT_NE(prop->preset, nullptr);
    EXPECT_FLOAT_EQ(prop->preset->diameter, 3.10f);
    EXPECT_FLOAT_EQ(prop->reductionGear, 0.645f);
    EXPECT_FLOAT_EQ(prop->efficiency, 0.8f);
}

// ---- Start and stop --------------------------------------------------------------

TEST_F(Powerplant, StartsAfterARandomWaitThenRunsItsIgnitionTimeAndStopsWhenSwitchedOff)
{
    AddEngine();
    Init(false);
    const EnginePreset& p = engineUnit->Preset();
    ASSERT_FALSE(engineUnit->onInput);
    ASSERT_FLOAT_EQ(engineUnit->rps, 0.0f);

    engineUnit->Set(true, false);
    EXPECT_TRUE(engineUnit->pumped);
    EXPECT_TRUE(engineUnit->IgnitionPending());
    // Starting again during the random wait must not run a second sequence.
    const size_t routines = scene.RoutineCount();
    engineUnit->TryIgnite();
    engineUnit->Set(true, false);
    vyr::VyrAircraft::SetEngines(*aircraft, true, false);
    EXPECT_EQ(scene.RoutineCount(), routines);

    const float dt = scene.GetTime().fixedDeltaTime;
    int ignitionStart = -1, ignitionEnd = -1;
    float previousRps = 0.0f;
    for (int step = 1; step <= 600 && ignitionEnd < 0; ++step) {
        scene.FixedStep();
        if (engineUnit->igniting && ignitionStart < 0) ignitionStart = step;
        if (engineUnit->igniting) {
            EXPECT_GE(engineUnit->rps, previousRps) << "the starter only speeds the shaft up";
            EXPECT_FALSE(engineUnit->Working());
            previousRps = engineUnit->rps;
        }
        if (!engineUnit->igniting && ignitionStart >= 0) ignitionEnd = step;
    }
    ASSERT_GT(ignitionStart, 0);
    ASSERT_GT(ignitionEnd, 0);
    EXPECT_LE((ignitionStart - 1) * dt, vyr::Engine::maxIgnitionDelay + dt) << "the random wait is at most 1.5 s";
    EXPECT_NEAR((ignitionEnd - ignitionStart) * dt, p.ignitionTime, 1.5f * dt);
    EXPECT_FALSE(engineUnit->IgnitionPending());
    EXPECT_TRUE(engineUnit->Working());
    EXPECT_NEAR(engineUnit->rps, p.idleRPS, 0.01f * p.idleRPS);
    EXPECT_GE(engineUnit->temperature, p.tempIdle - 1.0f);
    EXPECT_EQ(scene.RoutineCount(), routines - 1);

    // Running at idle, then switched off: it stops working at once and runs down.
    Seconds(2.0f);
    EXPECT_TRUE(engineUnit->Working());
    EXPECT_NEAR(engineUnit->rps, p.idleRPS, 0.05f * p.idleRPS) << "idle holds";
    engineUnit->Set(false, false);
    EXPECT_FALSE(engineUnit->Working());
    previousRps = engineUnit->rps;
    for (int i = 0; i < 60 * 30; ++i) {
        scene.FixedStep();
        EXPECT_LE(engineUnit->rps, previousRps);
        previousRps = engineUnit->rps;
    }
    EXPECT_FLOAT_EQ(engineUnit->rps, 0.0f) << "at rest the blades and friction stop the shaft";
    EXPECT_FLOAT_EQ(engineUnit->consumption, 0.0f);
}

TEST_F(Powerplant, ThrottleActsFromJustAboveZeroToExactlyOne)
{
    AddEngine();
    Init(true);
    struct Case { float input; float trueThrottle; };
    for (const Case c : {Case{0.0f, 0.004975124f}, Case{1.0f, 1.0f}, Case{2.0f, 1.0f}}) {
        engineUnit->throttleInput = c.input;
        scene.FixedStep();
        EXPECT_FLOAT_EQ(engineUnit->trueThrottle, c.trueThrottle) << "input " << c.input;
    }
}

TEST_F(Powerplant, SwitchingOnAShaftThatStillTurnsRunsWithoutTheStarter)
{
    AddEngine();
    Init(false);
    engineUnit->rps = engineUnit->Preset().idleRPS; // still spinning down
    engineUnit->Set(true, false);
    EXPECT_FALSE(engineUnit->IgnitionPending());
    EXPECT_TRUE(engineUnit->Working());
}

TEST_F(Powerplant, ARippedEngineNeverStartsAndRipStopsAStartUnderWay)
{
    AddEngine();
    Init(false);
    engineUnit->Set(true, false);
    Seconds(2.0f); // inside the wait or the sequence
    engineUnit->Rip();
    EXPECT_FALSE(engineUnit->onInput);
    EXPECT_FALSE(engineUnit->igniting);
    EXPECT_FALSE(engineUnit->IgnitionPending());
    const float rps = engineUnit->rps;
    Seconds(3.0f);
    EXPECT_LE(engineUnit->rps, rps) << "no starter turns a seized shaft";

    engineUnit->Set(true, false);
    engineUnit->Set(true, true);
    EXPECT_FALSE(engineUnit->onInput);
    EXPECT_FALSE(engineUnit->IgnitionPending());
    EXPECT_FALSE(engineUnit->Working());
}

TEST_F(Powerplant, AnEngineOffAnAircraftIsNotOperational)
{
    // The same engine on a plain complex (debris): no host, no fuel, no start.
    engine::SceneObject* debris = scene.CreateObject("Debris");
    debris->AddComponent<vyr::VyrComplex>();
    auto* e = Add<PistonEngine>("Engine", debris);
    e->preset = EnginePresetOf("engines/merlin_iii");
    Step();
    EXPECT_EQ(e->currentTank, -1);
    EXPECT_FALSE(e->Operational());
    e->Set(true, false);
    EXPECT_FALSE(e->IgnitionPending());
}

// ---- Temperatures and damage ------------------------------------------------------

TEST_F(Powerplant, AtFullThrottleAFailedRadiatorOverheatsTheEngineUntilItSeizes)
{
    AddEngine();
    Init(true);
    const float maximum = engineUnit->maximumTemperature;
    const EnginePreset& p = engineUnit->Preset();
    EXPECT_NEAR(maximum, p.tempIdle + (p.tempFull - p.tempIdle) * (3.0f * p.boostValue + 1.0f) / 4.0f, 0.01f)
        << "a little above full-throttle temperature, more so for an engine with much boost";

    // Intact cooling holds the full-throttle temperature below the damage threshold.
    Seconds(120.0f);
    EXPECT_TRUE(engineUnit->Working());
    EXPECT_LE(engineUnit->temperature, engineUnit->Preset().tempFull + 0.01f);
    EXPECT_FLOAT_EQ(engineUnit->Integrity(), 1.0f);
    EXPECT_NEAR(engineUnit->waterTemperature, engineUnit->Preset().waterTemperature, 0.5f);

    // A shot-through radiator drains the coolant.
    radiator->circuit.Damage(100.0f);
    radiator->DamageIntegrity(0.1f);
    bool damagedBeforeSeizing = false;
    for (int i = 0; i < 60 * 180 && !engineUnit->ripped; ++i) {
        scene.FixedStep();
        if (engineUnit->Integrity() < 1.0f) {
            damagedBeforeSeizing = true;
            EXPECT_GT(engineUnit->temperature, maximum) << "damage comes only above the maximum";
        }
    }
    EXPECT_FLOAT_EQ(water->fill(), 0.0f);
    EXPECT_TRUE(damagedBeforeSeizing);
    ASSERT_TRUE(engineUnit->ripped) << "it seizes beyond 1.12 × its maximum temperature";
    EXPECT_GT(engineUnit->temperature, vyr::Engine::seizeTemperatureRatio * maximum);
    EXPECT_FALSE(engineUnit->onInput);
    EXPECT_NEAR(engineUnit->waterTemperature, engineUnit->temperature, 0.01f) << "an empty circuit runs hot";
    Seconds(5.0f);
    EXPECT_FLOAT_EQ(engineUnit->rps, 0.0f) << "a seized engine brakes its propeller to a stop";
}

TEST_F(Powerplant, AnEngineAtHalfIntegrityGivesAQuarterOfItsPowerAndHalfTheTorquePerWatt)
{
    AddEngine();
    Init(true);
    const float rps = engineUnit->rps;
    const float fullPower = engineUnit->Power(1.0f, false, rps);
    engineUnit->brakePower = 500000.0f;
    const float fullTorque = engineUnit->EngineTorque();
    engineUnit->DamageIntegrity(0.5f);
    EXPECT_NEAR(engineUnit->Power(1.0f, false, rps), 0.25f * fullPower, 1e-3f * fullPower);
    EXPECT_NEAR(engineUnit->EngineTorque(), 0.5f * fullTorque, 1e-3f * fullTorque);
}

TEST_F(Powerplant, EngineTorqueStaysBoundedAsTheShaftStops)
{
    AddEngine();
    Init(true);
    engineUnit->brakePower = 1.0e6f;
    const float atIdle = 1.0e6f / engineUnit->Preset().idleRPS;
    for (float rps : {engineUnit->Preset().idleRPS, 1.0f, 1.0e-3f, 0.0f}) {
        engineUnit->rps = rps;
        EXPECT_FLOAT_EQ(engineUnit->EngineTorque(), atIdle) << rps;
    }
}

TEST_F(Powerplant, ABareShaftWithoutPropellerStillIntegratesFinitely)
{
    AddEngine("engines/merlin_iii", nullptr);
    Init(true);
    EXPECT_EQ(engineUnit->propeller.Get(), nullptr);
    for (int i = 0; i < 600; ++i) {
        scene.FixedStep();
        ASSERT_TRUE(std::isfinite(engineUnit->rps));
        ASSERT_LE(engineUnit->rps, engineUnit->Preset().boostRPS);
    }
    engineUnit->Set(false, false);
    Seconds(10.0f);
    EXPECT_FLOAT_EQ(engineUnit->rps, 0.0f) << "friction stops it";
}

// ---- Carburettor -------------------------------------------------------------------

TEST_F(Powerplant, UnderNegativeGACarburettorCutsTheEngineAndAnInjectedOneRuns)
{
    struct Case { const char* preset; const char* propeller; float gear; bool cuts; };
    for (const Case c : {Case{"engines/merlin_iii", "propellers/dehavilland_constant_speed", 0.477f, true},
                         Case{"engines/db601a", "propellers/vdm_bf109e", 0.645f, false},
                         Case{"engines/merlin_v1650_7", "propellers/hamilton_standard_24d50", 0.479f, false}}) {
        SCOPED_TRACE(c.preset);
        for (engine::SceneObject* r : std::vector<engine::SceneObject*>(scene.Roots())) scene.DestroyImmediate(r);
        root = scene.CreateObject("Fighter");
        root->GetTransform().SetPosition({0.0f, 1000.0f, 0.0f});
        AddEngine(c.preset, c.propeller, c.gear);
        Init(true);
        int cuts = 0;
        engineUnit->onCarburetorCut.Subscribe([&](vyr::Engine&) { ++cuts; });
        Seconds(1.0f);
        ASSERT_TRUE(engineUnit->Working());

        aircraft->g = -1.0f;
        Seconds(0.9f);
        EXPECT_TRUE(engineUnit->Working()) << "the float chamber takes about a second to empty";
        Seconds(2.0f);
        EXPECT_EQ(!engineUnit->Working(), c.cuts);
        EXPECT_EQ(cuts, c.cuts ? 1 : 0);
        if (c.cuts) {
            EXPECT_FLOAT_EQ(engineUnit->trueThrottle, 0.0f);
            EXPECT_GT(engineUnit->rps, 0.5f * engineUnit->Preset().idleRPS) << "the airflow keeps it windmilling";
        }

        aircraft->g = 1.0f;
        Seconds(2.0f);
        EXPECT_TRUE(engineUnit->Working()) << "refilled, it runs again";
        EXPECT_EQ(cuts, c.cuts ? 1 : 0);
    }
}

TEST_F(Powerplant, AStalledEngineSwitchedOnAgainRestarts)
{
    AddEngine();
    Init(false);
    engineUnit->rps = engineUnit->Preset().idleRPS;
    engineUnit->Set(true, false);
    ASSERT_TRUE(engineUnit->Working());

    // A carburettor cut at rest: the blades stop the shaft and it stays stopped.
    aircraft->g = -1.0f;
    Seconds(8.0f);
    aircraft->g = 1.0f;
    Seconds(2.0f);
    ASSERT_TRUE(engineUnit->onInput);
    ASSERT_FALSE(engineUnit->Working());
    EXPECT_LT(engineUnit->rps, 0.5f * engineUnit->Preset().idleRPS);

    // The pilot's start-up logic switches on every operational engine that is not working.
    engineUnit->Set(true, false);
    EXPECT_TRUE(engineUnit->IgnitionPending());
    Seconds(1.5f + engineUnit->Preset().ignitionTime + 0.2f);
    EXPECT_TRUE(engineUnit->Working());
}

} // namespace

namespace {

TEST_F(Powerplant, AJetSpoolsTowardsItsThrottleAndPushesWithTheAirDensity)
{
    tank = Add<vyr::FuelTank>("Tank", root);
    auto* jet = Add<vyr::JetEngine>("Jet", root, {0, 0, 1});
    auto preset = std::make_shared<EnginePreset>();
    preset->source = "test";
    preset->type = EnginePreset::Type::Jet;
    preset->fuelMixer = EnginePreset::FuelMixerType::Injection;
    preset->maxThrust = 8000.0f;
    preset->idleRPS = 300.0f;
    preset->nominalRPS = 1500.0f;
    preset->boostRPS = 1500.0f;
    preset->fullRps = 1500.0f;
    jet->preset = preset;
    Init(false);
    aircraft->boost = true;
    jet->throttleInput = 1.0f;
    jet->rps = preset->idleRPS;
    jet->Set(true, false);
    ASSERT_TRUE(jet->Working());

    // Far from the target it closes 20 % of the gap per second, near it at least 60 rad/s².
    const float before = jet->rps;
    scene.FixedStep();
    EXPECT_NEAR(jet->rps - before, (1500.0f - before) * 0.2f / 60.0f, 0.01f);
    Seconds(30.0f);
    EXPECT_FLOAT_EQ(jet->rps, 1500.0f);
    EXPECT_FALSE(jet->boosting) << "jets never boost";
    const float relativeDensity = vyr::internal::Density(*jet) * vyr::Aerodynamics::invertSeaLvlDensity;
    EXPECT_NEAR(jet->thrust, relativeDensity * 8000.0f, 0.5f);
    EXPECT_NEAR(jet->consumption, preset->ConsumptionCoeff(1.0f) * jet->thrust, 1e-2f);

    jet->Set(false, false);
    scene.FixedStep();
    EXPECT_FLOAT_EQ(jet->thrust, 0.0f);
    Seconds(1.0f);
    EXPECT_NEAR(jet->rps, 1500.0f - 10.0f * (1.0f + 1.0f / 60.0f), 0.1f) << "it winds down at 10 rad/s²";
}

} // namespace

namespace {

TEST_F(Powerplant, AnEngineDrawsItsConsumptionFromTheLastTankFirstAndStopsWhenAllAreDry)
{
    AddEngine();
    tank->capacity = 1.0f;
    vyr::FuelTank* first = Add<vyr::FuelTank>("First Tank", root, {0, 0, -2});
    first->capacity = 1.0f;
    // Hierarchy order: "Tank" is fuelTanks[0], "First Tank" [1], drawn first.
    Init(true);
    ASSERT_EQ(aircraft->fuelTanks.size(), 2u);
    ASSERT_EQ(engineUnit->currentTank, 1);

    Seconds(5.0f);
    ASSERT_TRUE(engineUnit->Working());
    const float rate = engineUnit->ConsumptionRate();
    EXPECT_NEAR(engineUnit->consumption, rate, 1e-3f * rate);
    EXPECT_NEAR(rate, engineUnit->Preset().ConsumptionCoeff(1.0f) * engineUnit->brakePower / 745.7f, 1e-3f * rate);
    EXPECT_NEAR(first->CurrentAmount(), 1.0f - 5.0f * rate / 3600.0f, 0.01f);
    EXPECT_FLOAT_EQ(tank->CurrentAmount(), 1.0f);

    for (int i = 0; i < 60 * 120 && engineUnit->currentTank >= 0; ++i) scene.FixedStep();
    EXPECT_EQ(engineUnit->currentTank, -1);
    EXPECT_FLOAT_EQ(first->CurrentAmount(), 0.0f);
    EXPECT_FLOAT_EQ(tank->CurrentAmount(), 0.0f);
    EXPECT_FALSE(engineUnit->Operational());
    EXPECT_FALSE(engineUnit->Working());
    engineUnit->Set(true, false);
    EXPECT_FALSE(engineUnit->IgnitionPending()) << "no fuel, no restart";
}

TEST_F(Powerplant, ATankLeavingTheAircraftNeverLeavesTheEngineReadingPastTheList)
{
    AddEngine();
    Add<vyr::FuelTank>("Drop Tank", root, {0, -1, 0})->capacity = 50.0f;
    Init(true);
    ASSERT_EQ(engineUnit->currentTank, 1);
    aircraft->fuelTanks.pop_back(); // what the aircraft does when the tank is torn off
    scene.FixedStep();
    EXPECT_EQ(engineUnit->currentTank, 0);
    EXPECT_TRUE(engineUnit->Working());
}

TEST_F(Powerplant, TheStartSequenceIsTheSameFromTheSameSeed)
{
    const auto run = [this](int n) {
        for (engine::SceneObject* r : std::vector<engine::SceneObject*>(scene.Roots())) scene.DestroyImmediate(r);
        engine::Random::Shared().Seed(99);
        root = scene.CreateObject("Fighter");
        root->GetTransform().SetPosition({0.0f, 1000.0f, 0.0f});
        AddEngine();
        Init(false);
        engineUnit->Set(true, false);
        std::vector<float> trace;
        for (int i = 0; i < n; ++i) {
            scene.FixedStep();
            trace.push_back(engineUnit->rps);
        }
        return trace;
    };
    const std::vector<float> a = run(300);
    const std::vector<float> b = run(300);
    EXPECT_EQ(a, b);
    EXPECT_GT(a.back(), 0.0f);
}

} // namespace

// Cost of one full fixed step of a powered single-engine aircraft, in µs: the air
// data, every airframe section's aerodynamics and structural check, the engine
// (fuel, temperatures, shaft), the propeller, the tanks, command smoothing and
// the physics step. The airframe is the test sailplane's (13 sections) with a
// Merlin III, a constant-speed propeller, fuel, oil and coolant tanks and a
// radiator added.
//
// Baseline, in the same process: the same scene stepping the same body with
// nothing attached (the physics world and the scene's own per-step walk), so the
// ratio is what the aircraft's systems cost over the bare step.

#include "core/CoreComponents.h"
#include "aircraft/AircraftComponents.h"
#include "aircraft/VyrAircraft.h"
#include "flight/AirfoilLibrary.h"
#include "flight/EngineLibrary.h"
#include "weapons/WeaponsLibrary.h"
#include "flight/FlightComponents.h"
#include "weapons/WeaponsComponents.h"

#include "core/GameState.h"
#include "engine/assets/ErrorReport.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <fstream>

namespace {

nlohmann::json PoweredGlider()
{
    nlohmann::json t = nlohmann::json::parse(std::ifstream(VYR_GLIDER_TEMPLATE));
    // The test aircraft on the root becomes the real one.
    t["components"][0] = {{"type", "VyrAircraft"}, {"maxG", 8}, {"maxSpeed", 190}, {"wingSpan", 15.8}};
    const nlohmann::json material = {{"hp", 20}, {"hpPerSq", 5}};
    t["children"].push_back(nlohmann::json::parse(R"({ "name": "Fuel", "position": [0, 0, 0.5],
        "components": [ { "type": "FuelTank", "capacity": 300 } ] })"));
    t["children"].push_back(nlohmann::json::parse(R"({ "name": "Oil", "position": [0, 0, 1.5],
        "components": [ { "type": "LiquidTank", "capacity": 30 } ] })"));
    t["children"].push_back(nlohmann::json::parse(R"({ "name": "Coolant", "position": [0, -0.3, 0],
        "components": [ { "type": "LiquidTank", "capacity": 40 } ] })"));
    t["children"].push_back(nlohmann::json::parse(R"({ "name": "Radiator", "position": [0, -0.5, 0],
        "components": [ { "type": "Radiator", "mainTank": "Coolant" } ] })"));
    t["children"].push_back(nlohmann::json::parse(R"({ "name": "Engine", "position": [0, 0, 2],
        "components": [ { "type": "PistonEngine", "preset": "engines/merlin_iii", "oil": "Oil", "water": "Coolant" } ],
        "children": [ { "name": "Propeller", "position": [0, 0, 1.2],
          "components": [ { "type": "Propeller", "preset": "propellers/dehavilland_constant_speed",
                            "emptyMass": 150 } ] } ] })"));
    for (auto& c : t["children"])
        for (auto& comp : c["components"])
            if (!comp.contains("material")) comp["material"] = material;
    return t;
}

struct Flight {
    Flight()
    {
        vyr::RegisterCoreComponents();
        vyr::RegisterAircraftComponents();
        vyr::RegisterFlightComponents();
        vyr::RegisterWeaponsComponents();
        engine::RegisterPhysicsComponents();
        vyr::GameState::Reset();
        vyr::AirfoilLibrary::SetContentRoot(VYR_CONTENT_DIR);
        vyr::EngineLibrary::SetContentRoot(VYR_CONTENT_DIR);
        vyr::WeaponsLibrary::SetContentRoot(VYR_CONTENT_DIR);
        engine::ErrorReport report;
        const engine::Template t = engine::Template::Load(PoweredGlider(), "bench", report);
        if (!report.Empty()) std::fprintf(stderr, "%s\n", report.ToString().c_str());
        aircraft = t.Instantiate(scene, {0.0f, 1500.0f, 0.0f}, engine::kIdentityRotation)->GetComponent<vyr::VyrAircraft>();
        aircraft->card.startingSpeed = 300.0f;
        scene.Frame(1.0f / 60.0f); // initialization: an air start, engine on at once
        aircraft->rb->SetMass(3000.0f);
        aircraft->rb->SetInertiaTensor({8e3f, 2e4f, 1.5e4f});

        bare = bareScene.CreateObject("Bare")->AddComponent<engine::Rigidbody>();
        bare->GetTransform().SetPosition({0.0f, 1500.0f, 0.0f});
        bare->SetMass(3000.0f);
        bare->SetUseGravity(false);
    }

    // Keeps the aircraft in the same flight state whatever the number of steps run.
    void Reset()
    {
        aircraft->rb->GetTransform().SetPositionAndRotation({0.0f, 1500.0f, 0.0f}, engine::kIdentityRotation);
        aircraft->rb->SetVelocity({0.0f, 0.0f, 85.0f});
        aircraft->rb->SetAngularVelocity({0.0f, 0.0f, 0.0f});
    }

    engine::Scene scene;
    engine::PhysicsWorld world{scene};
    vyr::VyrAircraft* aircraft = nullptr;
    engine::Scene bareScene;
    engine::PhysicsWorld bareWorld{bareScene};
    engine::Rigidbody* bare = nullptr;
};

Flight& SharedFlight()
{
    static Flight flight;
    return flight;
}

constexpr int kStepsPerReset = 60;

// Wall time per step of the last baseline run, for the ratio. unit: s
double baselineStep = 0.0;

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_BaselineBareBodyStep(benchmark::State& state)
{
    Flight& f = SharedFlight();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        f.bare->SetVelocity({0.0f, 0.0f, 85.0f});
        f.bareScene.FixedStep();
    }
    baselineStep = Seconds(start) / double(state.iterations());
    state.counters["us"] = benchmark::Counter(1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BaselineBareBodyStep);

void BM_PoweredAircraftStep(benchmark::State& state)
{
    Flight& f = SharedFlight();
    int n = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (n++ % kStepsPerReset == 0) f.Reset();
        f.aircraft->SetControls({0.1f, 0.0f, -0.05f}, false, false);
        f.scene.FixedStep();
    }
    if (baselineStep > 0.0) state.counters["xBaseline"] = Seconds(start) / double(state.iterations()) / baselineStep;
    state.counters["us"] = benchmark::Counter(1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["working"] = f.aircraft->engines.empty() ? 0.0 : double(f.aircraft->enginesState == vyr::VyrAircraft::EnginesState::On);
}
BENCHMARK(BM_PoweredAircraftStep);

} // namespace

BENCHMARK_MAIN();

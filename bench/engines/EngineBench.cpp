// Cost of one engine + propeller fixed step (ns), a Merlin III with its de Havilland
// propeller on an aircraft at full throttle, at part throttle and windmilling with
// the engine off, against a baseline of the blade loop's bare arithmetic (ten
// square roots and arc tangents) in the same process; the ratios and the heap
// allocations per step (there must be none) are printed after the table.
#include "aircraft/VyrAircraft.h"
#include "flight/EngineLibrary.h"
#include "weapons/WeaponsLibrary.h"
#include "flight/FlightComponents.h"
#include "weapons/WeaponsComponents.h"
#include "flight/FuelTank.h"
#include "flight/LiquidTank.h"
#include "flight/PistonEngine.h"
#include "flight/Propeller.h"

#include "aircraft/AircraftComponents.h"
#include "core/CoreComponents.h"
#include "engine/assets/ErrorReport.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>


namespace {

/// One aircraft with one engine and its propeller, initialized in the air.
struct Powerplant {
    engine::Scene scene;
    vyr::VyrAircraft* aircraft = nullptr;
    vyr::PistonEngine* engine = nullptr;
    vyr::Propeller* propeller = nullptr;

    template <typename T>
    T* Add(const char* name, engine::SceneObject* parent, const engine::Vector3& position)
    {
        engine::SceneObject* o = scene.CreateObject(name, &parent->GetTransform());
        o->GetTransform().SetLocalPosition(position);
        T* c = o->AddComponent<T>();
        c->material = std::make_shared<vyr::ModuleMaterial>();
        return c;
    }

    Powerplant(float throttle, bool on)
    {
        vyr::RegisterCoreComponents();
        vyr::RegisterAircraftComponents();
        vyr::RegisterFlightComponents();
        vyr::RegisterWeaponsComponents();
        vyr::EngineLibrary::SetContentRoot(VYR_CONTENT_DIR);
        vyr::WeaponsLibrary::SetContentRoot(VYR_CONTENT_DIR);
        engine::ErrorReport report;
        engine::SceneObject* root = scene.CreateObject("Fighter");
        root->GetTransform().SetPosition({0.0f, 2000.0f, 0.0f});
        Add<vyr::FuelTank>("Tank", root, {0, 0, -1})->capacity = 300.0f;
        engine = Add<vyr::PistonEngine>("Engine", root, {0, 0, 2});
        engine->preset = vyr::EngineLibrary::GetEngine("engines/merlin_iii", report);
        engine->oil = Add<vyr::LiquidTank>("Oil", &engine->Object(), {0, 0, 0});
        engine->water = Add<vyr::LiquidTank>("Coolant", &engine->Object(), {0, 0, 0});
        propeller = Add<vyr::Propeller>("Propeller", &engine->Object(), {0, 0, 1});
        propeller->preset = vyr::EngineLibrary::GetPropeller("propellers/dehavilland_constant_speed", report);
        propeller->emptyMass = 160.0f;
        if (!report.Empty()) std::fprintf(stderr, "%s\n", report.ToString().c_str());
        aircraft = root->AddComponent<vyr::VyrAircraft>();
        scene.Frame(1.0f / 60.0f); // air start: engines on at full throttle
        vyr::VyrAircraft::SetThrottle(*aircraft, throttle);
        if (!on) vyr::VyrAircraft::SetEngines(*aircraft, false, false);
        aircraft->rb->SetVelocity(root->GetTransform().Forward() * 120.0f);
        for (int i = 0; i < 600; ++i) Step(); // settled
    }

    void Step()
    {
        engine->FixedUpdate();
        propeller->FixedUpdate();
    }
};

constexpr int kSteps = 64;

std::map<std::string, double> allocationsPerStep;

void SetCounters(benchmark::State& state)
{
    state.counters["ns_per_step"] =
        benchmark::Counter(double(kSteps), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_BaselineBladeArithmetic(benchmark::State& state)
{
    volatile float speed = 120.0f;
    for (auto _ : state)
        for (int s = 0; s < kSteps; ++s) {
            const float u = speed;
            float sum = 0.0f;
            for (int i = 0; i < 10; ++i) {
                const float t = float(i) * 15.0f;
                sum += std::sqrt(u * u + t * t) + std::atan(u / (t + 1.0f));
            }
            benchmark::DoNotOptimize(sum);
            benchmark::ClobberMemory();
        }
    SetCounters(state);
}
BENCHMARK(BM_BaselineBladeArithmetic);

void RunPowerplant(benchmark::State& state, const char* name, float throttle, bool on)
{
    Powerplant p(throttle, on);
    const long before = engine::test::AllocationCount();
    long steps = 0;
    for (auto _ : state)
        for (int s = 0; s < kSteps; ++s, ++steps) p.Step();
    allocationsPerStep[name] = double(engine::test::AllocationCount() - before) / double(steps ? steps : 1);
    if (!std::isfinite(p.engine->rps) || !std::isfinite(p.propeller->thrust)) state.SkipWithError("not finite");
    SetCounters(state);
}

void BM_EnginePropellerFullThrottle(benchmark::State& state) { RunPowerplant(state, "BM_EnginePropellerFullThrottle", 1.0f, true); }
BENCHMARK(BM_EnginePropellerFullThrottle);
void BM_EnginePropellerPartThrottle(benchmark::State& state) { RunPowerplant(state, "BM_EnginePropellerPartThrottle", 0.5f, true); }
BENCHMARK(BM_EnginePropellerPartThrottle);
void BM_EnginePropellerWindmilling(benchmark::State& state) { RunPowerplant(state, "BM_EnginePropellerWindmilling", 0.0f, false); }
BENCHMARK(BM_EnginePropellerWindmilling);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto it = run.counters.find("ns_per_step");
            if (it != run.counters.end()) nsPerStep[run.benchmark_name()] = it->second.value * 1e9;
        }
    }
    std::map<std::string, double> nsPerStep;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto baseline = reporter.nsPerStep.find("BM_BaselineBladeArithmetic");
    if (baseline != reporter.nsPerStep.end() && baseline->second > 0.0)
        for (const auto& [name, ns] : reporter.nsPerStep)
            if (name != baseline->first)
                std::printf("%s: %.1f ns per engine + propeller step, %.2f x the blade-arithmetic baseline, "
                            "%.3f heap allocations per step\n",
                            name.c_str(), ns, ns / baseline->second, allocationsPerStep[name]);
    benchmark::Shutdown();
    return 0;
}

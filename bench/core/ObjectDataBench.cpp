// Cost of the air data per fixed step for 64 aircraft whose 40 readers each read
// density, tas, ias and the ground effect, against a baseline in the same process
// where every read works the value out again from the body and the atmosphere.
// Prints the ratio and the heap allocations per step (expected 0) after the table.
#include "core/CoreComponents.h"
#include "core/Aerodynamics.h"
#include "core/GameState.h"
#include "core/ObjectData.h"
#include "core/VyrComplex.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "flight/AirframeHost.h"

#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>


namespace {

constexpr int kAircraft = 64;
constexpr int kReaders = 40;

struct BenchAircraft : vyr::VyrComplex, vyr::AirframeHost {
    bool IsAircraft() const override { return true; }
    engine::Vector3 ControlInput() const override { return engine::Vector3(0.0f); }
    float FlapsState() const override { return 0.0f; }
    float WingSpan() const override { return 11.0f; }
    void WidenWingSpan(float) override {}
    float MaxG() const override { return 8.0f; }
    float MaxSpeed() const override { return 200.0f; }
    float LoadFactor() const override { return 1.0f; }
};

/// What an airfoil section reads every step.
struct CachedReader : vyr::VyrComponent {
    float sum = 0.0f;
    void FixedUpdate() override
    {
        sum += data->density.Get() * data->tas.Get() * data->groundEffect.Get() + data->ias.Get();
    }
};

/// The same numbers worked out at every read.
struct DirectReader : vyr::VyrComponent {
    float sum = 0.0f;
    void FixedUpdate() override
    {
        const float alt = GetTransform().Root()->Position().y;
        const float tas = engine::Magnitude(rb->Velocity());
        const float rho = vyr::Aerodynamics::GetAirDensity(vyr::Aerodynamics::GetTemperature(alt),
                                                           vyr::Aerodynamics::GetPressure(alt));
        const float ge = vyr::Aerodynamics::GetGroundEffect(std::max(alt, 0.5f), 11.0f);
        sum += rho * tas * ge + tas * std::sqrt(rho * vyr::Aerodynamics::invertSeaLvlDensity);
    }
};

template <typename Reader>
void Populate(engine::Scene& scene)
{
    for (int i = 0; i < kAircraft; ++i) {
        engine::SceneObject* root = scene.CreateObject("Aircraft");
        root->GetTransform().SetPosition({float(i) * 50.0f, 1000.0f, 0.0f});
        for (int r = 0; r < kReaders; ++r) scene.CreateObject("Section", &root->GetTransform())->AddComponent<Reader>();
        auto* a = root->AddComponent<BenchAircraft>();
        a->Initialize();
        a->rb->SetVelocity({0.0f, 0.0f, 120.0f});
    }
    for (int i = 0; i < 10; ++i) scene.FixedStep(); // buffers grown, starts done
}

std::map<std::string, double> allocationsPerStep;

template <typename Reader>
void BM_Step(benchmark::State& state, const char* name)
{
    vyr::RegisterCoreComponents();
    vyr::GameState::Reset();
    engine::Scene scene;
    Populate<Reader>(scene);
    const long before = engine::test::AllocationCount();
    long steps = 0;
    for (auto _ : state) {
        scene.FixedStep();
        ++steps;
    }
    allocationsPerStep[name] = steps ? double(engine::test::AllocationCount() - before) / double(steps) : 0.0;
    state.counters["us_per_aircraft_step"] = benchmark::Counter(
        double(kAircraft) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    vyr::GameState::Reset();
}

void BM_StepDirectReads(benchmark::State& state) { BM_Step<DirectReader>(state, "BM_StepDirectReads"); }
void BM_StepCachedReads(benchmark::State& state) { BM_Step<CachedReader>(state, "BM_StepCachedReads"); }
BENCHMARK(BM_StepDirectReads);
BENCHMARK(BM_StepCachedReads);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto it = run.counters.find("us_per_aircraft_step");
            if (it != run.counters.end()) usPerAircraftStep[run.benchmark_name()] = it->second.value;
        }
    }
    std::map<std::string, double> usPerAircraftStep;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& t = reporter.usPerAircraftStep;
    const auto base = t.find("BM_StepDirectReads");
    const auto cached = t.find("BM_StepCachedReads");
    if (base != t.end() && cached != t.end() && base->second > 0.0)
        std::printf("cached air data: %.3f us per aircraft-step, %.2f x the direct-read baseline\n", cached->second,
                    cached->second / base->second);
    for (const auto& [name, n] : allocationsPerStep) std::printf("%s: %.2f heap allocations per step\n", name.c_str(), n);
    benchmark::Shutdown();
    return 0;
}

// Cost of the airframe's aerodynamics, in ns:
//   - one ApplyForcesSpecificQuad of a wing section (flow, angle, coefficients with
//     control and induced drag, lift and drag, the push);
//   - one whole aerodynamic step of a 40-section aircraft (every section's step and
//     its structural check, the air data dropped and read again as in a real step),
//     printed with the number of quads it applies.
// Both against a baseline run in the same process: the bare physics calls one quad
// cannot avoid (the body's velocity at a point and one force at a position).

#include "flight/AirframeHost.h"
#include "flight/FlightComponents.h"
#include "flight/Stabilizer.h"
#include "flight/VyrAirframe.h"
#include "flight/Wing.h"

#include "core/CoreComponents.h"
#include "core/GameState.h"
#include "core/ObjectData.h"
#include "core/VyrComplex.h"
#include "engine/assets/ErrorReport.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Debug.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "flight/AirfoilLibrary.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Vector3;

/// The smallest aircraft an airframe recognises as one.
class BenchAircraft : public vyr::VyrComplex, public vyr::AirframeHost {
public:
    Vector3 controlInput{0.3f, -0.2f, 0.4f};
    float wingSpan = 1.0f;
    Vector3 ControlInput() const override { return controlInput; }
    float FlapsState() const override { return 0.4f; }
    float WingSpan() const override { return wingSpan; }
    void WidenWingSpan(float span) override { wingSpan = std::max(wingSpan, span); }
    float MaxG() const override { return 8.0f; }
    float MaxSpeed() const override { return 200.0f; }
    float LoadFactor() const override { return 1.0f; }
};

nlohmann::json Part(const std::string& name, const std::string& type, const Vector3& position, const Vector3& scale,
                    nlohmann::json children = nlohmann::json::array(), nlohmann::json extra = nlohmann::json::object())
{
    nlohmann::json component = {{"type", type}, {"emptyMass", 20}, {"material", {{"hpPerSq", 5}}}};
    component.update(extra);
    children.insert(children.begin(), nlohmann::json{{"name", name + " Shape"},
                                                     {"position", {position.x, position.y, position.z}},
                                                     {"scale", {scale.x, scale.y, scale.z}}});
    return {{"name", name}, {"components", {component}}, {"children", children}};
}

/// 40 sections: per wing a chain of 8 sections (every other one split) carrying 2 ailerons,
/// 2 flaps and 2 slats; a two-piece tailplane with elevators; a fin with rudder; a fuselage
/// core and 5 fuselage sections.
nlohmann::json FortySections()
{
    nlohmann::json root = {{"name", "Aircraft"}, {"components", {{{"type", "BenchAircraft"}}, {{"type", "FuselageCore"},
                                                                                            {"emptyMass", 500},
                                                                                            {"material", {{"hpPerSq", 5}}},
                                                                                            {"bounds", {{"center", {0, 0, 0}}, {"size", {1.2, 1.5, 3}}}}}}},
                           {"children", nlohmann::json::array()}};
    for (float side : {1.0f, -1.0f}) {
        const std::string s = side > 0 ? "R" : "L";
        nlohmann::json chain;
        for (int i = 7; i >= 0; --i) {
            const std::string name = "Wing " + s + std::to_string(i);
            nlohmann::json children = nlohmann::json::array();
            if (i == 6 || i == 7) children.push_back(Part("Aileron " + s + std::to_string(i), "ControlSurface",
                                                          {side * 0.5f, 0, -0.9f}, {1, 1, 0.4f}));
            if (i == 1 || i == 2) children.push_back(Part("Flap " + s + std::to_string(i), "Flap", {side * 0.5f, 0, -0.9f},
                                                          {1, 1, 0.4f}));
            if (i == 4 || i == 5) children.push_back(Part("Slat " + s + std::to_string(i), "Slat", {side * 0.5f, 0, 0.4f},
                                                          {1, 1, 0.2f}));
            if (!chain.is_null()) children.push_back(chain);
            nlohmann::json extra = {{"split", i % 2 == 1}};
            if (i == 0) extra["foil"] = "airfoils/naca23015";
            chain = Part(name, "Wing", {side * 0.5f, 0, 0}, {1, 1, 1.8f}, children, extra);
            if (i > 0) chain["position"] = {side * 1.0f, 0, 0}; // each section starts where its parent ends
        }
        chain["position"] = {side * 0.6f, 0, 0};
        root["children"].push_back(chain);
    }
    for (float side : {1.0f, -1.0f}) {
        const std::string s = side > 0 ? "R" : "L";
        nlohmann::json tail = Part("Tailplane " + s, "Stabilizer", {side * 1.0f, 0, 0}, {2, 1, 1},
                                   {Part("Elevator " + s, "ControlSurface", {side * 1.0f, 0, -0.6f}, {2, 1, 0.3f})},
                                   {{"foil", "airfoils/naca0012"}});
        tail["position"] = {0, 0, -6};
        root["children"].push_back(tail);
    }
    nlohmann::json fin = Part("Fin", "Stabilizer", {0, 0.8f, 0}, {1.6f, 1, 1.2f},
                              {Part("Rudder", "ControlSurface", {0, 0.8f, -0.7f}, {1.6f, 1, 0.3f})},
                              {{"foil", "airfoils/naca0012"}});
    fin["children"][0]["rotation"] = {0, 0, 90};
    fin["children"][1]["children"][0]["rotation"] = {0, 0, 90};
    fin["position"] = {0, 0.5f, -6};
    root["children"].push_back(fin);
    for (int i = 0; i < 5; ++i)
        root["children"].push_back({{"name", "Fuselage " + std::to_string(i)},
                                    {"position", {0, 0, 1.5f - 1.5f * float(i)}},
                                    {"components", {{{"type", "Fuselage"}, {"emptyMass", 50},
                                                     {"material", {{"hpPerSq", 5}}},
                                                     {"bounds", {{"center", {0, 0, 0}}, {"size", {1, 1.2, 1.5}}}}}}}});
    return root;
}

/// A scene with the 40-section aircraft in flight at 1,500 m.
struct Flight {
    Flight()
    {
        vyr::RegisterCoreComponents();
        vyr::RegisterFlightComponents();
        engine::RegisterPhysicsComponents();
        engine::ComponentRegistry::Instance().Register<BenchAircraft>("BenchAircraft");
        vyr::GameState::Reset();
        vyr::AirfoilLibrary::SetContentRoot(VYR_CONTENT_DIR);
        engine::ErrorReport report;
        const engine::Template t = engine::Template::Load(FortySections(), "bench", report);
        if (!report.Empty()) std::fprintf(stderr, "%s\n", report.ToString().c_str());
        aircraft = t.Instantiate(scene, {0.0f, 1500.0f, 0.0f}, engine::kIdentityRotation)->GetComponent<BenchAircraft>();
        aircraft->Initialize();
        aircraft->rb->SetMass(4000.0f);
        aircraft->rb->SetInertiaTensor({2e4f, 3e4f, 2e4f});
        for (int i = 0; i < 10; ++i) {
            // A little turn and pitch, so the point velocities differ over the span.
            aircraft->rb->SetVelocity(Vector3{3.0f, -4.0f, 120.0f});
            aircraft->rb->SetAngularVelocity(Vector3{0.05f, 0.1f, 0.3f});
            scene.FixedStep();
        }
        for (vyr::VyrAirframe* a : aircraft->airframes) {
            sections.push_back(a);
            if (auto* w = dynamic_cast<vyr::Wing*>(a)) quads += w->splitAero ? 2 : 1;
            else if (dynamic_cast<vyr::Stabilizer*>(a)) quads += 1;
        }
        wing = dynamic_cast<vyr::Wing*>(scene.Find("Wing R7")->GetComponent<vyr::Wing>());
    }

    engine::Scene scene;
    engine::PhysicsWorld world{scene};
    BenchAircraft* aircraft = nullptr;
    vyr::Wing* wing = nullptr;
    std::vector<vyr::VyrAirframe*> sections;
    int quads = 0;
};

Flight& SharedFlight()
{
    static Flight flight;
    return flight;
}

void BM_BaselinePushAtPoint(benchmark::State& state)
{
    Flight& f = SharedFlight();
    engine::Rigidbody& rb = *f.aircraft->rb;
    const Vector3 p = f.wing->aero->quad.CenterAero(true);
    for (auto _ : state) {
        const Vector3 v = rb.GetPointVelocity(p);
        rb.AddForceAtPosition(v * -0.001f, p);
        benchmark::ClobberMemory();
    }
    state.counters["ns"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BaselinePushAtPoint);

void BM_ApplyForcesSpecificQuad(benchmark::State& state)
{
    Flight& f = SharedFlight();
    vyr::Aero& element = *f.wing->aero;
    for (auto _ : state) benchmark::DoNotOptimize(element.ApplyForcesSpecificQuad(element.quad));
    state.counters["ns"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ApplyForcesSpecificQuad);

void BM_AirframeStep40Sections(benchmark::State& state)
{
    Flight& f = SharedFlight();
    vyr::ObjectData& data = *f.aircraft->data;
    for (auto _ : state) {
        data.FixedUpdate(); // a new step: every air-data value is read fresh
        for (vyr::VyrAirframe* a : f.sections) a->ForcesStress();
        for (vyr::VyrAirframe* a : f.sections) a->FixedUpdate();
    }
    state.counters["ns"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["sections"] = double(f.sections.size());
    state.counters["quads"] = f.quads;
}
BENCHMARK(BM_AirframeStep40Sections);

/// Prints the usual table and keeps each run's ns per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto it = run.counters.find("ns");
            if (it != run.counters.end()) ns[run.benchmark_name()] = it->second.value * 1e9;
        }
    }
    std::map<std::string, double> ns;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    engine::Debug::SetSink([](const engine::Debug::Message& m) {
        if (m.level == engine::Debug::Level::Error) std::fprintf(stderr, "%s: %s\n", m.context.c_str(), m.text.c_str());
    });
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto base = reporter.ns.find("BM_BaselinePushAtPoint");
    const auto quad = reporter.ns.find("BM_ApplyForcesSpecificQuad");
    const auto step = reporter.ns.find("BM_AirframeStep40Sections");
    if (base != reporter.ns.end() && base->second > 0.0) {
        const double b = base->second;
        if (quad != reporter.ns.end())
            std::printf("ApplyForcesSpecificQuad: %.1f ns, %.2f x the bare push baseline (%.1f ns)\n", quad->second,
                        quad->second / b, b);
        if (step != reporter.ns.end()) {
            const Flight& f = SharedFlight();
            std::printf("airframe aerodynamic step: %.0f ns for %zu sections and %d quads (%.1f ns per quad), "
                        "%.2f x the baseline per quad\n",
                        step->second, f.sections.size(), f.quads, step->second / f.quads,
                        step->second / f.quads / b);
        }
    }
    benchmark::Shutdown();
    return 0;
}

// Frames per second at 1280 × 720: the game's own flying scene (app/PlayScene, built
// as `vyr play` builds it: the channel map's ground and sea, the sky, the aircraft
// in their types' looks, each drawn at its level of detail) with a mission of sixteen
// P-51Ds in four flights over Northcliffe, seen from behind and above, printed with
// the triangle count and the draw calls per aircraft: the full world (clouds, trees,
// grass) beside the bare scene, the looks beside the old one-mesh placeholder, at the
// low and the default quality, from far and near, against two baselines drawn in the
// same process: an empty frame (clear and the post-process pass) and a reference of
// 200 000 lit triangles.
//
// The content is the source tree's (VYR_CONTENT names another content folder). Runs
// offscreen when there is no display (SDL_VIDEODRIVER=offscreen). Each frame steps
// the scene and ends with glFinish, so the time is the rasterizer's, not just the
// submission's.
#include "aircraft/AircraftsList.h"
#include "aircraft/Squadron.h"
#include "aircraft/VyrAircraft.h"
#include "app/GameSetup.h"
#include "app/PlayScene.h"
#include "core/Features.h"
#include "game/DefaultMission.h"
#include "game/Game.h"
#include "player/PlayerManager.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/store/SettingsStore.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <glm/geometric.hpp>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct Context {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    std::string error;
};

Context& Gl()
{
    static Context c = [] {
        Context ctx;
        engine::Window::Settings s;
        s.width = kWidth;
        s.height = kHeight;
        s.hidden = true;
        ctx.window = engine::Window::Create(s, ctx.error);
        if (ctx.window) ctx.renderer = std::make_unique<engine::Renderer>(*ctx.window);
        return ctx;
    }();
    return c;
}

bool Ready(benchmark::State& state)
{
    Context& c = Gl();
    if (!c.window || !c.renderer->Ready()) {
        state.SkipWithError(("no GL context: " + (c.window ? c.renderer->Error() : c.error)).c_str());
        return false;
    }
    return true;
}

void Frames(benchmark::State& state, engine::Scene& scene, engine::Camera* camera = nullptr)
{
    engine::Renderer& r = *Gl().renderer;
    r.Render(scene, camera); // uploads outside the timing
    glFinish();
    for (auto _ : state) {
        scene.Frame(1.0f / 60.0f);
        r.Render(scene, camera);
        glFinish();
    }
    const auto& stats = r.LastFrameStats();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["ms_per_frame"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["triangles"] = double(stats.triangles);
    state.counters["draw_calls"] = double(stats.drawCalls);
}

void BM_EmptyFrame(benchmark::State& state)
{
    if (!Ready(state)) return;
    engine::Scene scene;
    engine::SceneObject* cam = scene.CreateObject("Camera");
    cam->AddComponent<engine::Camera>();
    Frames(state, scene);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 316 × 316 grid of lit triangles filling the view: the machine's reference load.
void BM_Reference200kTriangles(benchmark::State& state)
{
    if (!Ready(state)) return;
    engine::Scene scene;
    engine::SceneObject* sun = scene.CreateObject("Sun");
    sun->GetTransform().SetRotation(engine::LookRotation({0.3f, -0.8f, 0.5f}));
    sun->AddComponent<engine::DirectionalLight>();
    auto* r = scene.CreateObject("Grid")->AddComponent<engine::MeshRenderer>();
    r->mesh = std::make_shared<engine::Mesh>(engine::MeshBuilder::SeaPlane(200.0f, 316, engine::Vector4(0.4f, 0.6f, 0.3f, 1)));
    r->SetSharedMaterial(engine::Material::Create("Lit", engine::Material::Shader::FullLit));
    engine::SceneObject* cam = scene.CreateObject("Camera");
    cam->GetTransform().SetPositionAndRotation({0, 90, 0}, engine::LookRotation(engine::kDown, engine::kForward));
    cam->AddComponent<engine::Camera>();
    Frames(state, scene);
}
BENCHMARK(BM_Reference200kTriangles)->Unit(benchmark::kMillisecond)->UseRealTime();

std::filesystem::path ContentDir()
{
    const char* content = std::getenv("VYR_CONTENT");
    return content ? std::filesystem::path(content) : std::filesystem::path(VYR_CONTENT_DIR);
}

/// Four flights of four P-51Ds in the air abreast, 600 m over Northcliffe along its runway.
bool StoreSixteenAircraft(engine::SettingsStore& store, const std::filesystem::path& content)
{
    engine::AssetDatabase assets(content);
    engine::ErrorReport report;
    const vyr::AircraftsList list = vyr::AircraftsList::Load(assets, "aircraft/list", report);
    const vyr::AircraftCard* mustang = nullptr;
    for (const auto& card : list.list)
        if (card && card->aircraft == "aircraft/p51d") mustang = &*card;
    if (!mustang) return false;
    using vyr::DefaultMission;
    const float h = DefaultMission::kRunwayHeading * engine::Deg2Rad;
    const engine::Vector3 along(std::sin(h), 0.0f, std::cos(h)), right(std::cos(h), 0.0f, -std::sin(h));
    for (int i = 0; i < 4; ++i) {
        vyr::Game::Squadron flight(*mustang, vyr::Game::Team::Ally, 4, 0.5f, i == 0);
        flight.startPosition = engine::Vector3(DefaultMission::kAirfieldX, 600.0f, DefaultMission::kAirfieldZ) +
                               right * (50.0f * float(i) - 75.0f) - along * (25.0f * float(i % 2));
        flight.startHeading = engine::Repeat(-DefaultMission::kRunwayHeading, 360.0f);
        flight.SaveSquadron(i, store);
    }
    store.SetInt("SquadronsAmount", 4);
    return true;
}

/// Keeps the benchmark's camera behind and above the middle of every aircraft in the scene.
class BehindTheFormation : public engine::Component {
public:
    static constexpr int kExecutionOrder = 2000; // after the aircraft and the player camera moved
    std::vector<engine::Ref<vyr::VyrAircraft>> aircraft;
    float distance = 180.0f; ///< m behind the formation's middle
    void LateUpdate() override
    {
        engine::Vector3 centre(0.0f), forward(0.0f);
        int n = 0;
        for (const auto& ref : aircraft)
            if (const vyr::VyrAircraft* a = ref.Get()) {
                centre += a->GetTransform().Position();
                forward += a->GetTransform().Forward();
                ++n;
            }
        if (n == 0) return;
        centre /= float(n);
        forward.y = 0.0f;
        forward = glm::length(forward) > 1e-3f ? glm::normalize(forward) : engine::kForward;
        const engine::Vector3 eye = centre - forward * distance + engine::kUp * (distance * 0.2f);
        GetTransform().SetPositionAndRotation(eye, engine::LookRotation(centre - eye));
    }
};

void BM_SixteenAircraftOverTerrain(benchmark::State& state)
{
    if (!Ready(state)) return;
    engine::QualitySettings::SetQualityLevel(int(state.range(0)));
    const std::filesystem::path content = ContentDir();
    vyr::app::RegisterAllComponents();
    vyr::app::SetContentRoot(content);
    engine::SettingsStore store{std::filesystem::path()}; // this run's mission only
    if (!StoreSixteenAircraft(store, content)) {
        state.SkipWithError("no P-51D in the aircraft list");
        return;
    }
    engine::SettingsStore* previousStore = vyr::Features::Store();
    vyr::Features::SetStore(&store);
    vyr::Game::Reset();
    vyr::PlayerManager::Reset();
    {
        engine::Scene scene("Flying");
        engine::PhysicsWorld physics(scene);
        vyr::app::PlaySceneOptions options;
        options.contentDir = content;
        options.worldDressing = state.range(1) != 0;
        options.placeholderLook = state.range(2) == 0;
        const vyr::app::PlayScene play = vyr::app::BuildPlayScene(scene, options);
        engine::SceneObject* cam = scene.CreateObject("Benchmark Camera");
        auto* camera = cam->AddComponent<engine::Camera>();
        camera->fieldOfView = 55.0f;
        camera->nearClipPlane = 1.0f;
        camera->farClipPlane = 45000.0f;
        auto* follow = cam->AddComponent<BehindTheFormation>();
        follow->distance = float(state.range(3));
        for (const auto& squadron : vyr::Game::squadrons)
            if (squadron)
                for (const auto& a : squadron->aircrafts) follow->aircraft.push_back(a);
        scene.Frame(1.0f / 60.0f); // the mission's first frame: aircraft placed, camera behind them
        Frames(state, scene, camera);
        // Per aircraft in view: the renderers it drew (its draw calls) and their triangles.
        int inView = 0, total = 0, calls = 0;
        size_t aircraftTriangles = 0;
        for (const auto& ref : follow->aircraft)
            if (const vyr::VyrAircraft* a = ref.Get()) {
                ++total;
                int drawn = 0;
                for (const auto* r : a->Object().GetComponentsInChildren<engine::MeshRenderer>())
                    if (r->IsVisible() && r->mesh && !r->materials.empty()) {
                        ++drawn;
                        aircraftTriangles += r->mesh->TriangleCount();
                    }
                inView += drawn > 0 ? 1 : 0;
                calls += drawn;
            }
        state.counters["draw_calls_per_aircraft"] = inView > 0 ? double(calls) / double(inView) : 0.0;
        aircraftTriangles = inView > 0 ? aircraftTriangles / size_t(inView) : 0;
        state.counters["aircraft"] = total;
        state.counters["aircraft_in_view"] = inView;
        state.counters["aircraft_triangles"] = double(aircraftTriangles);
        state.SetLabel(play.mapName + ", quality " + engine::QualitySettings::LevelName(int(state.range(0))) +
                       (state.range(1) ? ", full world" : ", bare scene") +
                       (state.range(2) == 0 ? ", placeholder aircraft" : ", aircraft looks") + ", " +
                       std::to_string(state.range(3)) + " m behind");
        scene.DestroyImmediate(play.player);
    }
    vyr::PlayerManager::Reset();
    vyr::Game::Reset();
    vyr::Features::SetStore(previousStore);
    engine::QualitySettings::SetQualityLevel(engine::QualitySettings::kDefaultLevel);
}
// Arguments: quality (low, default); 0 the bare scene (sky, ground, sea), 1 the full world
// (clouds, trees, grass); 0 the placeholder aircraft, 1 their looks; the camera's distance
// behind them: 180 m (the far levels) or 60 m (the near ones: each aircraft then fills a
// fifth of the picture's height).
BENCHMARK(BM_SixteenAircraftOverTerrain)
    ->Args({0, 0, 0, 180})
    ->Args({0, 1, 0, 180})
    ->Args({0, 1, 1, 180})
    ->Args({2, 0, 0, 180})
    ->Args({2, 1, 0, 180})
    ->Args({2, 1, 1, 180})
    ->Args({2, 1, 0, 60})
    ->Args({2, 1, 1, 60})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

/// Prints the usual table, then each run's frame rate against the baselines.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Result {
        double ms = 0.0;
        double triangles = 0.0;
        double callsPerAircraft = -1.0;
    };
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto ms = run.counters.find("ms_per_frame");
            const auto tris = run.counters.find("triangles");
            const auto calls = run.counters.find("draw_calls_per_aircraft");
            if (ms != run.counters.end())
                results[run.benchmark_name()] = {ms->second.value * 1e3, tris != run.counters.end() ? tris->second.value : 0.0,
                                                 calls != run.counters.end() ? calls->second.value : -1.0};
        }
    }
    std::map<std::string, Result> results;
};

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto empty = reporter.results.find("BM_EmptyFrame/real_time");
    const auto reference = reporter.results.find("BM_Reference200kTriangles/real_time");
    for (const auto& [name, r] : reporter.results) {
        if (!(r.ms > 0.0)) continue;
        std::printf("%s: %.1f fps, %.0f triangles", name.c_str(), 1000.0 / r.ms, r.triangles);
        if (r.callsPerAircraft >= 0.0) std::printf(", %.1f draw calls per aircraft", r.callsPerAircraft);
        if (empty != reporter.results.end() && empty->second.ms > 0.0 && name != empty->first)
            std::printf(", %.2f x the empty frame", r.ms / empty->second.ms);
        if (reference != reporter.results.end() && reference->second.ms > 0.0 && name != reference->first)
            std::printf(", %.2f x the 200k-triangle reference", r.ms / reference->second.ms);
        std::printf("%s\n", name.find("Sixteen") != std::string::npos ? (r.ms <= 1000.0 / 30.0 ? " (30 fps target met)"
                                                                                               : " (below the 30 fps target)")
                                                                     : "");
    }
    benchmark::Shutdown();
    return 0;
}

// Cost of the world-pose update of a moving hierarchy, the pattern of every physics
// step: each body's root is set, then every node below it is read in world space.
// 64 roots of 100 nodes (three levels), against a baseline that does the same walk
// with general 4×4 products (translate · rotate · scale, then parent · local) on a
// plain array, as the transforms once did.
#include "engine/math/Rotation.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace {

constexpr int kRoots = 64;
constexpr int kSections = 10;
constexpr int kPartsPerSection = 9;
constexpr int kNodesPerRoot = 1 + kSections * (1 + kPartsPerSection);

engine::Vector3 Offset(int i) { return engine::Vector3(0.1f * float(i % 7), 0.05f * float(i % 3), -0.2f * float(i % 5)); }
engine::Quaternion Turn(int i) { return engine::Euler(float(i % 11), float(i % 13) * 2.0f, float(i % 5) * 3.0f); }

void BM_TransformWorldUpdate(benchmark::State& state)
{
    engine::Scene scene;
    std::vector<engine::Transform*> roots, nodes;
    for (int r = 0; r < kRoots; ++r) {
        engine::Transform& root = scene.CreateObject("Aircraft")->GetTransform();
        roots.push_back(&root);
        nodes.push_back(&root);
        for (int s = 0; s < kSections; ++s) {
            engine::Transform& section = scene.CreateObject("Section", &root)->GetTransform();
            section.SetLocalPosition(Offset(s));
            section.SetLocalRotation(Turn(s));
            nodes.push_back(&section);
            for (int p = 0; p < kPartsPerSection; ++p) {
                engine::Transform& part = scene.CreateObject("Part", &section)->GetTransform();
                part.SetLocalPosition(Offset(p + s));
                part.SetLocalRotation(Turn(p));
                nodes.push_back(&part);
            }
        }
    }
    float x = 0.0f;
    for (auto _ : state) {
        x += 0.01f;
        for (engine::Transform* root : roots) root->SetPositionAndRotation(engine::Vector3(x, 1000.0f, 0.0f), Turn(int(x)));
        engine::Vector3 sum(0.0f);
        for (const engine::Transform* n : nodes) sum += n->Position();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRoots * kNodesPerRoot);
}
BENCHMARK(BM_TransformWorldUpdate)->Unit(benchmark::kMicrosecond);

// Baseline: the same hierarchy as parent indices and local poses, world matrices from
// general 4×4 products.
struct PlainNode {
    int parent = -1;
    engine::Vector3 position{0.0f};
    engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vector3 scale{1.0f};
    engine::Matrix4 world{1.0f};
};

void BM_BaselineGeneralMatrices(benchmark::State& state)
{
    std::vector<PlainNode> nodes;
    for (int r = 0; r < kRoots; ++r) {
        const int root = int(nodes.size());
        nodes.push_back({});
        for (int s = 0; s < kSections; ++s) {
            const int section = int(nodes.size());
            nodes.push_back({root, Offset(s), Turn(s)});
            for (int p = 0; p < kPartsPerSection; ++p) nodes.push_back({section, Offset(p + s), Turn(p)});
        }
    }
    float x = 0.0f;
    for (auto _ : state) {
        x += 0.01f;
        engine::Vector3 sum(0.0f);
        for (PlainNode& n : nodes) {
            if (n.parent < 0) {
                n.position = engine::Vector3(x, 1000.0f, 0.0f);
                n.rotation = Turn(int(x));
            }
            const engine::Matrix4 local = glm::translate(engine::Matrix4(1.0f), n.position) * glm::mat4_cast(n.rotation) *
                                          glm::scale(engine::Matrix4(1.0f), n.scale);
            n.world = n.parent < 0 ? local : nodes[size_t(n.parent)].world * local;
            sum += engine::Vector3(n.world[3]);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRoots * kNodesPerRoot);
}
BENCHMARK(BM_BaselineGeneralMatrices)->Unit(benchmark::kMicrosecond);

} // namespace

// Skinned meshes: vertices follow the bones they are weighted to (on the CPU and in the
// shader, which must agree), the bounds follow the pose, and a broken skin is refused.
#include "RenderFixture.h"

#include "engine/render/SkinnedMeshRenderer.h"

#include "support/MathExpect.h"

#include <glm/gtc/matrix_transform.hpp>

namespace rendertest {
namespace {

using engine::BoneWeights;
using engine::Matrix4;
using engine::SkinnedMeshRenderer;
using engine::Transform;
using engine::test::ExpectNear;

// A bar from y = 0 to y = 2 in four rows: the bottom row on bone 0, the top row on bone 1,
// the rows between shared, a square of 0.5 m across. Bone 1 sits at y = 1 (an elbow).
struct Bar {
    engine::Scene& scene;
    engine::SceneObject* root;
    Transform* lower;
    Transform* upper;
    SkinnedMeshRenderer* renderer;

    explicit Bar(engine::Scene& s, const Vector3& at = Vector3(0.0f)) : scene(s)
    {
        root = scene.CreateObject("Bar");
        root->GetTransform().SetPositionAndRotation(at, engine::Euler(0.0f, 30.0f, 0.0f));
        lower = &scene.CreateObject("Lower", &root->GetTransform())->GetTransform();
        upper = &scene.CreateObject("Upper", lower)->GetTransform();
        upper->SetLocalPosition({0.0f, 1.0f, 0.0f});
        renderer = root->AddComponent<SkinnedMeshRenderer>();
        renderer->bones = {lower, upper};

        std::vector<Vector3> v;
        std::vector<BoneWeights> w;
        std::vector<uint32_t> idx;
        const float rows[] = {0.0f, 0.8f, 1.2f, 2.0f};
        const float upperShare[] = {0.0f, 0.25f, 0.75f, 1.0f};
        for (int r = 0; r < 4; ++r)
            for (const auto& c : {Vector3(-0.25f, 0, -0.25f), Vector3(0.25f, 0, -0.25f), Vector3(0.25f, 0, 0.25f),
                                  Vector3(-0.25f, 0, 0.25f)}) {
                v.push_back(c + Vector3(0.0f, rows[r], 0.0f));
                BoneWeights bw;
                bw.bone[0] = 0;
                bw.bone[1] = 1;
                bw.weight[0] = 1.0f - upperShare[r];
                bw.weight[1] = upperShare[r];
                w.push_back(bw);
            }
        // Four sides of each of the three segments, facing out.
        for (uint32_t r = 0; r < 3; ++r)
            for (uint32_t k = 0; k < 4; ++k) {
                const uint32_t a = r * 4 + k, b = r * 4 + (k + 1) % 4, c = a + 4, d = b + 4;
                for (uint32_t i : {a, c, d, a, d, b}) idx.push_back(i);
            }
        Mesh mesh("Bar");
        mesh.Set(std::move(v), {}, {}, {}, std::move(idx));
        mesh.RecalculateNormals();
        mesh.SetSkin(std::move(w), renderer->BindPosesFromBones());
        renderer->mesh = std::make_shared<Mesh>(std::move(mesh));
        renderer->SetSharedMaterial(Material::Create("Paint", Material::Shader::Unlit, {1, 1, 1, 1}));
    }

    std::vector<Vector3> Skinned()
    {
        Mesh baked;
        renderer->BakeMesh(baked);
        return baked.Vertices();
    }
    Vector3 World(const Vector3& p) const { return root->GetTransform().TransformPoint(p); }
};

TEST(SkinnedMesh, VerticesFollowTheirBones)
{
    engine::Scene scene;
    Bar bar(scene, {5.0f, 100.0f, -3.0f});
    const std::vector<Vector3> rest = bar.renderer->mesh->Vertices();
    // The bind pose gives the mesh as modelled.
    const std::vector<Vector3> bound = bar.Skinned();
    for (size_t i = 0; i < rest.size(); ++i) ExpectNear(bound[i], rest[i], 1e-5f);

    // Bend the elbow 90 degrees and move the whole arm.
    bar.lower->SetLocalPosition({0.3f, 0.0f, 0.0f});
    bar.upper->SetLocalRotation(engine::AngleAxis(90.0f, engine::kRight));
    const std::vector<Vector3> posed = bar.Skinned();
    const Matrix4 toBar = bar.root->GetTransform().WorldToLocalMatrix();
    for (size_t i = 0; i < rest.size(); ++i) {
        SCOPED_TRACE(i);
        const Vector3 onLower = bar.lower->LocalPosition() + rest[i];
        const Vector3 onUpper =
            Vector3(toBar * Vector4(bar.upper->TransformPoint(rest[i] - Vector3(0.0f, 1.0f, 0.0f)), 1.0f));
        const float share = bar.renderer->mesh->BoneWeightList()[i].weight[1];
        // The blend of where each bone alone would take the vertex.
        ExpectNear(posed[i], onLower * (1.0f - share) + onUpper * share, 1e-4f);
    }
    // The top corner (-0.25, 2, -0.25) is carried forward by the bent elbow at (0.3, 1, 0).
    ExpectNear(posed[12], Vector3(0.05f, 1.25f, 1.0f), 1e-4f);
}

TEST(SkinnedMesh, BoundsFollowThePose)
{
    engine::Scene scene;
    Bar bar(scene);
    bar.upper->SetLocalRotation(engine::AngleAxis(-120.0f, engine::kRight));
    bar.lower->SetLocalPosition({4.0f, -2.0f, 1.0f});
    const std::vector<Vector3> posed = bar.Skinned();
    engine::Bounds world = bar.renderer->WorldBounds();
    world.extents += Vector3(1e-4f); // corners are vertices: allow their rounding
    for (const Vector3& p : posed) EXPECT_TRUE(world.Contains(bar.World(p))) << engine::test::Str(p);
    EXPECT_FALSE(world.Contains(bar.World({0.0f, 1.0f, 0.0f}))) << "the rest pose's place is left";
}

TEST(SkinnedMesh, ABrokenSkinIsRefusedWithItsReason)
{
    Mesh good("Skin");
    good.Set({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {}, {}, {0, 1, 2});
    BoneWeights one;
    one.weight[0] = 1.0f;
    struct Case {
        const char* what;
        std::vector<BoneWeights> weights;
        size_t bindPoses;
        const char* reason;
    };
    BoneWeights beyond = one, none, negative = one;
    beyond.bone[1] = 2;
    beyond.weight[1] = 0.5f;
    none.weight[0] = 0.0f;
    negative.weight[2] = -0.1f;
    const Case cases[] = {
        {"a weight set short", {one, one}, 1, "do not match"},
        {"a bone beyond the bind poses", {one, beyond, one}, 2, "beyond 2 bind poses"},
        {"a vertex with no weight", {one, none, one}, 1, "no bone weight"},
        {"a negative weight", {one, negative, one}, 1, "non-negative"},
        {"too many bones for the shader", {one, one, one}, size_t(engine::kMaxSkinBones) + 1, "more than"},
    };
    // A renderer given such a mesh reads nothing past its bones or weights either.
    engine::Scene scene;
    engine::SceneObject* holder = scene.CreateObject("Broken");
    auto* renderer = holder->AddComponent<SkinnedMeshRenderer>();
    renderer->bones.assign(2, &holder->GetTransform());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh m = good;
        m.SetSkin(c.weights, std::vector<Matrix4>(c.bindPoses, Matrix4(1.0f)));
        std::string error;
        EXPECT_FALSE(m.Validate(error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        renderer->mesh = std::make_shared<Mesh>(m);
        Mesh baked;
        renderer->BakeMesh(baked);
        EXPECT_EQ(baked.VertexCount(), 3u);
    }
    Mesh m = good;
    m.SetSkin({one, one, one}, {Matrix4(1.0f)});
    std::string error;
    EXPECT_TRUE(m.Validate(error)) << error;
    // Combining gives a rigid mesh, which stays drawable.
    const engine::CombineInstance ci{&m};
    Mesh combined;
    combined.CombineMeshes({&ci, 1});
    EXPECT_FALSE(combined.HasSkin());
    EXPECT_TRUE(combined.Validate(error)) << error;
}

TEST_F(RenderFixture, TheShaderDrawsASkinnedMeshWhereItsBonesAre)
{
    camera->backgroundColor = {0, 0, 0, 1};
    // The bar's object stands far out of view: only its bones bring it in, so the bounds
    // must follow them or it would be culled.
    Bar bar(scene, {40.0f, 0.0f, 10.0f});
    bar.root->GetTransform().SetRotation(engine::kIdentityRotation);
    bar.lower->SetPosition({2.5f, -1.0f, 10.0f});
    bar.upper->SetLocalRotation(engine::AngleAxis(90.0f, engine::kForward)); // the top half points left
    const Bitmap picture = Frame();
    // Where the CPU skinning puts the vertices, the picture is painted, and nowhere near the object.
    auto painted = [&](const Vector3& world) {
        const Vector3 screen = camera->WorldToViewportPoint(world);
        const int x = int(screen.x * float(picture.Width())), y = int((1.0f - screen.y) * float(picture.Height()));
        return picture.At(x, y).r > 200;
    };
    EXPECT_TRUE(painted({2.5f, -0.6f, 10.0f})) << "the lower half, on its bone";
    EXPECT_TRUE(painted({1.7f, 0.0f, 10.0f})) << "the upper half, turned left by its bone";
    EXPECT_FALSE(painted({2.5f, 0.7f, 10.0f})) << "not where the unbent top would be";
    EXPECT_FALSE(painted({0.0f, 2.0f, 10.0f}));
    EXPECT_TRUE(bar.renderer->IsVisible());
}

} // namespace
} // namespace rendertest

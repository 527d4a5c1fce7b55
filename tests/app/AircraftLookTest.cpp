// The shipped types in their looks: meshes on every part node that match the flying
// geometry, the level-of-detail manager's levels and broken mode, the moving parts,
// the paint; and pictures of each type (kept as test output in
// <build>/test-output/looks, not checked: they are for a person to look at).
#include "aircraft/AircraftAnimator.h"
#include "aircraft/AircraftCockpit.h"
#include "aircraft/AircraftEffects.h"
#include "aircraft/AircraftLook.h"
#include "aircraft/AircraftShape.h"
#include "aircraft/VyrAircraft.h"
#include "app/AirStart.h"
#include "camera/PlayerCamera.h"
#include "camera/SubCam.h"
#include "app/GameSetup.h"
#include "core/ObjectData.h"
#include "crew/CrewBody.h"
#include "crew/CrewMember.h"
#include "crew/CrewSeat.h"
#include "core/ObjectLOD.h"
#include "core/ObjectMaterials.h"
#include "core/VyrComplexMerger.h"
#include "flight/ControlSurface.h"
#include "flight/PistonEngine.h"
#include "flight/Propeller.h"
#include "flight/ShapedAirframe.h"
#include "flight/Wheel.h"
#include "flight/Wing.h"
#include "game/Game.h"
#include "weapons/BulletHole.h"
#include "support/TestFolder.h"
#include "weapons/ShootingFixture.h"

#include "engine/anim/HumanoidAnimator.h"
#include "engine/assets/ErrorReport.h"
#include "engine/math/Rotation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <glm/geometric.hpp>

namespace vyrtest {
namespace {

using engine::Vector3;

const char* const kTypes[] = {"p51d", "spitfire1", "bf109e4", "he111h3", "ju87b2", "defiant1"};

class AircraftLooks : public ShootingFixture {
protected:
    AircraftLooks()
    {
        vyr::AircraftLook::enabled = true;
        vyr::AircraftLook::ClearCache();
    }
    ~AircraftLooks() override
    {
        vyr::AircraftLook::enabled = false;
        vyr::AircraftLook::ClearCache();
    }

    vyr::VyrAircraft* Spawn(const std::string& id, const Vector3& position, float speed, bool ally = true)
    {
        return ShootingFixture::Spawn(id, ally, position, speed);
    }

    static const engine::MeshRenderer* LookOn(const engine::Transform& node)
    {
        for (const engine::Transform* c : node.Children())
            if (c->Object().Name().ends_with(" Look"))
                if (const auto* r = c->Object().GetComponent<engine::MeshRenderer>()) return r;
        return nullptr;
    }

    /// Root-frame bounds of every look mesh of the aircraft (as drawn now).
    static std::pair<Vector3, Vector3> LookBounds(const vyr::VyrAircraft& a, bool withPropeller)
    {
        Vector3 lo(1e9f), hi(-1e9f);
        for (const auto* r : a.Object().GetComponentsInChildren<engine::MeshRenderer>(true)) {
            const std::string& n = r->Object().Name();
            if (!r->mesh || !(n.ends_with(" Look") || n.ends_with(" Glass") || (withPropeller && n.ends_with(" Blades"))))
                continue;
            for (const Vector3& v : r->mesh->Vertices()) {
                const Vector3 p = a.GetTransform().InverseTransformPoint(r->GetTransform().TransformPoint(v));
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
        }
        return {lo, hi};
    }
};

// The first surface of the aircraft along a ray, as the nearest level draws it: opaque
// renderers only (glass lets the view through), single-sided faces only from their front.
// Each part's own look counts whether the level-of-detail manager draws it or its merged
// copy; the far levels' copies, the torn metal kept for a loss and the skinned crew do not.
struct SurfaceHit {
    const engine::MeshRenderer* renderer = nullptr;
    float distance = 1e9f;
};

SurfaceHit FirstSurface(const vyr::VyrAircraft& a, const Vector3& from, const Vector3& dir)
{
    SurfaceHit best;
    for (const auto* r : a.Object().GetComponentsInChildren<engine::MeshRenderer>()) {
        const std::string& name = r->Object().Name();
        if (!r->mesh || dynamic_cast<const engine::SkinnedMeshRenderer*>(r) || name == "Full Merged" ||
            name.starts_with("LOD "))
            continue;
        const auto& mat = r->SharedMaterial();
        if (mat && (mat->blend != engine::Material::Blend::Opaque || mat->name == "Torn Metal")) continue;
        const bool bothSides = mat && mat->doubleSided;
        const engine::Matrix4& m = r->GetTransform().LocalToWorldMatrix();
        const auto& v = r->mesh->Vertices();
        const auto& idx = r->mesh->Indices();
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            const Vector3 p0(m * engine::Vector4(v[idx[t]], 1.0f)), p1(m * engine::Vector4(v[idx[t + 1]], 1.0f)),
                p2(m * engine::Vector4(v[idx[t + 2]], 1.0f));
            const Vector3 e1 = p1 - p0, e2 = p2 - p0;
            if (!bothSides && glm::dot(glm::cross(e1, e2), dir) >= 0.0f) continue;
            const Vector3 h = glm::cross(dir, e2);
            const float det = glm::dot(e1, h);
            if (std::fabs(det) < 1e-12f) continue;
            const Vector3 s = from - p0;
            const float u = glm::dot(s, h) / det;
            if (u < 0.0f || u > 1.0f) continue;
            const Vector3 q = glm::cross(s, e1);
            const float w = glm::dot(dir, q) / det;
            if (w < 0.0f || u + w > 1.0f) continue;
            const float d = glm::dot(e2, q) / det;
            if (d > 1e-4f && d < best.distance) best = {r, d};
        }
    }
    return best;
}

bool Under(const engine::Transform& t, const engine::Transform& parent)
{
    for (const engine::Transform* p = &t; p; p = p->Parent())
        if (p == &parent) return true;
    return false;
}

// Planform area (m²) of a mesh seen from above: the upward faces projected on y = 0.
float TopArea(const engine::Mesh& m, const engine::Transform& from, const engine::Transform& root)
{
    const auto& v = m.Vertices();
    const auto& idx = m.Indices();
    float area = 0.0f;
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        Vector3 p[3];
        for (int k = 0; k < 3; ++k) p[k] = root.InverseTransformPoint(from.TransformPoint(v[idx[t + size_t(k)]]));
        const float a = 0.5f * ((p[1].x - p[0].x) * (p[2].z - p[0].z) - (p[2].x - p[0].x) * (p[1].z - p[0].z));
        const Vector3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
        if (n.y > 0.0f) area += std::fabs(a);
    }
    return area;
}

TEST_F(AircraftLooks, EveryPartNodeCarriesAMeshThatMatchesTheFlyingGeometry)
{
    // Published overall dimensions (the shape files' sources): span, length. unit: m
    struct Case {
        const char* id;
        float span, length;
    };
    const Case cases[] = {{"p51d", 11.28f, 9.83f}, {"spitfire1", 11.23f, 9.12f}, {"bf109e4", 9.87f, 8.64f}};
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        vyr::VyrAircraft* a = Spawn(c.id, {x, 2000.0f, 0.0f}, 120.0f);
        x += 100.0f;
        ASSERT_NE(a, nullptr);
        const engine::Transform& root = a->GetTransform();
        // Every lifting and control surface, wheel and propeller has its own mesh on its node.
        float quadArea = 0.0f, meshArea = 0.0f, quadTip = 0.0f, quadTail = 0.0f;
        for (vyr::ShapedAirframe* s : a->Object().GetComponentsInChildren<vyr::ShapedAirframe>()) {
            const engine::MeshRenderer* look = LookOn(s->GetTransform());
            ASSERT_NE(look, nullptr) << s->Object().Name();
            EXPECT_GT(look->mesh->TriangleCount(), 20u) << s->Object().Name();
            const auto q = s->CreateQuad();
            ASSERT_TRUE(q);
            const Vector3 lb = root.InverseTransformPoint(q->LeadingBot(true)), tb = root.InverseTransformPoint(q->TrailingBot(true));
            const Vector3 lt = root.InverseTransformPoint(q->LeadingTop(true)), tt = root.InverseTransformPoint(q->TrailingTop(true));
            quadTip = std::max({quadTip, std::fabs(lt.x), std::fabs(tt.x)});
            quadTail = std::min({quadTail, lb.z, tb.z, lt.z, tt.z});
            if (!dynamic_cast<vyr::Wing*>(s) && s->Object().Name().find("Flap") == std::string::npos &&
                s->Object().Name().find("Aileron") == std::string::npos)
                continue;
            quadArea += 0.5f * std::fabs((tt.x - lb.x) * (lt.z - tb.z) - (lt.x - tb.x) * (tt.z - lb.z));
            meshArea += TopArea(*look->mesh, look->GetTransform(), root);
        }
        for (const vyr::Wheel* w : a->Object().GetComponentsInChildren<vyr::Wheel>())
            EXPECT_NE(LookOn(w->GetTransform()), nullptr) << w->Object().Name();
        for (const char* node : {"Fuselage Front", "Fuselage Rear"})
            EXPECT_NE(LookOn(*root.Find(node)), nullptr) << node;

        const auto [lo, hi] = LookBounds(*a, true);
        EXPECT_NEAR(hi.x - lo.x, 2.0f * quadTip, 0.01f * c.span) << "the drawn span is the flying span";
        EXPECT_NEAR(hi.x - lo.x, c.span, 0.03f * c.span) << "and the published span";
        EXPECT_NEAR(lo.z, quadTail, 0.05f) << "the drawn tail ends where the rudder's quad does";
        // The templates' fins and rudders reach 0.5-0.7 m aft of the published length (the
        // shapes follow them); what is drawn ahead of them must be no longer than published.
        const auto* prop = a->Object().GetComponentInChildren<vyr::Propeller>();
        ASSERT_NE(prop, nullptr);
        const float nose = hi.z, rudderPost = quadTail + 0.6f;
        EXPECT_GT(nose, root.InverseTransformPoint(prop->GetTransform().Position()).z) << "the spinner ahead of the disc";
        EXPECT_NEAR(nose - rudderPost, c.length - 0.6f, 0.7f) << "nose to the rudder post";
        // The wing's drawn planform is its quads', less what the rounded tips take off.
        EXPECT_GT(meshArea, 0.85f * quadArea);
        EXPECT_LT(meshArea, 1.03f * quadArea);
    }
}

// A type added with no shape file (or a broken one) still draws, from its template alone.
TEST_F(AircraftLooks, ATypeWithoutAShapeFileDrawsFromItsTemplate)
{
    vyr::VyrAircraft* a = Spawn("bf109e4", {0.0f, 2000.0f, 0.0f}, 120.0f);
    ASSERT_NE(a, nullptr);
    const auto look = vyr::AircraftLook::Build(*a, vyr::AircraftShape{});
    ASSERT_NE(look, nullptr);
    auto has = [&](const std::string& node) {
        return std::any_of(look->parts.begin(), look->parts.end(), [&](const vyr::AircraftLook::PartMesh& p) {
            return p.node == node && p.mesh && p.mesh->TriangleCount() > 20;
        });
    };
    for (const char* node : {"", "Fuselage Front", "Fuselage Rear", "Wing L", "Wing R/Wing R Outer/Aileron R", "Fin/Rudder",
                             "Engine/Propeller", "Wheel L Strut/Wheel L"})
        EXPECT_TRUE(has(node)) << node;
    EXPECT_NEAR(look->span.x, a->wingSpan, 0.03f * a->wingSpan);
    EXPECT_GT(look->span.z, 7.0f) << "nose to tail";
    ASSERT_TRUE(look->paint && look->paint->mainTexture);
}

TEST_F(AircraftLooks, NearLevelsDrawFewSetsAndAWingShotOffLeavesEveryLevel)
{
    vyr::VyrAircraft* a = Spawn("p51d", {0.0f, 2000.0f, 0.0f}, 120.0f);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->lod, nullptr);
    const vyr::VyrComplexMerger* merger = a->lod->Merger();
    ASSERT_NE(merger, nullptr);
    const engine::LODGroup* group = a->lod->Group();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->LodCount(), 4);
    // Level 0: the fixed structure in one mesh, each moving part, the parts never merged.
    const auto& levels = group->GetLODs();
    EXPECT_GT(merger->fixedMerged.filtRends.size(), 8u);
    EXPECT_GE(merger->mobileFiltRends.size(), 7u) << "ailerons, elevator, rudder, flaps, wheels, legs";
    EXPECT_EQ(levels[0].renderers.size(), merger->unMergedFiltRends.size() + merger->mobileFiltRends.size() + 1);
    EXPECT_EQ(levels[1].renderers.size(), merger->unMergedFiltRends.size() + 1);
    EXPECT_EQ(levels[2].renderers.size(), 1u);
    EXPECT_EQ(levels[3].renderers.size(), 1u);
    for (const auto& e : merger->fixedMerged.filtRends) EXPECT_FALSE(e.rend->Enabled());
    // The far levels draw a coarser copy of the whole aircraft, of about its size.
    ASSERT_TRUE(a->lod->lod2 && a->lod->lod2->mesh);
    const engine::Mesh& far = *a->lod->lod2->mesh;
    const engine::Mesh& full = *merger->fullMerged.renderer->mesh;
    EXPECT_LT(far.TriangleCount(), full.TriangleCount() / 2);
    EXPECT_GT(far.TriangleCount(), 300u);
    EXPECT_NEAR(far.GetBounds().Size().x, full.GetBounds().Size().x, 0.3f);
    EXPECT_NEAR(far.GetBounds().Size().z, full.GetBounds().Size().z, 0.3f);

    const size_t fullBefore = merger->fullMerged.renderer->mesh->TriangleCount();
    const size_t fixedBefore = merger->fixedMerged.renderer->mesh->TriangleCount();
    engine::Transform* wing = a->GetTransform().Find("Wing L/Wing L Outer");
    ASSERT_NE(wing, nullptr);
    const engine::MeshRenderer* wingLook = LookOn(*wing);
    ASSERT_NE(wingLook, nullptr);
    const size_t wingTriangles = wingLook->mesh->TriangleCount();
    wing->Object().GetComponent<vyr::Wing>()->Detach();
    EXPECT_TRUE(a->lod->BrokenMode());
    // The outer wing, its aileron (moving) and what they carry are gone from the merged meshes.
    EXPECT_LE(merger->fullMerged.renderer->mesh->TriangleCount(), fullBefore - wingTriangles);
    EXPECT_EQ(merger->fixedMerged.renderer->mesh->TriangleCount(), fixedBefore - wingTriangles);
    EXPECT_TRUE(wingLook->Enabled()) << "the torn-off panel draws itself";
    // Its torn root shows, and so does the stump on the inner wing.
    a->Object().GetComponent<vyr::AircraftAnimator>()->Pose();
    const engine::Transform* edge = wing->Find("Wing L Outer Broken Edge");
    const engine::Transform* stump = a->GetTransform().Find("Wing L/Wing L Wing L Outer Stump");
    ASSERT_TRUE(edge && stump);
    EXPECT_TRUE(edge->Object().GetComponent<engine::MeshRenderer>()->Enabled());
    EXPECT_TRUE(stump->Object().GetComponent<engine::MeshRenderer>()->Enabled());
    const engine::Transform* other = a->GetTransform().Find("Wing R/Wing R Wing R Outer Stump");
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->Object().GetComponent<engine::MeshRenderer>()->Enabled()) << "the right wing is whole";
    // Far away the level-1 set shows now (without the wing); the far copies draw nothing.
    const auto& broken = a->lod->Group()->GetLODs();
    for (int level : {2, 3}) {
        EXPECT_EQ(broken[size_t(level)].renderers.size(), merger->unMergedFiltRends.size() + 2);
        EXPECT_TRUE(std::any_of(broken[size_t(level)].renderers.begin(), broken[size_t(level)].renderers.end(),
                                [&](const auto& r) { return r.Get() == merger->fullMerged.renderer; }));
    }
    EXPECT_TRUE(a->lod->lod2->materials.empty());
    EXPECT_TRUE(a->lod->lod3->materials.empty());
}

TEST_F(AircraftLooks, ControlSurfacesTurnAboutTheirHingeTheGearFoldsTheTailWheelCastors)
{
    vyr::VyrAircraft* a = Spawn("spitfire1", {0.0f, 2000.0f, 0.0f}, 120.0f);
    ASSERT_NE(a, nullptr);
    engine::Transform* aileron = a->GetTransform().Find("Wing R/Wing R Outer/Aileron R");
    ASSERT_NE(aileron, nullptr);
    const engine::MeshRenderer* look = LookOn(*aileron);
    ASSERT_NE(look, nullptr);
    auto* animator = a->Object().GetComponent<vyr::AircraftAnimator>();
    ASSERT_NE(animator, nullptr);
    const auto q = aileron->Object().GetComponent<vyr::ControlSurface>()->CreateQuad();
    ASSERT_TRUE(q);
    // The hinge: the middle of the aileron's leading edge, in the look's own frame.
    const Vector3 hingeWorld = (q->LeadingBot(true) + q->LeadingTop(true)) * 0.5f;
    const Vector3 hingeLocal = look->GetTransform().InverseTransformPoint(hingeWorld);
    const Vector3 trailing = look->GetTransform().InverseTransformPoint((q->TrailingBot(true) + q->TrailingTop(true)) * 0.5f);
    const Vector3 hingeRoot = a->GetTransform().InverseTransformPoint(hingeWorld);
    const Vector3 trailingRoot = a->GetTransform().InverseTransformPoint(look->GetTransform().TransformPoint(trailing));
    aileron->SetLocalRotation(engine::AngleAxis(15.0f, engine::kRight) * aileron->LocalRotation());
    animator->Pose();
    const Vector3 hingeAfter = a->GetTransform().InverseTransformPoint(look->GetTransform().TransformPoint(hingeLocal));
    const Vector3 trailingAfter = a->GetTransform().InverseTransformPoint(look->GetTransform().TransformPoint(trailing));
    EXPECT_LT(glm::length(hingeAfter - hingeRoot), 0.01f) << "the hinge line stays on the wing";
    EXPECT_GT(glm::length(trailingAfter - trailingRoot), 0.08f) << "the trailing edge moves";

    // The air start has the gear up: the main wheels are folded into the wings.
    const engine::Transform* wheel = a->GetTransform().Find("Wheel R Strut/Wheel R");
    ASSERT_NE(wheel, nullptr);
    const engine::MeshRenderer* tyre = LookOn(*wheel);
    ASSERT_NE(tyre, nullptr);
    const Vector3 folded = a->GetTransform().InverseTransformPoint(tyre->WorldBounds().center);
    EXPECT_GT(folded.y, -0.9f) << "up in the wing";
    a->gear->SetInstant(true);
    animator->Pose();
    const Vector3 down = a->GetTransform().InverseTransformPoint(tyre->WorldBounds().center);
    EXPECT_LT(down.y, -1.4f) << "down on its leg";

    // The tail wheel castors: moving to the right, it trails to the left of its upright.
    const engine::Transform* tailWheel = a->GetTransform().Find("Tail Wheel Strut/Tail Wheel");
    ASSERT_NE(tailWheel, nullptr);
    const engine::MeshRenderer* tailTyre = LookOn(*tailWheel);
    ASSERT_NE(tailTyre, nullptr);
    const float straight = a->GetTransform().InverseTransformPoint(tailTyre->WorldBounds().center).x;
    a->rb->SetVelocity(a->GetTransform().Right() * 5.0f);
    animator->Pose();
    const float sideways = a->GetTransform().InverseTransformPoint(tailTyre->WorldBounds().center).x;
    EXPECT_LT(sideways, straight - 0.05f);
}

TEST_F(AircraftLooks, ThePropellerShowsItsDiscWhenTurningFastAndItsStubWhenBroken)
{
    vyr::VyrAircraft* a = Spawn("bf109e4", {0.0f, 2000.0f, 0.0f}, 120.0f);
    ASSERT_NE(a, nullptr);
    Run(0.5f);
    auto* prop = a->Object().GetComponentInChildren<vyr::Propeller>();
    ASSERT_NE(prop, nullptr);
    ASSERT_NE(prop->meshRenderer, nullptr);
    ASSERT_NE(prop->blurredProp, nullptr);
    ASSERT_NE(prop->brokenProp, nullptr);
    EXPECT_GT(std::fabs(prop->Rps()) * 30.0f / 3.14159f, vyr::AircraftAnimator::kDiscRpm);
    EXPECT_TRUE(prop->blurredProp->Enabled());
    EXPECT_FALSE(prop->brokenProp->Enabled());
    prop->Rip();
    Run(0.1f);
    EXPECT_FALSE(prop->blurredProp->Enabled());
    EXPECT_FALSE(prop->meshRenderer->Enabled());
    EXPECT_TRUE(prop->brokenProp->Enabled());
}

TEST_F(AircraftLooks, TheGeneratedPaintGivesWayToTheSquadronsPaintFile)
{
    vyr::VyrAircraft* a = Spawn("p51d", {0.0f, 2000.0f, 0.0f}, 120.0f);
    ASSERT_NE(a, nullptr);
    const engine::MeshRenderer* core = LookOn(a->GetTransform());
    ASSERT_NE(core, nullptr);
    ASSERT_TRUE(core->SharedMaterial() && core->SharedMaterial()->mainTexture);
    EXPECT_EQ(core->SharedMaterial()->mainTexture->Width(), 1024);
    // Every painted part shares the aircraft's own copy of the paint.
    const engine::MeshRenderer* rudder = LookOn(*a->GetTransform().Find("Fin/Rudder"));
    ASSERT_NE(rudder, nullptr);
    EXPECT_EQ(rudder->SharedMaterial(), core->SharedMaterial());

    engine::test::TestFolder data;
    std::string error;
    std::filesystem::create_directories(data.Path() / "p51d");
    ASSERT_TRUE(engine::Bitmap(8, 4, 0xFF0000FFu).SavePng(data.Path() / "p51d" / "red.png", error));
    const auto previous = vyr::ObjectMaterials::dataRoot;
    vyr::ObjectMaterials::dataRoot = data.Path();
    a->shaders->textureName = "red.png";
    const auto base = core->SharedMaterial();
    auto painted = a->shaders->MainMaterial(*base);
    vyr::ObjectMaterials::dataRoot = previous;
    ASSERT_TRUE(painted->mainTexture);
    EXPECT_EQ(painted->mainTexture->Width(), 8);
}

TEST_F(AircraftLooks, RoundsLeaveHolesOnThePartTheyHit)
{
    vyr::VyrAircraft* shooter = Spawn("p51d", {0.0f, 2000.0f, 0.0f}, 140.0f);
    vyr::VyrAircraft* target = Spawn("bf109e4", {0.0f, 2000.0f, 300.0f}, 140.0f, false);
    ASSERT_TRUE(shooter && target);
    Run(0.1f);
    Run(1.0f, [&] { vyr::VyrAircraft::FirePrimaries(*shooter); });
    Run(0.5f);
    std::vector<engine::MeshRenderer*> holes;
    for (auto* r : target->Object().GetComponentsInChildren<engine::MeshRenderer>())
        if (r->Object().Name() == "Bullet Holes") holes.push_back(r);
    ASSERT_FALSE(holes.empty()) << "the burst hit and marked the target";
    size_t triangles = 0;
    for (const auto* r : holes) {
        triangles += r->mesh->TriangleCount();
        // On a drawn part node, not on a hull or the effect's own object.
        EXPECT_NE(LookOn(*r->GetTransform().Parent()), nullptr) << r->GetTransform().Parent()->Object().Name();
    }
    EXPECT_GE(triangles, 24u);
    EXPECT_EQ(shooter->Object().GetComponentInChildren<vyr::BulletHole>(), nullptr) << "the effects are gone";
}

TEST_F(AircraftLooks, EnginesSmokeOnStartFlameAtDuskAndTrailHighUp)
{
    vyr::VyrAircraft* high = Spawn("p51d", {0.0f, 8500.0f, 0.0f}, 150.0f);
    vyr::VyrAircraft* low = Spawn("spitfire1", {300.0f, 2000.0f, 0.0f}, 120.0f);
    ASSERT_TRUE(high && low);
    engine::SceneObject* sun = scene.CreateObject("Sun");
    sun->GetTransform().SetRotation(engine::LookRotation(glm::normalize(Vector3(0.0f, -0.6f, 1.0f))));
    sun->AddComponent<engine::DirectionalLight>();
    Run(0.2f);
    auto* highFx = high->Object().GetComponent<vyr::AircraftEffects>();
    auto* lowFx = low->Object().GetComponent<vyr::AircraftEffects>();
    ASSERT_TRUE(highFx && lowFx);
    EXPECT_TRUE(highFx->Trailing());
    EXPECT_FALSE(lowFx->Trailing());
    EXPECT_FALSE(lowFx->Flaming()) << "the sun is 31° up";
    EXPECT_FALSE(lowFx->Smoking());
    // The sun low: flames from the running engine.
    sun->GetTransform().SetRotation(engine::LookRotation(glm::normalize(Vector3(0.0f, -0.05f, 1.0f))));
    Run(0.1f);
    EXPECT_TRUE(lowFx->Flaming());
    // Off, then started again: smoke while it fires up.
    vyr::VyrAircraft::SetEngines(*low, false, true);
    Run(0.1f);
    EXPECT_FALSE(lowFx->Flaming());
    vyr::VyrAircraft::SetEngines(*low, true, false);
    Run(0.2f);
    EXPECT_TRUE(lowFx->Smoking());
    Run(12.0f);
    EXPECT_FALSE(lowFx->Smoking()) << "it has caught and runs clean";
}

// Pictures: each type from the side, above and front, gear down and stopped, then in
// flight, then with a wing shot off a moment ago; and the three together at 200 m.
// Every crew member of every shipped type sits in his seat with a body: its eyes on the
// seat's eye point, skinned and posed before the first frame, drawn by its own renderer;
// the player's head left out while he looks from his cockpit (the crew animation's
// model rule), back when he looks from outside.
TEST_F(AircraftLooks, EveryCrewMemberSitsInHisSeatWithABody)
{
    for (const char* id : kTypes) {
        SCOPED_TRACE(id);
        vyr::VyrAircraft* a = Spawn(id, {0.0f, 1500.0f, 0.0f}, 0.0f);
        ASSERT_NE(a, nullptr);
        ASSERT_FALSE(a->crew.empty());
        // As built, before the crew animation moves them.
        for (const vyr::CrewMember* crew : a->crew) {
            SCOPED_TRACE(crew->Name());
            const engine::Transform* body = crew->GetTransform().Find("Body");
            ASSERT_NE(body, nullptr);
            const auto* animator = body->Object().GetComponent<engine::HumanoidAnimator>();
            ASSERT_TRUE(animator && animator->Bound());
            const vyr::CrewSeat* seat = crew->Seat();
            ASSERT_TRUE(seat && seat->defaultPOV);
            const Vector3 eyes = body->TransformPoint(vyr::CrewBodyDesc::Shipped().skeleton.eyes);
            EXPECT_LT(glm::distance(eyes, seat->defaultPOV->GetTransform().Position()), 1e-3f);
            // Seated: the hands before the chest, the seat under the head.
            const Vector3 hand = body->InverseTransformPoint(animator->Bone(engine::HumanBone::RightHand)->Position());
            EXPECT_GT(hand.z, 0.2f);
            EXPECT_LT(body->InverseTransformPoint(animator->SeatPoint()).y, -0.8f);
        }
        Run(0.05f); // the detail levels merge what they can
        for (const vyr::CrewMember* crew : a->crew) {
            SCOPED_TRACE(crew->Name());
            const auto* renderer = crew->GetTransform().Find("Body")->Object().GetComponent<engine::SkinnedMeshRenderer>();
            ASSERT_TRUE(renderer && renderer->mesh && renderer->mesh->HasSkin());
            EXPECT_EQ(renderer->Object().Layer(), crew->Object().Layer());
            EXPECT_TRUE(renderer->Enabled()) << "drawn by its own renderer, never merged";
        }
    }
    vyr::VyrAircraft* inside = Spawn("p51d", {400.0f, 1500.0f, 0.0f}, 0.0f);
    auto* pilot = inside->crew[0]->GetTransform().Find("Body")->Object().GetComponent<engine::SkinnedMeshRenderer>();
    vyr::CrewMember::player = inside->crew[0];
    vyr::PlayerCamera::firstPerson.pos = vyr::SubCam::CamPosition::FirstPerson;
    vyr::PlayerCamera::subCam = &vyr::PlayerCamera::firstPerson;
    Run(0.05f);
    EXPECT_EQ(pilot->mesh, vyr::ShippedCrewBodyMeshes().headLess);
    EXPECT_TRUE(pilot->Enabled()) << "his arms and legs stay in view";
    vyr::PlayerCamera::subCam = &vyr::PlayerCamera::external;
    Run(0.05f);
    EXPECT_EQ(pilot->mesh, vyr::ShippedCrewBodyMeshes().full);
    vyr::CrewMember::player = nullptr;
}

// From his seat the pilot sees every dial of his panel, which hangs under the coaming
// some 0.6-0.8 m ahead, and over it the sky or his aircraft's nose beyond it: nothing
// of the hull's outside lies across the panel.
TEST_F(AircraftLooks, FromHisSeatThePilotSeesEveryDialAndOverThePanelTheNoseBeyond)
{
    float x = 0.0f;
    for (const char* id : kTypes) {
        SCOPED_TRACE(id);
        vyr::VyrAircraft* a = Spawn(id, {x, 1500.0f, 0.0f}, 0.0f);
        ASSERT_NE(a, nullptr);
        x += 300.0f;
        a->rb->SetKinematic(true);
        vyr::AircraftCockpit::viewedFromInside = [a](const vyr::VyrAircraft& b) { return &b == a; };
        Run(0.05f);
        auto* cockpit = a->Object().GetComponent<vyr::AircraftCockpit>();
        ASSERT_TRUE(cockpit && cockpit->Built());
        const engine::Transform& seat = a->crew[0]->GetTransform();
        const engine::Transform* inside = seat.Find("Cockpit");
        const engine::Transform* pov = seat.Find("Default POV");
        ASSERT_TRUE(inside && pov);
        const engine::Transform& root = a->GetTransform();
        const Vector3 eye = pov->Position(), eyeInRoot = root.InverseTransformPoint(eye);
        const vyr::AircraftCockpit::Place place = cockpit->Placement();
        const Vector3 panel = root.InverseTransformPoint(seat.TransformPoint(place.panel)) - eyeInRoot;
        EXPECT_GE(panel.z, 0.55f);
        EXPECT_LE(panel.z, 0.85f);
        EXPECT_LT(panel.y + 0.5f * place.height, -0.05f) << "the panel's top below the eye";

        for (int d = 0; d < vyr::AircraftCockpit::kDials; ++d) {
            const Vector3 dial = cockpit->Needle(vyr::AircraftCockpit::Dial(d))->Position();
            const SurfaceHit hit = FirstSurface(*a, eye, glm::normalize(dial - eye));
            ASSERT_NE(hit.renderer, nullptr) << "dial " << d;
            EXPECT_TRUE(Under(hit.renderer->GetTransform(), *inside)) << "dial " << d << " hidden by " << hit.renderer->Object().Name();
            EXPECT_NEAR(hit.distance, glm::length(dial - eye), 0.03f) << "dial " << d;
        }
        // Just over the coaming, to either side of the sight: the sky, or the hull beyond.
        for (float side : {-0.3f, 0.3f}) {
            const Vector3 over = root.TransformPoint(eyeInRoot + panel + Vector3(side * place.width, 0.5f * place.height + 0.06f, 0.0f));
            const SurfaceHit hit = FirstSurface(*a, eye, glm::normalize(over - eye));
            if (!hit.renderer) continue;
            EXPECT_FALSE(Under(hit.renderer->GetTransform(), *inside)) << "over the panel: " << hit.renderer->Object().Name();
            EXPECT_GT(hit.distance, glm::length(over - eye)) << "over the panel: " << hit.renderer->Object().Name();
        }
    }
    vyr::AircraftCockpit::viewedFromInside = nullptr;
}

TEST_F(AircraftLooks, Pictures)
{
    engine::Window::Settings s;
    s.width = 960;
    s.height = 540;
    s.hidden = true;
    std::string error;
    auto window = engine::Window::Create(s, error);
    if (!window) GTEST_SKIP() << "no OpenGL context in this environment: " << error;
    auto renderer = std::make_unique<engine::Renderer>(*window);
    ASSERT_TRUE(renderer->Ready()) << renderer->Error();
    const std::filesystem::path out = std::filesystem::path(VYR_TEST_OUTPUT_DIR) / "looks";
    std::filesystem::create_directories(out);

    engine::SceneObject* sun = scene.CreateObject("Sun");
    sun->GetTransform().SetRotation(engine::LookRotation(glm::normalize(Vector3(0.4f, -0.7f, 0.5f))));
    sun->AddComponent<engine::DirectionalLight>()->intensity = 1.05f;
    engine::SceneObject* sky = scene.CreateObject("Sky");
    auto* skyR = sky->AddComponent<engine::MeshRenderer>();
    skyR->mesh = std::make_shared<engine::Mesh>(engine::MeshBuilder::SkyDome({}, glm::normalize(Vector3(0.4f, -0.7f, 0.5f))));
    skyR->SetSharedMaterial(engine::Material::Create("Sky", engine::Material::Shader::Sky));
    engine::SceneObject* camObj = scene.CreateObject("Camera");
    auto* camera = camObj->AddComponent<engine::Camera>();
    camera->fieldOfView = 35.0f;
    camera->nearClipPlane = 0.5f;
    camera->farClipPlane = 5000.0f;

    std::vector<vyr::VyrAircraft*> all;
    float x = 0.0f;
    for (const char* id : kTypes) {
        vyr::VyrAircraft* a = Spawn(id, {x, 1500.0f, 0.0f}, 0.0f, std::string(id) != "bf109e4");
        ASSERT_NE(a, nullptr);
        a->rb->SetKinematic(true);
        all.push_back(a);
        x += 300.0f;
    }
    float zoom = 1.0f; // the bomber seen from further off
    auto shoot = [&](const std::string& name, const Vector3& at, const Vector3& eyeOffset, const Vector3& up = engine::kUp) {
        camObj->GetTransform().SetPositionAndRotation(at + eyeOffset * zoom, engine::LookRotation(-eyeOffset, up));
        sky->GetTransform().SetPosition(at + eyeOffset * zoom);
        std::string e;
        EXPECT_TRUE(renderer->CaptureToPng(scene, camera, out / (name + ".png"), 1, e)) << e;
    };
    struct View {
        const char* name;
        Vector3 eye;
        Vector3 up = engine::kUp;
    };
    struct Phase {
        const char* name;
        bool gearDown, engines;
        std::vector<View> views;
    };
    const Phase phases[] = {
        {"parked", true, false,
         {{"side", {-16.0f, 1.5f, 0.5f}}, {"front", {3.0f, 1.0f, 15.0f}}, {"above", {0.0f, 22.0f, -0.1f}, engine::kForward},
          {"three-quarter", {-10.0f, 3.0f, 10.0f}}}},
        {"flying", false, true,
         {{"side", {-16.0f, 1.5f, 0.5f}}, {"rear-quarter", {-9.0f, 4.0f, -12.0f}},
          {"below", {0.5f, -20.0f, -0.1f}, engine::kForward}, {"200m", {-140.0f, 40.0f, 140.0f}}}},
    };
    for (const Phase& phase : phases) {
        for (vyr::VyrAircraft* a : all) {
            if (a->gear) a->gear->SetInstant(phase.gearDown); // fixed gear: none
            vyr::VyrAircraft::SetEngines(*a, phase.engines, true);
        }
        Run(0.5f);
        for (size_t i = 0; i < all.size(); ++i) {
            zoom = std::max(1.0f, all[i]->wingSpan / 11.5f);
            if (phase.engines) {
                // Stick over: the ailerons out, as the player sees them.
                for (const char* side : {"Wing L/Wing L Outer/Aileron L", "Wing R/Wing R Outer/Aileron R"})
                    if (engine::Transform* aileron = all[i]->GetTransform().Find(side))
                        aileron->SetLocalRotation(engine::AngleAxis(side[5] == 'L' ? 15.0f : -15.0f, engine::kRight));
                all[i]->Object().GetComponent<vyr::AircraftAnimator>()->Pose();
            }
            for (const View& v : phase.views)
                shoot(std::string(kTypes[i]) + "-" + phase.name + "-" + v.name, all[i]->GetTransform().Position(), v.eye, v.up);
        }
    }
    // From the pilot's seat: the panel, the sight, the framing.
    for (size_t i = 0; i < all.size(); ++i) {
        vyr::VyrAircraft* inside = all[i];
        vyr::AircraftCockpit::viewedFromInside = [inside](const vyr::VyrAircraft& a) { return &a == inside; };
        Run(0.05f);
        const engine::Transform* pov = inside->crew[0]->GetTransform().Find("Default POV");
        ASSERT_NE(pov, nullptr);
        camObj->GetTransform().SetPositionAndRotation(pov->Position(), inside->GetTransform().Rotation() *
                                                                            engine::Euler(8.0f, 0.0f, 0.0f));
        camera->fieldOfView = 70.0f;
        camera->nearClipPlane = 0.05f;
        std::string e;
        EXPECT_TRUE(renderer->CaptureToPng(scene, camera, out / (std::string(kTypes[i]) + "-cockpit.png"), 1, e)) << e;
        camera->fieldOfView = 35.0f;
        camera->nearClipPlane = 0.5f;
    }
    vyr::AircraftCockpit::viewedFromInside = nullptr;
    Run(0.05f);
    // A wing shot off.
    for (size_t i = 0; i < all.size(); ++i) {
        all[i]->GetTransform().Find("Wing L/Wing L Outer")->Object().GetComponent<vyr::Wing>()->Detach();
    }
    Run(0.6f);
    for (size_t i = 0; i < all.size(); ++i) {
        const Vector3 p = all[i]->GetTransform().Position();
        zoom = std::max(1.0f, all[i]->wingSpan / 11.5f);
        shoot(std::string(kTypes[i]) + "-wing-off", p, {-14.0f, 6.0f, 10.0f});
        shoot(std::string(kTypes[i]) + "-wing-off-far", p, {-200.0f, 60.0f, 200.0f});
    }
    renderer.reset();
    window.reset();
}

// A broken shape file is reported at its field and the rest of it still draws.
TEST(AircraftShapeFile, BrokenFieldsAreReportedByFieldAndKeepTheirDefaults)
{
    struct Case {
        const char* json;
        const char* field;
    };
    const Case cases[] = {
        {R"({"source": "s", "fuselage": [[1, 0.5, 0.2, -0.2]]})", "/fuselage"},
        {R"({"source": "s", "fuselage": [[1, 0.5, -0.2, 0.2, 2]]})", "/fuselage"},
        {R"({"source": "s", "fuselage": [[-1, 0.5, 0.2, -0.2, 2], [1, 0.5, 0.2, -0.2, 2]]})", "/fuselage"},
        {R"({"source": "s", "surfaces": {"Wing": {"thickness": 2}}})", "/surfaces/Wing/thickness"},
        {R"({"source": "s", "bodies": [{"kind": "loft", "sections": [[0, 1, 1, 0, 2]]}]})", "/bodies/0/sections"},
        {R"({"source": "s", "bodies": [{"kind": "sphere"}]})", "/bodies/0/kind"},
        {R"({"source": "s", "propeller": {"blades": 0}})", "/propeller/blades"},
        {R"({"source": "s", "paint": {"under": [2, 0, 0, 1]}})", "/paint/under"},
        {R"({"source": "s", "paint": {"markings": [{"kind": "roundel", "view": "inside"}]}})", "/paint/markings/0/view"},
        {R"({"source": "s", "cockpit": {"panelAhead": 4}})", "/cockpit/panelAhead"},
        {R"({"fuselage": []})", "source"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        engine::ErrorReport report;
        const vyr::AircraftShape shape =
            vyr::AircraftShape::FromJson(nlohmann::json::parse(c.json), "shapes/broken.json", report);
        EXPECT_FALSE(report.Empty());
        EXPECT_NE(report.ToString().find("shapes/broken.json"), std::string::npos) << report.ToString();
        EXPECT_NE(report.ToString().find(c.field), std::string::npos) << report.ToString();
        EXPECT_TRUE(shape.bodies.empty());
        EXPECT_EQ(shape.propeller.blades, 3);
        EXPECT_FLOAT_EQ(shape.cockpit.panelAhead, vyr::AircraftShape::Cockpit{}.panelAhead);
    }
}

} // namespace
} // namespace vyrtest

// The crew's visible body: the shipped description loads clean and a broken one is
// reported at its field with the defaults standing in; the body built from it sits
// with its eyes at its root and its seat below, leans to the shorter seat distance,
// reaches its grips, curls its fingers, hands over a head-less mesh for the first
// person, and carries the hand and foot markers the crew animation looks for.
#include "crew/CrewBody.h"
#include "crew/CrewBodyDesc.h"
#include "crew/FootRest.h"

#include "engine/anim/HumanoidAnimator.h"
#include "engine/anim/PoseAnimator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ErrorReport.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include "support/MathExpect.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vyrtest {
namespace {

using engine::AvatarIKGoal;
using engine::HumanBone;
using engine::Vector3;
using engine::test::ExpectNear;
using vyr::CrewBodyDesc;

nlohmann::json ShippedJson()
{
    engine::AssetDatabase assets(VYR_CONTENT_DIR);
    engine::ErrorReport report;
    const nlohmann::json* json = assets.Load("crew/body", report);
    EXPECT_TRUE(json) << report.ToString();
    return json ? *json : nlohmann::json::object();
}

TEST(CrewBodyDesc, TheShippedBodyLoadsWithoutComplaint)
{
    engine::ErrorReport report;
    const CrewBodyDesc d = CrewBodyDesc::FromJson(ShippedJson(), "content/crew/body.json", report);
    EXPECT_TRUE(report.Empty()) << report.ToString();
    EXPECT_NE(d.source, "built-in");
    for (const auto& pose : d.hand) EXPECT_FALSE(pose.empty());
    EXPECT_NE(CrewBodyDesc::Shipped().source, "built-in") << "the game reads the shipped file";
}

TEST(CrewBodyDesc, BrokenFieldsAreReportedAtTheirFieldAndTheDefaultsStand)
{
    struct Case {
        const char* what;
        const char* pointer; ///< where the broken value goes
        nlohmann::json value;
        const char* path;    ///< expected in the report
        const char* message;
    };
    const Case cases[] = {
        {"a pose names no bone", "/poses/Seated", {{"Elbow", {1, 2, 3}}}, "/poses/Seated/Elbow", "names no body bone"},
        {"a hand pose turns an arm", "/poses/Grip", {{"UpperArm", {10, 0, 0}}}, "/poses/Grip/UpperArm", "no finger bone"},
        {"a body pose turns a finger", "/poses/Leaning", {{"RightThumbDistal", {10, 0, 0}}}, "/poses/Leaning/RightThumbDistal",
         "turns no finger bones"},
        {"a pose is not an object", "/poses/Trigger", {1, 2}, "/poses/Trigger", "object"},
        {"a joint on its parent's", "/skeleton/joints/LeftLowerArm", {-0.19, -0.22, -0.07}, "/skeleton/joints",
         "LeftLowerArm"},
        {"a colour out of range", "/colours/suit", {2.0, 0.0, 0.0, 1.0}, "/colours/suit", ""},
        {"a field of no meaning", "/hat", "leather", "/hat", ""},
    };
    const CrewBodyDesc defaults = CrewBodyDesc::Defaults();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json json = ShippedJson();
        json[nlohmann::json::json_pointer(c.pointer)] = c.value;
        engine::ErrorReport report;
        const CrewBodyDesc d = CrewBodyDesc::FromJson(json, "body.json", report);
        ASSERT_FALSE(report.Empty());
        EXPECT_TRUE(report.Contains(std::string("body.json"))) << report.ToString();
        EXPECT_TRUE(report.Contains(c.path)) << report.ToString();
        EXPECT_TRUE(report.Contains(c.message)) << report.ToString();
        // What the broken value would have set keeps its default.
        EXPECT_EQ(d.skeleton.joint, defaults.skeleton.joint);
        EXPECT_EQ(d.colours.suit, defaults.colours.suit);
    }
}

struct Built {
    engine::Scene scene;
    engine::SceneObject* seat = scene.CreateObject("Seat");
    vyr::CrewBody body;

    Built()
    {
        seat->GetTransform().SetPositionAndRotation({3.0f, 900.0f, -20.0f}, engine::Euler(-5.0f, 140.0f, 10.0f));
        body = vyr::BuildCrewBody(seat->GetTransform());
    }
    engine::Transform& Root() { return body.root->GetTransform(); }
    Vector3 Local(const Vector3& world) { return Root().InverseTransformPoint(world); }
    Vector3 Bone(HumanBone b) { return body.animator->Bone(b)->Position(); }
};

TEST(CrewBody, SitsUnderItsEyesAndLeansToTheShorterSeatDistance)
{
    Built b;
    ASSERT_NE(b.body.root, nullptr);
    EXPECT_EQ(&b.Root().Parent()->Object(), b.seat);
    ASSERT_TRUE(b.body.animator->Bound());
    const int leaning = b.body.animator->ParameterId("Leaning");
    ASSERT_GE(leaning, 0);
    EXPECT_NEAR(engine::Magnitude(b.Local(b.body.animator->SeatPoint())), 0.88f, 0.005f);
    // Seated: the knees forward of the hips and above the feet, the hands ahead of the chest.
    for (auto [hip, knee, foot] : {std::tuple{HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot},
                                   std::tuple{HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot}}) {
        EXPECT_GT(b.Local(b.Bone(knee)).z, b.Local(b.Bone(hip)).z + 0.3f);
        EXPECT_GT(b.Local(b.Bone(knee)).y, b.Local(b.Bone(foot)).y + 0.3f);
    }
    EXPECT_GT(b.Local(b.Bone(HumanBone::RightHand)).z, b.Local(b.Bone(HumanBone::Chest)).z + 0.25f);

    // Bent over a sight, the seat is where the leaning distance puts it.
    b.body.animator->SetFloat(leaning, 1.0f);
    b.body.animator->Advance(0.0f);
    EXPECT_NEAR(engine::Magnitude(b.Local(b.body.animator->SeatPoint())), 0.68f, 0.01f);
    ExpectNear(b.Local(b.Bone(HumanBone::Head)), vyr::CrewBodyDesc::Shipped().skeleton.joint[size_t(HumanBone::Head)], 2e-3f);
}

TEST(CrewBody, HandsReachTheirGripsAndFingersCurl)
{
    Built b;
    // A stick between the knees and a throttle at the left, in the body's frame.
    const Vector3 stick = b.Root().TransformPoint({0.02f, -0.52f, 0.34f});
    const Vector3 throttle = b.Root().TransformPoint({-0.28f, -0.40f, 0.22f});
    b.body.animator->SetIKPosition(AvatarIKGoal::RightHand, stick);
    b.body.animator->SetIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
    b.body.animator->SetIKPosition(AvatarIKGoal::LeftHand, throttle);
    b.body.animator->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1.0f);
    b.body.animator->Advance(0.0f);
    EXPECT_LT(engine::Distance(b.Bone(HumanBone::RightHand), stick), 0.01f);
    EXPECT_LT(engine::Distance(b.Bone(HumanBone::LeftHand), throttle), 0.01f);

    struct Case {
        const char* parameter;
        HumanBone tip;
        Vector3 towards; ///< in the right hand's frame (the left hand's is its mirror)
    };
    const Case cases[] = {
        {"Grip", HumanBone::RightFingersDistal, engine::kDown},
        {"Trigger", HumanBone::RightIndexDistal, engine::kDown},
        {"ThumbDown", HumanBone::RightThumbDistal, engine::kDown},
        {"ThumbIn", HumanBone::RightThumbDistal, engine::kLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        for (bool right : {true, false}) {
            engine::PoseAnimator* fingers = right ? b.body.rightFingers : b.body.leftFingers;
            const int id = fingers->ParameterId(c.parameter);
            ASSERT_GE(id, 0);
            const HumanBone tip = right ? c.tip : HumanBone(int(c.tip) - 6);
            const engine::Transform& hand = *b.body.animator->Bone(right ? HumanBone::RightHand : HumanBone::LeftHand);
            // The distal segment's far end: where the fingertip goes.
            auto tipAt = [&] {
                const engine::Transform& t = *b.body.animator->Bone(tip);
                return hand.InverseTransformPoint(t.TransformPoint(engine::kForward * 0.04f));
            };
            const Vector3 open = tipAt();
            fingers->SetFloat(id, 1.0f);
            fingers->Advance(0.0f);
            const Vector3 closed = tipAt();
            fingers->SetFloat(id, 0.0f);
            fingers->Advance(0.0f);
            const Vector3 towards = right ? c.towards : Vector3(-c.towards.x, c.towards.y, c.towards.z);
            EXPECT_GT(engine::Dot(closed - open, towards), 0.01f) << (right ? "right" : "left");
        }
    }
}

TEST(CrewBody, TheHeadLessMeshIsTheBodyWithoutItsHead)
{
    Built b;
    const engine::Mesh& full = *b.body.fullMesh;
    const engine::Mesh& headLess = *b.body.headLessMesh;
    EXPECT_EQ(b.body.renderer->mesh, b.body.fullMesh) << "the renderer starts with the whole body";
    for (const engine::Mesh* m : {&full, &headLess}) {
        std::string error;
        EXPECT_TRUE(m->Validate(error)) << m->name << ": " << error;
        EXPECT_EQ(m->BindPoses().size(), size_t(engine::kHumanBoneCount));
    }
    ASSERT_LT(headLess.VertexCount(), full.VertexCount());
    auto onHead = [](const engine::BoneWeights& w) {
        for (int k = 0; k < 4; ++k)
            if (w.weight[k] > 0.0f && w.bone[k] == uint16_t(HumanBone::Head)) return true;
        return false;
    };
    size_t headVertices = 0;
    for (const auto& w : full.BoneWeightList()) headVertices += onHead(w);
    EXPECT_GT(headVertices, 100u);
    const float eyeLevel = CrewBodyDesc::Shipped().skeleton.eyes.y;
    for (size_t i = 0; i < headLess.VertexCount(); ++i) {
        ASSERT_FALSE(onHead(headLess.BoneWeightList()[i])) << "vertex " << i;
        ASSERT_LT(headLess.Vertices()[i].y, eyeLevel - 0.12f) << "vertex " << i << " near the eyes";
        ASSERT_EQ(headLess.Vertices()[i], full.Vertices()[i]) << "the same body, vertex for vertex";
    }
    // The full body reaches above the eyes (the helmet), and its skin follows the pose:
    // seated, the boots come up from where the straight legs of the reference pose put them.
    EXPECT_GT(full.GetBounds().Max().y, eyeLevel + 0.08f);
    engine::Mesh posed;
    b.body.renderer->BakeMesh(posed);
    EXPECT_GT(posed.GetBounds().Min().y, full.GetBounds().Min().y + 0.3f);
    engine::Bounds bounds = b.body.renderer->LocalBounds();
    bounds.extents += Vector3(1e-3f);
    for (const Vector3& v : posed.Vertices()) ASSERT_TRUE(bounds.Contains(v)) << engine::test::Str(v);
}

TEST(CrewBody, CarriesTwoHandMarkersAndTwoStandingFeet)
{
    Built b;
    const auto feet = b.body.root->GetComponentsInChildren<vyr::FootRest>();
    ASSERT_EQ(feet.size(), 2u);
    for (const vyr::FootRest* f : feet) EXPECT_EQ(f->GetTransform().Parent(), &b.Root());
    EXPECT_GT(b.body.rightFoot->GetTransform().LocalPosition().x, 0.0f);
    EXPECT_LT(b.body.leftFoot->GetTransform().LocalPosition().x, 0.0f);
    ASSERT_NE(b.body.rightHand, nullptr);
    ASSERT_NE(b.body.leftHand, nullptr);
    EXPECT_EQ(b.body.rightHand->GetTransform().Parent(), &b.Root());
    EXPECT_GT(b.body.rightHand->GetTransform().LocalPosition().x, 0.0f);
    EXPECT_LT(b.body.leftHand->GetTransform().LocalPosition().x, 0.0f);
    // Where the seated pose has the hands and feet.
    ExpectNear(b.body.rightHand->GetTransform().Position(), b.Bone(HumanBone::RightHand), 1e-3f);
    ExpectNear(b.body.leftFoot->GetTransform().Position(), b.Bone(HumanBone::LeftFoot), 1e-3f);
}

} // namespace
} // namespace vyrtest

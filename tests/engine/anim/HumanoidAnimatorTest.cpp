// The humanoid animator on a seated body whose root is turned and far from the origin:
// hands and feet on their goals, weights of 0 leaving the pose, the lean bending the
// chest forward while the head stays put, the head's look within its limits, and a
// step that never allocates. Also the finger animator's parameters.
#include "engine/anim/HumanoidAnimator.h"

#include "engine/anim/HumanSkeleton.h"
#include "engine/anim/PoseAnimator.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include "support/AllocationCounter.h"
#include "support/MathExpect.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

using test::ExpectNear;

struct Body {
    Scene scene;
    SceneObject* root = scene.CreateObject("Body");
    HumanoidAnimator* animator = nullptr;
    HumanBones bones{};
    int leaning = -1;

    explicit Body(bool seated = true)
    {
        root->GetTransform().SetPositionAndRotation({120.0f, 1800.0f, -40.0f}, Euler(12.0f, 35.0f, -8.0f));
        bones = BuildHumanSkeleton(*root, HumanSkeletonDesc::Default());
        animator = root->AddComponent<HumanoidAnimator>();
        animator->Bind(bones);
        leaning = animator->AddParameter("Leaning");
        auto base = [&](HumanBone b, float pitch) { animator->SetBase(HumanoidAnimator::BoneIndex(b), Euler(pitch, 0, 0)); };
        auto key = [&](HumanBone b, float pitch) {
            animator->AddKey(leaning, HumanoidAnimator::BoneIndex(b), Euler(pitch, 0, 0));
        };
        if (seated) {
            for (HumanBone b : {HumanBone::LeftUpperLeg, HumanBone::RightUpperLeg}) base(b, -85.0f);
            for (HumanBone b : {HumanBone::LeftLowerLeg, HumanBone::RightLowerLeg}) base(b, 80.0f);
            for (HumanBone b : {HumanBone::LeftUpperArm, HumanBone::RightUpperArm}) base(b, 40.0f);
            for (HumanBone b : {HumanBone::LeftLowerArm, HumanBone::RightLowerArm}) base(b, -30.0f);
        }
        key(HumanBone::Spine, 30.0f);
        key(HumanBone::Chest, 35.0f);
        key(HumanBone::Neck, -20.0f);
        key(HumanBone::Head, -45.0f);
    }

    Transform& T() { return root->GetTransform(); }
    Vector3 World(const Vector3& local) { return T().TransformPoint(local); }
    Vector3 Local(HumanBone b) { return T().InverseTransformPoint(animator->Bone(b)->Position()); }
    Vector3 At(HumanBone b) { return animator->Bone(b)->Position(); }
};

TEST(HumanoidAnimator, HandsAndFeetReachTheirGoalsOrStopAtFullReach)
{
    struct Case {
        const char* what;
        AvatarIKGoal goal;
        Vector3 target; ///< body frame
        bool reachable;
    };
    const Case cases[] = {
        {"right hand on the stick", AvatarIKGoal::RightHand, {0.05f, -0.50f, 0.30f}, true},
        {"left hand on the throttle", AvatarIKGoal::LeftHand, {-0.30f, -0.35f, 0.25f}, true},
        {"right hand up at a gun's grip", AvatarIKGoal::RightHand, {0.10f, 0.05f, 0.35f}, true},
        {"right foot on its pedal", AvatarIKGoal::RightFoot, {0.14f, -1.05f, 0.55f}, true},
        {"left foot on the floor", AvatarIKGoal::LeftFoot, {-0.12f, -1.20f, 0.40f}, true},
        {"right hand to a switch out of reach", AvatarIKGoal::RightHand, {0.19f, -0.22f, 0.95f}, false},
        {"left foot through the floor", AvatarIKGoal::LeftFoot, {-0.10f, -2.20f, 0.20f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Body body;
        const Vector3 target = body.World(c.target);
        body.animator->SetIKPosition(c.goal, target);
        body.animator->SetIKPositionWeight(c.goal, 1.0f);
        body.animator->Advance(1.0f / 60.0f);
        const Vector3 end = body.At(IKEndBone(c.goal));
        const Vector3 root = body.At(IKRootBone(c.goal));
        ASSERT_TRUE(IsFinite(end));
        EXPECT_NEAR(Distance(root, body.At(IKMiddleBone(c.goal))), body.animator->UpperLength(c.goal), 1e-4f);
        EXPECT_NEAR(Distance(body.At(IKMiddleBone(c.goal)), end), body.animator->LowerLength(c.goal), 1e-4f);
        if (c.reachable) {
            EXPECT_LT(Distance(end, target), 0.01f);
        } else {
            EXPECT_NEAR(Distance(root, end), body.animator->UpperLength(c.goal) + body.animator->LowerLength(c.goal),
                        1e-3f);
            EXPECT_GT(Dot(Normalized(end - root), Normalized(target - root)), 0.9999f) << "along the line to it";
        }
    }
}

TEST(HumanoidAnimator, ElbowsAndKneesBendTheNaturalWay)
{
    Body body;
    const AvatarIKGoal hand = AvatarIKGoal::RightHand, foot = AvatarIKGoal::LeftFoot;
    body.animator->SetIKPosition(hand, body.World({0.05f, -0.50f, 0.30f}));
    body.animator->SetIKPositionWeight(hand, 1.0f);
    body.animator->SetIKPosition(foot, body.World({-0.12f, -1.20f, 0.40f}));
    body.animator->SetIKPositionWeight(foot, 1.0f);
    body.animator->Advance(0.0f);
    // The elbow below the line from shoulder to hand, the knee above the line from hip to foot.
    auto offLine = [&](HumanBone root, HumanBone middle, HumanBone end) {
        const Vector3 a = body.Local(root), m = body.Local(middle), e = body.Local(end);
        const Vector3 dir = Normalized(e - a);
        return (m - a) - dir * Dot(m - a, dir);
    };
    EXPECT_LT(offLine(HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand).y, -0.02f);
    EXPECT_GT(offLine(HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot).y, 0.02f);

    // A hint moves the elbow out to the side.
    body.animator->SetIKHintPosition(hand, body.World({0.8f, -0.3f, 0.0f}));
    body.animator->SetIKHintPositionWeight(hand, 1.0f);
    body.animator->Advance(0.0f);
    EXPECT_GT(offLine(HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand).x, 0.05f);
    EXPECT_LT(Distance(body.At(HumanBone::RightHand), body.World({0.05f, -0.50f, 0.30f})), 0.01f);
}

TEST(HumanoidAnimator, StraightLimbsStayFinite)
{
    // In the reference pose the arms are straight: their pose gives no bend to follow.
    Body body(false);
    const Vector3 shoulder = body.Local(HumanBone::RightUpperArm);
    const float reach = body.animator->UpperLength(AvatarIKGoal::RightHand) + body.animator->LowerLength(AvatarIKGoal::RightHand);
    const Vector3 targets[] = {
        shoulder + kForward * reach,          // exactly at full reach along the straight arm
        shoulder + kForward * (reach * 0.7f), // along the straight arm, nearer
        shoulder,                             // at the shoulder itself
    };
    for (const Vector3& t : targets) {
        SCOPED_TRACE(test::Str(t));
        body.animator->SetIKPosition(AvatarIKGoal::RightHand, body.World(t));
        body.animator->SetIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
        body.animator->Advance(0.0f);
        for (Transform* bone : body.bones) {
            ASSERT_TRUE(IsFinite(bone->Position())) << bone->Object().Name();
            ASSERT_TRUE(IsFinite(bone->Rotation())) << bone->Object().Name();
        }
    }
}

TEST(HumanoidAnimator, WeightsOfZeroLeaveThePose)
{
    Body posed, weighted;
    posed.animator->Advance(0.0f);
    for (int g = 0; g < kAvatarIKGoalCount; ++g) {
        const AvatarIKGoal goal = AvatarIKGoal(g);
        weighted.animator->SetIKPosition(goal, weighted.World({0.0f, 0.3f, 0.4f}));
        weighted.animator->SetIKRotation(goal, Euler(0.0f, 90.0f, 45.0f));
        weighted.animator->SetIKHintPosition(goal, weighted.World({2.0f, 0.0f, 0.0f}));
        weighted.animator->SetIKHintPositionWeight(goal, 1.0f);
        weighted.animator->SetIKPositionWeight(goal, 0.0f);
        weighted.animator->SetIKRotationWeight(goal, 0.0f);
    }
    weighted.animator->SetLookAtPosition(weighted.World({3.0f, 1.0f, 0.5f}));
    weighted.animator->SetLookAtWeight(0.0f);
    weighted.animator->Advance(0.0f);
    for (int i = 0; i < kHumanBoneCount; ++i) {
        SCOPED_TRACE(HumanBoneName(HumanBone(i)));
        ExpectNear(weighted.Local(HumanBone(i)), posed.Local(HumanBone(i)), 1e-5f);
        EXPECT_LT(Angle(weighted.bones[size_t(i)]->LocalRotation(), posed.bones[size_t(i)]->LocalRotation()), 0.01f);
    }

    // Half a weight goes half the way.
    const AvatarIKGoal hand = AvatarIKGoal::RightHand;
    const Vector3 from = posed.At(HumanBone::RightHand), to = weighted.World({0.05f, -0.50f, 0.30f});
    weighted.animator->SetIKPosition(hand, to);
    weighted.animator->SetIKPositionWeight(hand, 0.5f);
    weighted.animator->Advance(0.0f);
    EXPECT_LT(Distance(weighted.At(HumanBone::RightHand), (from + to) * 0.5f), 0.01f);
}

TEST(HumanoidAnimator, GoalRotationsTurnTheHandsAndFeet)
{
    Body body;
    const Quaternion grip = body.T().Rotation() * Euler(-20.0f, 10.0f, 80.0f); // a vertical stick grip
    body.animator->SetIKPosition(AvatarIKGoal::RightHand, body.World({0.05f, -0.50f, 0.30f}));
    body.animator->SetIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
    body.animator->SetIKRotation(AvatarIKGoal::RightHand, grip);
    body.animator->SetIKRotationWeight(AvatarIKGoal::RightHand, 1.0f);
    body.animator->Advance(0.0f);
    EXPECT_LT(Angle(body.animator->Bone(HumanBone::RightHand)->Rotation(), grip), 0.05f);
    EXPECT_LT(Distance(body.At(HumanBone::RightHand), body.World({0.05f, -0.50f, 0.30f})), 0.01f)
        << "turning the hand keeps the wrist on its goal";
}

TEST(HumanoidAnimator, LeaningBendsTheChestForwardUnderAStillHead)
{
    Body body;
    // The chest's place as the hips (the seat, the thighs) see it.
    auto chestFromHips = [&] {
        return body.animator->Bone(HumanBone::Hips)->InverseTransformPoint(body.At(HumanBone::Neck));
    };
    body.animator->Advance(0.0f);
    const Vector3 head = body.Local(HumanBone::Head);
    const Vector3 chestUpright = chestFromHips();
    const Vector3 seatUpright = body.T().InverseTransformPoint(body.animator->SeatPoint());
    ExpectNear(seatUpright, HumanSkeletonDesc::Default().seat, 1e-3f);
    body.animator->SetFloat(body.leaning, 1.0f);
    body.animator->Advance(0.0f);
    const Vector3 chestLeaning = chestFromHips();
    const Vector3 seatLeaning = body.T().InverseTransformPoint(body.animator->SeatPoint());
    EXPECT_GT(chestLeaning.z - chestUpright.z, 0.1f) << "the chest goes forward over the thighs";
    ExpectNear(body.Local(HumanBone::Head), head, 1e-3f);
    EXPECT_LT(Magnitude(seatLeaning), Magnitude(seatUpright) - 0.05f) << "a bent back brings the seat nearer the head";
    // The seat stays on the line from the head straight down the body.
    const Vector3 down = Normalized(seatUpright - head);
    EXPECT_GT(Dot(Normalized(seatLeaning - head), down), 0.9999f);
}

TEST(HumanoidAnimator, TheHeadLooksWithinTheNecksLimits)
{
    struct Case {
        const char* what;
        Vector3 point; ///< body frame, from the head
        float yaw, pitch; ///< expected head turn from the body, degrees (positive: right, down)
    };
    const Case cases[] = {
        {"ahead", {0.0f, 0.0f, 10.0f}, 0.0f, 0.0f},
        {"to the right and a little down", {10.0f, -1.0f, 10.0f}, 45.0f, 4.04f},
        {"behind, past the neck's limit", {-3.0f, 0.0f, -10.0f}, -80.0f, 0.0f},
        {"straight up, past the limit", {0.0f, 10.0f, 0.01f}, 0.0f, -55.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Body body;
        body.animator->Advance(0.0f);
        body.animator->SetLookAtPosition(body.World(body.Local(HumanBone::Head) + c.point));
        body.animator->SetLookAtWeight(1.0f);
        body.animator->Advance(0.0f);
        const Quaternion local = Inverse(body.T().Rotation()) * body.animator->Bone(HumanBone::Head)->Rotation();
        ExpectNear(Forward(local), Forward(Euler(c.pitch, c.yaw, 0.0f)), 0.02f);
        EXPECT_GT(Angle(body.animator->Bone(HumanBone::Neck)->Rotation(), body.T().Rotation()) + 0.5f,
                  std::abs(c.yaw) * 0.3f)
            << "the neck shares the turn";
    }
}

TEST(HumanoidAnimator, TheIKPassRunsAfterThePoseAndNothingAllocates)
{
    Body body;
    Vector3 chestSeen{0.0f};
    int calls = 0;
    body.animator->SetIKPass([&] {
        ++calls;
        chestSeen = body.Local(HumanBone::Chest);
        body.animator->SetIKPosition(AvatarIKGoal::LeftHand, body.World({-0.30f, -0.35f, 0.25f}));
        body.animator->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1.0f);
    });
    body.animator->SetFloat(body.leaning, 1.0f);
    body.animator->SetLookAtPosition(body.World({1.0f, 0.0f, 5.0f}));
    body.animator->SetLookAtWeight(1.0f);
    body.scene.Frame(1.0f / 60.0f); // the scene's first frame sets up its lists
    test::AllocationCounter count;
    for (int frame = 0; frame < 30; ++frame) {
        body.animator->SetFloat(body.leaning, frame / 30.0f);
        body.scene.Frame(1.0f / 60.0f);
    }
    EXPECT_EQ(count.Count(), 0);
    EXPECT_EQ(calls, 31) << "once per frame by the scene";
    EXPECT_TRUE(test::Near(chestSeen, body.Local(HumanBone::Chest), 1e-3f)) << "the pass saw this frame's pose";
    EXPECT_LT(Distance(body.At(HumanBone::LeftHand), body.World({-0.30f, -0.35f, 0.25f})), 0.01f);
}

TEST(PoseAnimator, ParametersBlendTheirBonePoses)
{
    Scene scene;
    SceneObject* hand = scene.CreateObject("Hand");
    SceneObject* finger = scene.CreateObject("Finger", &hand->GetTransform());
    finger->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.1f});
    auto* pose = hand->AddComponent<PoseAnimator>();
    const int bone = pose->AddBone(finger->GetTransform());
    EXPECT_EQ(pose->AddBone(finger->GetTransform()), bone);
    const int grip = pose->AddParameter("Grip");
    const int trigger = pose->AddParameter("Trigger");
    EXPECT_EQ(pose->AddParameter("Grip"), grip);
    pose->AddKey(trigger, bone, Euler(0.0f, 0.0f, 30.0f));
    pose->AddKey(grip, bone, Euler(90.0f, 0.0f, 0.0f), {0.0f, 0.01f, 0.0f});
    EXPECT_EQ(pose->ParameterId("Trigger"), trigger);
    EXPECT_EQ(pose->ParameterId("Thumb"), -1);

    pose->SetFloat(grip, 0.5f);
    pose->Advance(0.0f);
    EXPECT_LT(Angle(finger->GetTransform().LocalRotation(), Euler(45.0f, 0.0f, 0.0f)), 0.01f);
    ExpectNear(finger->GetTransform().LocalPosition(), Vector3(0.0f, 0.005f, 0.1f), 1e-6f);

    // Both at once, in the order the parameters were added (trigger's turn after grip's).
    pose->SetFloat(grip, 1.0f);
    pose->SetFloat(trigger, 1.0f);
    pose->SetFloat(trigger, std::numeric_limits<float>::quiet_NaN()); // ignored
    pose->SetFloat(-1, 1.0f);                                         // ignored
    pose->Advance(0.0f);
    EXPECT_FLOAT_EQ(pose->GetFloat(trigger), 1.0f);
    EXPECT_FLOAT_EQ(pose->GetFloat(7), 0.0f);
    EXPECT_LT(Angle(finger->GetTransform().LocalRotation(), Euler(90.0f, 0.0f, 0.0f) * Euler(0.0f, 0.0f, 30.0f)), 0.01f);

    pose->SetFloat(grip, 0.0f);
    pose->SetFloat(trigger, 0.0f);
    pose->Advance(0.0f);
    EXPECT_LT(Angle(finger->GetTransform().LocalRotation(), kIdentityRotation), 0.01f) << "back to rest";
}

TEST(HumanSkeleton, BuildsNamedBonesThatAreFoundAgain)
{
    Scene scene;
    SceneObject* root = scene.CreateObject("Body");
    const HumanSkeletonDesc desc = HumanSkeletonDesc::Default();
    std::string error;
    ASSERT_TRUE(desc.Validate(error)) << error;
    const HumanBones built = BuildHumanSkeleton(*root, desc);
    EXPECT_EQ(FindHumanBones(root->GetTransform()), built);
    for (int i = 0; i < kHumanBoneCount; ++i) ExpectNear(built[size_t(i)]->Position(), desc.joint[size_t(i)], 1e-5f);

    HumanSkeletonDesc broken = desc;
    broken.joint[size_t(HumanBone::LeftLowerArm)] = broken.joint[size_t(HumanBone::LeftUpperArm)];
    EXPECT_FALSE(broken.Validate(error));
    EXPECT_NE(error.find("LeftLowerArm"), std::string::npos) << error;

    // An incomplete hierarchy leaves the animator unbound, and Advance does nothing.
    scene.DestroyImmediate(&built[size_t(HumanBone::RightFoot)]->Object());
    auto* animator = root->AddComponent<HumanoidAnimator>();
    animator->Bind(FindHumanBones(root->GetTransform()));
    EXPECT_FALSE(animator->Bound());
    animator->Advance(0.1f);
}

} // namespace
} // namespace engine

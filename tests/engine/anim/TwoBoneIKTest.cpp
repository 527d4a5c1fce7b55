// The limb solver: hands on their grips within a centimetre where they reach, at full
// reach along the line where not, elbows bending toward their hint, and finite
// answers in every degenerate case (straight arm, hint on the line, target at the
// shoulder); the bone aimer and the neck's limits.
#include "engine/anim/TwoBoneIK.h"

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

constexpr float kUpper = 0.30f, kLower = 0.28f;

bool Finite(const TwoBoneSolution& s) { return IsFinite(s.middle) && IsFinite(s.end); }

TEST(TwoBoneIK, LimbsReachTheirTargetsOrStopAtFullReach)
{
    const Vector3 shoulder{0.2f, 1.4f, 0.0f};
    const Vector3 elbowHint = shoulder + Vector3(0.3f, -0.5f, -0.2f); // out, down and back
    struct Case {
        const char* what;
        Vector3 target;
        bool reachable;
    };
    const Case cases[] = {
        {"stick ahead and below", shoulder + Vector3(-0.1f, -0.3f, 0.35f), true},
        {"throttle to the side", shoulder + Vector3(-0.05f, -0.35f, 0.2f), true},
        {"just inside full reach", shoulder + Normalized(Vector3(0.0f, -0.2f, 1.0f)) * 0.575f, true},
        {"a switch beyond reach", shoulder + Vector3(0.0f, 0.0f, 0.9f), false},
        {"folded against the shoulder", shoulder + Vector3(0.0f, -0.01f, 0.0f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TwoBoneSolution s = SolveTwoBone(shoulder, kUpper, kLower, c.target, elbowHint);
        ASSERT_TRUE(Finite(s));
        EXPECT_EQ(s.reached, c.reachable);
        EXPECT_NEAR(Distance(shoulder, s.middle), kUpper, 1e-4f) << "the upper arm keeps its length";
        EXPECT_NEAR(Distance(s.middle, s.end), kLower, 1e-4f) << "the forearm keeps its length";
        if (c.reachable) {
            EXPECT_LT(Distance(s.end, c.target), 0.01f) << "the hand is on its grip";
        } else {
            // Along the line to the target, as near to it as the limb allows.
            const Vector3 toTarget = Normalized(c.target - shoulder);
            const Vector3 toHand = Normalized(s.end - shoulder);
            EXPECT_GT(Dot(toTarget, toHand), 0.9999f);
        }
    }
}

TEST(TwoBoneIK, TheElbowBendsTowardItsHint)
{
    const Vector3 shoulder{0.0f};
    const Vector3 target{0.0f, -0.2f, 0.4f};
    for (const Vector3 hintDir : {Vector3(1, 0, 0), Vector3(-1, 0, 0), Vector3(0, -1, -0.5f)}) {
        const TwoBoneSolution s = SolveTwoBone(shoulder, kUpper, kLower, target, shoulder + hintDir);
        // The elbow's offset from the shoulder–hand line points to the hint's side.
        const Vector3 line = Normalized(target);
        const Vector3 offset = s.middle - line * Dot(s.middle, line);
        const Vector3 hintOffset = hintDir - line * Dot(hintDir, line);
        EXPECT_GT(Dot(offset, hintOffset), 0.0f) << "hint " << test::Str(hintDir);
    }
}

TEST(TwoBoneIK, DegenerateLimbsStayFinite)
{
    const Vector3 shoulder{0.0f, 1.0f, 0.0f};
    struct Case {
        const char* what;
        Vector3 target, hint;
    };
    const Case cases[] = {
        {"straight arm, exactly at full reach", shoulder + Vector3(0, 0, kUpper + kLower), shoulder + Vector3(1, 0, 0)},
        {"hint on the line to the target", shoulder + Vector3(0, 0, 0.4f), shoulder + Vector3(0, 0, 1.0f)},
        {"hint at the shoulder", shoulder + Vector3(0, 0, 0.4f), shoulder},
        {"target at the shoulder", shoulder, shoulder + Vector3(1, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TwoBoneSolution s = SolveTwoBone(shoulder, kUpper, kLower, c.target, c.hint);
        EXPECT_TRUE(Finite(s));
        EXPECT_NEAR(Distance(s.middle, s.end), kLower, 1e-4f);
    }
    const TwoBoneSolution straight = SolveTwoBone(shoulder, kUpper, kLower, cases[0].target, cases[0].hint);
    ExpectNear(straight.middle, shoulder + Vector3(0, 0, kUpper), 1e-3f, "a straight arm has its elbow on the line");
}

TEST(TwoBoneIK, AimedBonesPointAtTheirJointsWithoutAllocating)
{
    Scene scene("IK");
    SceneObject* arm = scene.CreateObject("Upper arm");
    SceneObject* fore = scene.CreateObject("Forearm", &arm->GetTransform());
    arm->GetTransform().SetPosition({0.0f, 1.4f, 0.0f});
    fore->GetTransform().SetLocalPosition({0.0f, -kUpper, 0.0f}); // the rest pose hangs down
    const Vector3 axis{0.0f, -1.0f, 0.0f};
    const Vector3 target{0.1f, 1.2f, 0.45f};

    test::AllocationCounter count;
    const TwoBoneSolution s = SolveTwoBone(arm->GetTransform().Position(), kUpper, kLower, target, {0.5f, 1.0f, -0.3f});
    AimBone(arm->GetTransform(), axis, s.middle);
    AimBone(fore->GetTransform(), axis, s.end);
    EXPECT_EQ(count.Count(), 0);

    ExpectNear(fore->GetTransform().Position(), s.middle, 1e-4f, "the elbow joint is where the solver put it");
    const Transform& f = fore->GetTransform();
    ExpectNear(f.Position() + f.Rotation() * axis * kLower, target, 0.01f, "the forearm's tip is on the target");
}

TEST(TwoBoneIK, TheHeadTurnsWithinItsNeck)
{
    const Quaternion rest = AngleAxis(30.0f, kUp);
    const Vector3 eye{0.0f};
    // Straight ahead of the rest pose: no turn.
    EXPECT_TRUE(test::SameRotation(LimitedLook(rest, eye, rest * kForward * 10.0f, 80.0f, 60.0f), rest, 1e-4f));
    // 45° to the right and a little down: reached.
    const Vector3 right45 = rest * Normalized(Vector3(1.0f, -0.2f, 1.0f));
    ExpectNear(LimitedLook(rest, eye, right45, 80.0f, 60.0f) * kForward, right45, 1e-3f);
    // Straight behind: held at the yaw limit.
    const Quaternion back = LimitedLook(rest, eye, rest * kBack, 80.0f, 60.0f);
    EXPECT_NEAR(Angle(back * kForward, rest * kForward), 80.0f, 0.5f);
    // At the eye, or not a number: the rest pose.
    EXPECT_TRUE(test::SameRotation(LimitedLook(rest, eye, eye, 80.0f, 60.0f), rest, 1e-6f));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(test::SameRotation(LimitedLook(rest, eye, {nan, 0, 0}, 80.0f, 60.0f), rest, 1e-6f));
}

} // namespace
} // namespace engine

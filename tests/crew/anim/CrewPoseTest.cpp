// The rules of the crew's bodies on their own: the model drawn, the lean, the body's
// rotation, the head's look, the sway and the hands' travel.

#include "crew/HandGrip.h"
#include "crew/anim/CrewAnimator.h"
#include "crew/anim/CrewHand.h"

#include "support/MathExpect.h"

#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Quaternion;
using engine::Vector3;
using vyr::CrewAnimator;
using vyr::CrewHand;
using vyr::HandGrip;

TEST(CrewModel, OnlyThePlayerSeenFromInsideLosesHisHeadAndTheSettingHidesHimThere)
{
    struct Case {
        bool player, inside, firstPersonModel;
        bool hidden, noHead;
    };
    const Case cases[] = {
        {true, true, true, false, true},    // first person, body drawn: no head
        {true, true, false, true, true},    // first person, setting 0: nothing drawn
        {true, false, false, false, false}, // external view: the whole body is back
        {true, false, true, false, false},
        {false, true, false, false, false}, // the wingman's pilot, from the player's cockpit
    };
    for (const Case& c : cases) {
        const CrewAnimator::Model m = CrewAnimator::ChooseModel(c.player, c.inside, c.firstPersonModel);
        EXPECT_EQ(m.hidden, c.hidden) << c.player << c.inside << c.firstPersonModel;
        EXPECT_EQ(m.noHead, c.noHead) << c.player << c.inside << c.firstPersonModel;
    }
}

TEST(CrewModel, TheLeanRunsFromUprightAt88CmToBentOverAt68Cm)
{
    const std::pair<float, float> cases[] = {{1.2f, 0.0f}, {0.88f, 0.0f}, {0.78f, 0.5f}, {0.68f, 1.0f}, {0.3f, 1.0f}};
    for (auto [d, lean] : cases) EXPECT_NEAR(CrewAnimator::Leaning(d), lean, 1e-5f) << d;
}

// Whatever the aircraft's attitude, the body's up runs from the seat point to the head
// and it faces the seat's forward: the quarter turn about x is the right way round in
// our axes (a turn the other way would lay the body on its back or face it backwards).
TEST(CrewModel, TheBodyStandsFromSeatToHeadAndFacesTheSeatsForward)
{
    for (const Quaternion aircraft : {engine::kIdentityRotation, engine::Euler(-20.0f, 35.0f, 60.0f), engine::Euler(10.0f, 200.0f, -150.0f)}) {
        const Vector3 seat{3.0f, 100.0f, -2.0f};
        const Vector3 head = seat + aircraft * Vector3(0.0f, 0.85f, 0.1f);
        const Vector3 seatForward = aircraft * engine::kForward;
        const Quaternion body = CrewAnimator::BodyRotation(head, seat, seatForward * 2.0f);
        EXPECT_TRUE(engine::test::Near(body * engine::kUp, engine::Normalized(head - seat), 1e-4f));
        EXPECT_GT(engine::Dot(body * engine::kForward, seatForward), 0.99f);
        EXPECT_NEAR(engine::Dot(body * engine::kForward, body * engine::kUp), 0.0f, 1e-5f);
    }
}

TEST(CrewModel, TheHeadFollowsAThirdOfThePitchNeverLooksBackAndDropsWhenDead)
{
    const Quaternion body = engine::Euler(0.0f, 90.0f, 0.0f); // facing world +x
    const Vector3 fwd = body * engine::kForward, up = body * engine::kUp, right = body * engine::kRight;
    // Up 45°: the head rises atan(0.35) ≈ 19.3°, 100 m out.
    const Vector3 upLook = CrewAnimator::HeadLook(engine::Normalized(fwd + up), fwd, body, false);
    const float elevation = std::atan2(engine::Dot(upLook, up), engine::Dot(upLook, fwd)) * engine::Rad2Deg;
    EXPECT_NEAR(elevation, std::atan(0.35f * (0.7071f + 0.0f) / (0.7071f + 0.05f)) * engine::Rad2Deg, 0.1f);
    EXPECT_GT(engine::Magnitude(upLook), 70.0f);
    // Straight back and to the right: the head looks right and ahead, not behind.
    const Vector3 backLook = CrewAnimator::HeadLook(engine::Normalized(-fwd + right), fwd, body, false);
    EXPECT_GT(engine::Dot(backLook, fwd), 0.0f);
    EXPECT_GT(engine::Dot(backLook, right), 0.0f);
    // Dead: forward and down, whatever the seat looks at.
    const Vector3 dead = CrewAnimator::HeadLook(up, fwd, body, true);
    EXPECT_GT(engine::Dot(dead, fwd), 0.0f);
    EXPECT_LT(engine::Dot(dead, up), -1.5f * engine::Dot(dead, fwd));
}

// A sudden 6 g pull from level flight: the head is pushed 5 cm down (towards the
// seat) at once, and comes back as the compensation catches up at 2 units/s (1.25 s).
// Steady level flight pushes nothing; a level bank leans the head towards the low wing.
TEST(CrewModel, ASuddenPullPushesTheHeadDownAndItRecovers)
{
    const float g = -9.81f;
    EXPECT_TRUE(engine::test::Near(CrewAnimator::SwayTarget(Vector3(0.0f), g, engine::kIdentityRotation), Vector3(0.0f), 1e-6f));
    const Vector3 pull = CrewAnimator::SwayTarget(Vector3(0.0f, 5.0f * 9.81f, 0.0f), g, engine::kIdentityRotation);
    EXPECT_TRUE(engine::test::Near(pull, Vector3(0.0f, -2.5f, 0.0f), 1e-5f));
    Vector3 comp{0.0f};
    EXPECT_NEAR(((pull - comp) * CrewAnimator::swayScale).y, -0.05f, 1e-6f);
    float t = 0.0f;
    while (engine::Magnitude(pull - comp) > 1e-4f && t < 5.0f) {
        comp = CrewAnimator::Compensate(comp, pull, 1.0f / 60.0f);
        t += 1.0f / 60.0f;
    }
    EXPECT_NEAR(t, 1.25f, 0.02f);
    // The compensation never outgrows v: the pull let go, the head springs back up by
    // no more than the pull had pushed it.
    comp = CrewAnimator::Compensate(comp, Vector3(0.0f, -0.5f, 0.0f), 1.0f / 60.0f);
    EXPECT_LE(engine::Magnitude(comp), 0.5f + 1e-6f);
    // Rolled 30° right without turning: the head goes to the right (the low side).
    const Quaternion banked = engine::AngleAxis(30.0f, engine::kBack);
    const Vector3 bank = CrewAnimator::SwayTarget(Vector3(0.0f), g, banked);
    EXPECT_GT(engine::Dot(bank, banked * engine::kRight), 0.0f);
    // A broken reading or no gravity: no sway.
    EXPECT_TRUE(engine::test::Near(CrewAnimator::SwayTarget(Vector3(NAN, 0.0f, 0.0f), g, engine::kIdentityRotation), Vector3(0.0f), 0.0f));
    EXPECT_TRUE(engine::test::Near(CrewAnimator::SwayTarget(Vector3(0.0f, 10.0f, 0.0f), 0.0f, engine::kIdentityRotation), Vector3(0.0f), 0.0f));
}

// A hand switched to a grip 0.8 m away takes half a second at 1.6 m/s; a turn of 90°
// takes 90 / 420 s; the fingers close at 5 per second and say when they moved.
TEST(CrewHandTravel, AGrip80CmAwayIsReachedInHalfASecond)
{
    CrewHand hand;
    hand.StepTowards({Vector3(0.0f), engine::kIdentityRotation}, 0.0f); // the first pose is taken at once
    const HandGrip::Pose far{Vector3(0.0f, 0.0f, 0.8f), engine::AngleAxis(90.0f, engine::kUp)};
    const float dt = 1.0f / 60.0f;
    int frames = 0, turnFrames = -1;
    while (engine::Magnitude(hand.handPos - far.position) > 1e-6f && frames < 120) {
        hand.StepTowards(far, dt);
        ++frames;
        if (turnFrames < 0 && engine::Angle(hand.handRot, far.rotation) < 1e-3f) turnFrames = frames;
    }
    EXPECT_EQ(frames, 30); // 0.5 s
    EXPECT_EQ(turnFrames, int(std::ceil(90.0f / 420.0f / dt - 1e-3f)));

    HandGrip closed;
    closed.SetGrip(1.0f);
    closed.SetTrigger(0.5f);
    EXPECT_TRUE(hand.StepFingers(closed, 0.1f));
    EXPECT_NEAR(hand.grip, 0.5f, 1e-6f);
    EXPECT_NEAR(hand.trigger, 0.5f, 1e-6f);
    EXPECT_TRUE(hand.StepFingers(closed, 0.1f));
    EXPECT_NEAR(hand.grip, 1.0f, 1e-6f);
    EXPECT_FALSE(hand.StepFingers(closed, 0.1f)) << "at the pose: nothing to advance";
}

// The offsets turn with the grip — or, with fixedRotation, with the object the grip is
// on, however the grip itself is turned.
TEST(HandGripTarget, OffsetsTurnWithTheGripOrWithTheRoot)
{
    engine::Scene scene;
    engine::SceneObject* root = scene.CreateObject("Aircraft");
    root->GetTransform().SetPositionAndRotation({10.0f, 0.0f, 0.0f}, engine::AngleAxis(90.0f, engine::kUp));
    engine::SceneObject* lever = scene.CreateObject("Lever", &root->GetTransform());
    lever->GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    lever->GetTransform().SetLocalRotation(engine::AngleAxis(40.0f, engine::kRight));
    auto* grip = lever->AddComponent<HandGrip>();
    grip->rightPosOffset = {0.0f, 0.0f, 0.1f};
    grip->leftPosOffset = {-0.2f, 0.0f, 0.0f};
    grip->rightEulerOffset = {0.0f, 0.0f, 90.0f};

    const HandGrip::Pose turned = grip->Target(true);
    EXPECT_TRUE(engine::test::Near(turned.position, lever->GetTransform().Position() + lever->GetTransform().Rotation() * Vector3(0, 0, 0.1f), 1e-5f));
    EXPECT_LT(engine::Angle(turned.rotation, lever->GetTransform().Rotation() * engine::Euler(0, 0, 90)), 1e-2f);

    grip->fixedRotation = true;
    const HandGrip::Pose fixed = grip->Target(true);
    EXPECT_TRUE(engine::test::Near(fixed.position, Vector3(10.1f, 1.0f, 0.0f), 1e-5f)); // the root's forward is world +x
    EXPECT_LT(engine::Angle(fixed.rotation, root->GetTransform().Rotation() * engine::Euler(0, 0, 90)), 1e-2f);
    EXPECT_TRUE(engine::test::Near(grip->Target(false).position, Vector3(10.0f, 1.0f, 0.2f), 1e-5f)); // the left hand, to the root's left
}

} // namespace

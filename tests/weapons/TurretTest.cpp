// The four mount kinds: rates, limit curves and their blend, traverse limits and
// wrap-around, the ball's cone and the lens's roll, the line-of-fire guard, and guns
// lost with their parts.

#include "DamageFixture.h"

#include "weapons/Gun.h"
#include "weapons/GunTrigger.h"
#include "weapons/Turret.h"
#include "weapons/TurretMounts.h"

#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <cmath>
#include <string>

namespace vyrtest {
namespace {

using engine::Vector3;

class TurretTest : public DamageFixture {
protected:
    TurretTest() { engine::RegisterPhysicsComponents(); }

    static constexpr float kStep = 1.0f / 60.0f;

    /// A stand-in aircraft 1,000 m up with a ring mount (its gun on the cradle) and a ball
    /// mount, each facing forward; `ring` and `ball` are extra fields of the two turrets.
    vyr::VyrComplex* Mounts(const std::string& ring = "", const std::string& ball = "", const std::string& ringType = "DoubleAxisTurret")
    {
        const std::string r = ring.empty() ? "" : ", " + ring;
        const std::string b = ball.empty() ? "" : ", " + ball;
        const std::string swivel = ringType == "He111Turret"
                                       ? R"(, "secondTraversor": "Ring Mount/Ring/Swivel", "elevator": "Ring Mount/Ring/Swivel/Cradle")"
                                       : R"(, "elevator": "Ring Mount/Ring/Cradle")";
        const std::string cradle = R"({ "name": "Cradle", "children": [ { "name": "Ring Gun", "position": [0, 0, 0.5], "components": [ { "type": "Gun", "controller": 0 } ] } ] })";
        const std::string ringChildren = ringType == "He111Turret" ? R"({ "name": "Swivel", "children": [ )" + cradle + " ] }" : cradle;
        return BuildAircraft(R"({ "name": "Ring Mount", "position": [0, 2, 0], "components": [ { "type": ")" + ringType +
                                 R"(", "traversor": "Ring Mount/Ring")" + swivel + r + R"( } ],
                                   "children": [ { "name": "Ring", "children": [ )" + ringChildren + R"( ] } ] },
                                 { "name": "Ball Mount", "position": [0, -2, 0], "components": [ { "type": "GimbalTurret", "rotator": "Ball Mount/Ball")" +
                                 b + R"( } ],
                                   "children": [ { "name": "Ball", "children": [ { "name": "Ball Gun", "position": [0, 0, 0.5], "components": [ { "type": "Gun", "controller": 0 } ] } ] } ] })",
                             {0.0f, 1000.0f, 0.0f});
    }
    template <typename T>
    static T* Mount(vyr::VyrComplex& a, const char* name)
    {
        for (T* t : a.Object().GetComponentsInChildren<T>())
            if (t->Object().Name() == name) return t;
        return nullptr;
    }
    /// Frames of one step each, the mount commanded toward world direction `dir` in every one.
    void Aim(vyr::Turret& t, const Vector3& dir, float seconds, bool fire = false, bool prevent = true)
    {
        for (int i = 0; i < int(seconds / kStep + 0.5f); ++i) {
            t.SetDirectionAuto(dir);
            t.Operate(fire, prevent);
            Step();
        }
    }
    static Vector3 Heading(float degrees) { return engine::AngleAxis(degrees, engine::kUp) * engine::kForward; }

    engine::PhysicsWorld world{scene};
};

TEST_F(TurretTest, ARingMountSwingsAt30DegreesASecondAndSlowerWhileItsGunsClimbOverTheStructure)
{
    vyr::VyrComplex* a = Mounts();
    auto* ring = Mount<vyr::DoubleAxisTurret>(*a, "Ring Mount");
    ASSERT_NE(ring, nullptr);
    Aim(*ring, Heading(90.0f), 2.9f);
    EXPECT_LT(ring->traverseAngle, 88.0f) << "not there before 3 s";
    Aim(*ring, Heading(90.0f), 0.2f);
    EXPECT_NEAR(ring->traverseAngle, 90.0f, 0.01f);
    EXPECT_GT(engine::Dot(ring->FiringDirection(), Heading(90.0f)), 0.9999f);

    // The same swing over a structure that rises 60 degrees in the first 30 degrees of
    // traverse: the guns climb at half the elevation rate and the ring waits on them.
    vyr::VyrComplex* b = Mounts(R"("depressionConstrain": [[0, 0, 2, 2], [30, 60, 2, 0], [360, 60]])");
    auto* high = Mount<vyr::DoubleAxisTurret>(*b, "Ring Mount");
    Aim(*high, Heading(90.0f), 3.1f);
    EXPECT_LT(high->traverseAngle, 60.0f);
    EXPECT_GE(high->elevationAngle, high->MinDepression(high->traverseAngle) - 1e-3f) << "never below the curve";
    Aim(*high, Heading(90.0f), 6.0f);
    EXPECT_NEAR(high->traverseAngle, 90.0f, 0.01f) << "it gets there in the end";
}

// Each case: the traverse limits, a manual traverse input of 1 for some seconds at 30
// degrees a second, and where the ring ends (wrapped into (−360, 360)).
struct ManualCase {
    const char* name;
    const char* limits; // extra turret fields
    float seconds;
    float expected;
};

class ManualTraverse : public TurretTest, public ::testing::WithParamInterface<ManualCase> {};

TEST_P(ManualTraverse, MovesAtItsRateAndStopsAtItsLimits)
{
    const ManualCase c = GetParam();
    vyr::VyrComplex* a = Mounts(c.limits);
    auto* ring = Mount<vyr::DoubleAxisTurret>(*a, "Ring Mount");
    for (int i = 0; i < int(c.seconds / kStep + 0.5f); ++i) {
        ring->SetManual(engine::Vector2(1.0f, 0.0f));
        ring->Operate(false, false);
        Step();
    }
    EXPECT_NEAR(ring->traverseAngle, c.expected, 0.05f);
    EXPECT_NEAR(ring->MinDepression(ring->traverseAngle), 0.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ManualTraverse,
                         ::testing::Values(ManualCase{"one_second", "", 1.0f, 30.0f},
                                           ManualCase{"stops_at_its_limit", R"("limitedTraverse": true, "traverseConstrains": [-60, 60])", 3.0f, 60.0f},
                                           ManualCase{"a_whole_turn_is_no_limit", R"("limitedTraverse": true, "traverseConstrains": [-180, 180])", 13.0f, 30.0f}),
                         [](const ::testing::TestParamInfo<ManualCase>& i) { return std::string(i.param.name); });

TEST_F(TurretTest, WithTheDefaultCurvesTheRingNeverPointsBelowItsPlaneAndTheBallStaysInItsCone)
{
    vyr::VyrComplex* a = Mounts();
    auto* ring = Mount<vyr::DoubleAxisTurret>(*a, "Ring Mount");
    auto* ball = Mount<vyr::GimbalTurret>(*a, "Ball Mount");
    const Vector3 down = engine::Normalized(Vector3(0.3f, -1.0f, 1.0f));
    Aim(*ring, down, 4.0f);
    EXPECT_GE(ring->FiringDirection().y, -1e-4f);
    const Vector3 far = engine::Normalized(Vector3(1.0f, 0.2f, 0.1f)); // about 80 degrees off
    Aim(*ball, far, 4.0f);
    EXPECT_NEAR(engine::Angle(ball->FiringDirection(), engine::kForward), 30.0f, 0.05f);
    EXPECT_LT(engine::Angle(ball->FiringDirection(), far), engine::Angle(engine::kForward, far)) << "on the cone's edge toward it";

    EXPECT_NEAR(ball->averageAngle, 30.0f, 1e-4f);
    const Vector3 at = ball->GetTransform().Position();
    EXPECT_EQ(ball->TargetAvailability(at + Heading(20.0f) * 500.0f), 1.0f);
    EXPECT_EQ(ball->TargetAvailability(at + Heading(61.0f) * 500.0f), 0.0f);
    EXPECT_EQ(ring->TargetAvailability(ring->GetTransform().Position() + Vector3(0.0f, 100.0f, 100.0f)), 1.0f);
    EXPECT_EQ(ring->TargetAvailability(ring->GetTransform().Position() + Vector3(0.0f, -100.0f, 100.0f)), 0.0f);
}

// Limit curves by direction, wrapped however far the ring has turned, and blended
// toward their animated variants (a hatch opened) by the animation factor.
TEST_F(TurretTest, TheLimitCurvesReadByDirectionWrapAndBlendWithTheirAnimatedVariants)
{
    vyr::VyrComplex* a = Mounts(R"("animatedConstrains": true, "depressionConstrain": [[0, 10], [180, -10], [360, 10]],
                                   "depressionConstrainAnimated": [[0, 30], [360, 30]])",
                                R"("animatedConstrains": true, "alphaConstrains": [[0, 10], [180, 50], [360, 10]],
                                   "animatedAlphaConstrains": [[0, 60], [360, 60]])");
    auto* ring = Mount<vyr::DoubleAxisTurret>(*a, "Ring Mount");
    auto* ball = Mount<vyr::GimbalTurret>(*a, "Ball Mount");
    ring->animationFactor = 0.0f;
    EXPECT_NEAR(ring->MinDepression(180.0f), -10.0f, 1e-3f);
    EXPECT_NEAR(ring->MinDepression(-540.0f), ring->MinDepression(180.0f), 1e-3f) << "past −360 it still reads the curve";
    EXPECT_NEAR(ring->MinDepression(-370.0f), ring->MinDepression(350.0f), 1e-3f);
    EXPECT_NEAR(ring->MinDepression(725.0f), ring->MinDepression(5.0f), 1e-3f);
    ring->animationFactor = 0.5f;
    EXPECT_NEAR(ring->MinDepression(180.0f), 10.0f, 1e-3f);
    ball->animationFactor = 0.0f;
    EXPECT_NEAR(ball->MaxAlpha(180.0f), 50.0f, 1e-3f);
    EXPECT_NEAR(ball->MaxAlpha(-180.0f), 50.0f, 1e-3f);
    ball->animationFactor = 1.0f;
    EXPECT_NEAR(ball->MaxAlpha(0.0f), 60.0f, 1e-3f);

    // The ball's cone by direction: up (θ = 180) it reaches 50 degrees, down only 10.
    ball->animationFactor = 0.0f;
    Aim(*ball, engine::Normalized(Vector3(0.0f, 1.0f, 0.3f)), 3.0f);
    EXPECT_NEAR(engine::Angle(ball->FiringDirection(), engine::kForward), 50.0f, 0.5f);
    Aim(*ball, engine::Normalized(Vector3(0.0f, -1.0f, 0.3f)), 3.0f);
    EXPECT_NEAR(engine::Angle(ball->FiringDirection(), engine::kForward), 10.0f, 0.5f);
}

// The He 111's ring-and-swivel mount reads its curve at the total azimuth; the lens of
// a lens mount rolls its long side toward the target.
TEST_F(TurretTest, TheRingAndSwivelMountReadsTheTotalAzimuthAndALensRollsTowardTheTarget)
{
    vyr::VyrComplex* a = Mounts(R"("depressionConstrain": [[0, 0, 0.5, 0.5], [90, 45, 0.5, 0], [360, 0]], "secondTraverseConstrains": [-40, 40])", "", "He111Turret");
    auto* ring = Mount<vyr::He111Turret>(*a, "Ring Mount");
    ASSERT_NE(ring, nullptr);
    ring->secondTraverseAngle = 30.0f;
    ring->traverseAngle = 0.0f;
    EXPECT_NEAR(ring->MinDepression(ring->traverseAngle), 15.0f, 0.5f) << "the curve at 30 degrees";
    // Semi-automatic: the swivel follows the target inside its limits, the ring follows the input.
    for (int i = 0; i < 120; ++i) {
        ring->SetDirectionSemi(Heading(90.0f), 1.0f);
        ring->Operate(false, false);
        Step();
    }
    EXPECT_NEAR(ring->traverseAngle, 60.0f, 0.5f) << "2 s of ring input at 30 degrees a second";
    EXPECT_NEAR(ring->traverseAngle + ring->secondTraverseAngle, 90.0f, 0.5f) << "the swivel makes up the rest";
    for (int i = 0; i < 60; ++i) {
        ring->SetDirectionSemi(Heading(150.0f), 0.0f);
        ring->Operate(false, false);
        Step();
    }
    EXPECT_NEAR(ring->secondTraverseAngle, 40.0f, 0.01f) << "at its limit";

    vyr::VyrComplex* b = BuildAircraft(R"({ "name": "Lens Mount", "components": [ { "type": "LensGimbal", "rotator": "Lens Mount/Lens/Ball", "lens": "Lens Mount/Lens" } ],
        "children": [ { "name": "Lens", "children": [ { "name": "Ball", "children": [ { "name": "Gun", "position": [0, 0, 0.5], "components": [ { "type": "Gun", "controller": 0 } ] } ] } ] } ] })",
                                       {0.0f, 1000.0f, 0.0f});
    auto* lens = Mount<vyr::LensGimbal>(*b, "Lens Mount");
    ASSERT_NE(lens, nullptr);
    const Vector3 right = engine::Normalized(Vector3(1.0f, 0.0f, 1.0f));
    Aim(*lens, right, 3.0f);
    // The lens's up turns away from the target's side, so the deflection lies toward θ = 0.
    EXPECT_LT(engine::Dot(lens->lens->GetTransform().Up(), engine::kRight), -0.99f);
    EXPECT_GT(engine::Dot(lens->FiringDirection(), right), engine::Dot(engine::kForward, right));
}

// The 10 m rule: a hull 5 m ahead of the guns holds them (with prevention asked for or
// set on the mount); 12 m ahead it does not; without prevention they fire anyway.
TEST_F(TurretTest, AnAircraftWithin10MetresOnTheLineOfFireHoldsEveryGun)
{
    struct Case {
        float obstacle; // m ahead of the mounts
        bool prevent;
        bool fires;
    };
    for (const Case c : {Case{5.0f, true, false}, Case{12.0f, true, true}, Case{5.0f, false, true}}) {
        SCOPED_TRACE(std::to_string(c.obstacle) + (c.prevent ? " m, prevention" : " m, none"));
        vyr::VyrComplex* a = Mounts();
        engine::SceneObject* wall = Build(R"({ "name": "Other Aircraft", "layer": 9, "components": [ { "type": "BoxCollider", "size": [20, 20, 1] } ] })",
                                          a->GetTransform().Position() + Vector3(0.0f, 0.0f, c.obstacle + 0.5f));
        Step();
        auto* ring = Mount<vyr::DoubleAxisTurret>(*a, "Ring Mount");
        EXPECT_EQ(ring->LineOfFireBlocked(), c.obstacle < 10.0f);
        Aim(*ring, engine::kForward, 0.5f, true, c.prevent);
        const vyr::Gun* gun = ring->WorkingGuns().front();
        EXPECT_EQ(gun->roundsFired > 0, c.fires);
        scene.DestroyImmediate(wall);
        scene.DestroyImmediate(&a->Object());
    }
}

// A gun lost with its part is skipped: the mount reads and fires the ones left, and
// with none left it still moves and reports its own forward.
TEST_F(TurretTest, AGunTornOffOrDestroyedIsSkipped)
{
    vyr::VyrComplex* a = Mounts();
    auto* ball = Mount<vyr::GimbalTurret>(*a, "Ball Mount");
    ASSERT_EQ(ball->WorkingGuns().size(), 1u);
    EXPECT_TRUE(ball->PilotMainGun() == false) << "a gunner's gun";
    vyr::Gun* gun = ball->WorkingGuns().front();
    gun->Detach();
    Step();
    EXPECT_TRUE(ball->WorkingGuns().empty()) << "torn off with its part";
    EXPECT_EQ(ball->MuzzleVelocity(), 0.0f);
    EXPECT_EQ(ball->ChamberedRound(), nullptr);
    EXPECT_FALSE(ball->IsFiring());
    Aim(*ball, Heading(20.0f), 1.0f, true);
    EXPECT_NEAR(engine::Angle(ball->GetTransform().Forward(), ball->FiringDirection()), 0.0f, 1e-3f);

    auto* ring = Mount<vyr::DoubleAxisTurret>(*a, "Ring Mount");
    scene.DestroyImmediate(&ring->WorkingGuns().front()->Object());
    EXPECT_TRUE(ring->WorkingGuns().empty()) << "destroyed";
    Aim(*ring, Heading(20.0f), 0.5f, true);
}

} // namespace
} // namespace vyrtest

// The wheel contact on a four-wheeled body: resting compression, braking, drive,
// side grip, steering direction and a retracted wheel.

#include "PhysicsFixture.h"

#include "engine/physics/WheelCollider.h"
#include "engine/scene/Debug.h"
#include "engine/scene/DebugDraw.h"

#include <cmath>

namespace vyrtest {
namespace {

using engine::Vector3;

constexpr float kMass = 1000.0f;
constexpr float kSpring = 35000.0f;
constexpr float kRadius = 0.4f;
constexpr float kTravel = 0.3f;

class WheelTest : public PhysicsTest {
protected:
    WheelTest()
    {
        Ground(0.0f);
        auto* root = Object("Cart", {0.0f, 1.0f, 0.0f});
        body = root->AddComponent<engine::Rigidbody>();
        body->SetMass(kMass);
        body->SetInertiaTensor({800.0f, 1000.0f, 500.0f});
        const Vector3 corners[] = {{-1.0f, 0.0f, 1.5f}, {1.0f, 0.0f, 1.5f}, {-1.0f, 0.0f, -1.5f}, {1.0f, 0.0f, -1.5f}};
        for (const Vector3& c : corners) {
            auto* w = Object("Wheel", c, &root->GetTransform())->AddComponent<engine::WheelCollider>();
            w->radius = kRadius;
            w->suspensionDistance = kTravel;
            w->suspensionSpring.spring = kSpring;
            w->suspensionSpring.damper = 4500.0f;
            wheels.push_back(w);
        }
        Step(4 * 60); // settle
    }

    void Brake(float torque)
    {
        for (auto* w : wheels) w->brakeTorque = torque;
    }

    engine::Rigidbody* body = nullptr;
    std::vector<engine::WheelCollider*> wheels;
};

TEST_F(WheelTest, SettlesOnItsSpringsAtTheExpectedCompression)
{
    const float compression = kMass * 9.81f / (4.0f * kSpring);
    // Wheel centres sit level with the body's origin: the ray length less the compression.
    EXPECT_NEAR(body->GetTransform().Position().y, kTravel + kRadius - compression, 2e-3f);
    EXPECT_LT(glm::length(body->Velocity()), 0.01f);
    for (auto* w : wheels) {
        engine::WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_NEAR(hit.force, kMass * 9.81f / 4.0f, 0.01f * kMass * 9.81f / 4.0f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
        EXPECT_EQ(hit.collider->Name(), "Ground");
        Vector3 p;
        engine::Quaternion q;
        w->GetWorldPose(p, q);
        EXPECT_NEAR(p.y, kRadius, 2e-3f); // the wheel stands on the ground
    }
}

TEST_F(WheelTest, DebugDrawingShowsEachRayToTheGroundAndItsPush)
{
    engine::DebugDraw& draw = engine::DebugDraw::Shared();
    draw.SetOn(true);
    Step(1);
    const std::vector<engine::DebugDraw::Line> lines(draw.Lines(0).begin(), draw.Lines(0).end());
    draw.SetOn(false);
    ASSERT_EQ(lines.size(), 2 * wheels.size()) << "per wheel: the ray to the ground and the ground's push";
    for (size_t i = 0; i < lines.size(); i += 2) {
        EXPECT_NEAR(lines[i].to.y, 0.0f, 1e-3f) << "the ray ends on the ground";
        EXPECT_NEAR(lines[i + 1].to.y - lines[i + 1].from.y, kMass * 9.81f / 4.0f * 1e-4f, 0.05f) << "1 m per 10 kN, up";
    }
}

TEST_F(WheelTest, BrakesStopTheRollWithinTheSlidingDistance)
{
    body->SetVelocity({0.0f, 0.0f, 10.0f});
    Step(30); // rolling freely
    const float rolling = body->Velocity().z;
    EXPECT_GT(rolling, 9.8f);
    EXPECT_NEAR(wheels[0]->Rpm(), rolling / kRadius * 60.0f / (2.0f * engine::kPi), 1.0f);

    const float start = body->GetTransform().Position().z;
    Brake(5000.0f); // far beyond the grip: the wheels lock
    Step(4 * 60);
    EXPECT_LT(glm::length(body->Velocity()), 0.05f);
    EXPECT_NEAR(wheels[0]->Rpm(), 0.0f, 0.1f);
    // Locked wheels slide at the asymptote's grip, 0.5 g: v^2 / g.
    const float sliding = rolling * rolling / 9.81f;
    const float travelled = body->GetTransform().Position().z - start;
    EXPECT_GT(travelled, 0.8f * sliding);
    EXPECT_LT(travelled, 1.1f * sliding);
    // And it stays stopped.
    const float stopped = body->GetTransform().Position().z;
    Step(60);
    EXPECT_NEAR(body->GetTransform().Position().z, stopped, 0.01f);
}

TEST_F(WheelTest, WithoutBrakesItRollsOn)
{
    body->SetVelocity({0.0f, 0.0f, 10.0f});
    const float start = body->GetTransform().Position().z;
    Step(4 * 60);
    EXPECT_GT(body->GetTransform().Position().z - start, 35.0f);
}

TEST_F(WheelTest, MotorTorqueDrivesAndSideGripHolds)
{
    for (auto* w : wheels) w->motorTorque = 400.0f;
    Step(60);
    // 4 x 400 N·m / 0.4 m = 4000 N on 1000 kg, a little less for rolling resistance.
    EXPECT_NEAR(body->Velocity().z, 4.0f, 0.3f);
    for (auto* w : wheels) w->motorTorque = 0.0f;

    // Pushed sideways, the tyres take the sideways speed out within a fraction of a second.
    body->SetVelocity({3.0f, 0.0f, body->Velocity().z});
    Step(30);
    EXPECT_LT(std::fabs(body->Velocity().x), 0.1f);
    EXPECT_GT(body->Velocity().z, 3.0f);
}

TEST_F(WheelTest, APositiveSteerAngleTurnsRight)
{
    body->SetVelocity({0.0f, 0.0f, 5.0f});
    wheels[0]->steerAngle = 15.0f; // front wheels
    wheels[1]->steerAngle = 15.0f;
    Step(2 * 60);
    EXPECT_GT(body->GetTransform().Position().x, 0.5f);
    EXPECT_GT(body->GetTransform().Forward().x, 0.1f);
}

TEST_F(WheelTest, AWheelOfZeroRadiusNeverTouches)
{
    wheels[0]->radius = 0.0f;
    Step();
    engine::WheelHit hit;
    EXPECT_FALSE(wheels[0]->IsGrounded());
    EXPECT_FALSE(wheels[0]->GetGroundHit(hit));
    EXPECT_TRUE(wheels[1]->IsGrounded());
}

TEST_F(WheelTest, ATyreOrStrutSetPastItsBoundsCastsABoundedRayAndSaysSoOnce)
{
    // A ray of 1e12 m would make the physics walk a height field cell by cell for ever:
    // whatever code set, the contact casts no longer than the largest tyre and strut.
    engine::DebugCapture log;
    wheels[0]->radius = 1e12f;
    wheels[0]->suspensionDistance = 1e12f;
    Step(2);
    EXPECT_EQ(wheels[0]->radius, engine::kMaxWheelRadius);
    EXPECT_EQ(wheels[0]->suspensionDistance, engine::kMaxSuspensionDistance);
    EXPECT_EQ(log.Count("out-of-range"), 1);
    EXPECT_TRUE(wheels[0]->IsGrounded());
}

} // namespace
} // namespace vyrtest

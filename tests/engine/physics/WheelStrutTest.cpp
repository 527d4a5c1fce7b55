// The wheel contact under a body that stands nose up on tilted struts (a
// tail-dragger) and under a body that rolls easily: the strut's tilt neither
// pushes the body over the ground nor reads as compression when rolling, and the
// tyres hold a light-rolling body still instead of chattering under it.

#include "PhysicsFixture.h"

#include "engine/math/Rotation.h"
#include "engine/physics/WheelCollider.h"

#include <cmath>

namespace vyrtest {
namespace {

using engine::Vector3;

constexpr float kMass = 1000.0f;

class WheelStrutTest : public PhysicsTest {
protected:
    /// A cart on four contacts whose struts lean back by `tilt` degrees, with principal inertia `inertia`.
    void Build(float tilt, const Vector3& inertia, float damper = 4500.0f)
    {
        Ground(0.0f);
        auto* root = Object("Cart", {0.0f, 1.0f, 0.0f});
        body = root->AddComponent<engine::Rigidbody>();
        body->SetMass(kMass);
        body->SetInertiaTensor(inertia);
        const Vector3 corners[] = {{-1.0f, 0.0f, 1.5f}, {1.0f, 0.0f, 1.5f}, {-1.0f, 0.0f, -1.5f}, {1.0f, 0.0f, -1.5f}};
        for (const Vector3& c : corners) {
            engine::SceneObject* o = Object("Wheel", c, &root->GetTransform());
            o->GetTransform().SetLocalRotation(engine::Euler(-tilt, 0.0f, 0.0f));
            auto* w = o->AddComponent<engine::WheelCollider>();
            w->radius = 0.4f;
            w->suspensionDistance = 0.3f;
            w->suspensionSpring.spring = 35000.0f;
            w->suspensionSpring.damper = damper;
            wheels.push_back(w);
        }
        Step(4 * 60);
    }

    float Load(int i) const
    {
        engine::WheelHit hit;
        return wheels[size_t(i)]->GetGroundHit(hit) ? hit.force : 0.0f;
    }

    engine::Rigidbody* body = nullptr;
    std::vector<engine::WheelCollider*> wheels;
};

TEST_F(WheelStrutTest, BrakedOnLeaningStrutsItStandsStill)
{
    Build(11.0f, {800.0f, 1000.0f, 500.0f});
    for (auto* w : wheels) w->brakeTorque = 2000.0f;
    const Vector3 start = body->GetTransform().Position();
    Step(10 * 60);
    EXPECT_LT(glm::length(body->Velocity()), 1e-3f);
    EXPECT_LT(glm::length(body->GetTransform().Position() - start), 0.01f) << "no creep over the ground";
}

TEST_F(WheelStrutTest, RollingOnLeaningStrutsKeepsItsHeightAndLoad)
{
    Build(11.0f, {800.0f, 1000.0f, 500.0f});
    const float height = body->GetTransform().Position().y;
    body->SetVelocity({0.0f, 0.0f, 20.0f});
    float highest = height, lowest = height;
    for (int i = 0; i < 120; ++i) {
        Step(1);
        highest = std::max(highest, body->GetTransform().Position().y);
        lowest = std::min(lowest, body->GetTransform().Position().y);
    }
    EXPECT_LT(highest - lowest, 0.01f) << "the damper must not read rolling as compression";
    float total = 0.0f;
    for (int i = 0; i < 4; ++i) total += Load(i);
    EXPECT_NEAR(total, kMass * 9.81f, 0.02f * kMass * 9.81f);
}

TEST_F(WheelStrutTest, ALightRollingBodyRestsEvenlyWithoutChatter)
{
    // The contacts 0.6 m below a body with little roll inertia: sideways, each meets far
    // less than its share of the mass.
    Build(0.0f, {800.0f, 1000.0f, 60.0f}, 500.0f); // a soft damper: the roll mode itself stays stable
    body->SetVelocity({0.5f, 0.0f, 0.0f}); // a sideways nudge
    Step(3 * 60);
    EXPECT_LT(glm::length(body->AngularVelocity()), 0.01f) << "no rocking";
    EXPECT_LT(glm::length(body->Velocity()), 0.01f);
    for (int i = 1; i < 4; ++i) EXPECT_NEAR(Load(i), Load(0), 0.02f * Load(0)) << "wheel " << i;
}

} // namespace
} // namespace vyrtest

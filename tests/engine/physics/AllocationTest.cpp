// Nothing allocates per physics step once a scene has run for a while: bodies
// flying and resting, a round's trigger moved through a bubble, wheels rolling,
// contacts reported and rays cast. Counted through the program's allocation counter (ours)
// and Bullet's allocator hook (Bullet's own). Part colliders are switched during
// the warm-up only: a switch rebuilds Bullet's pair algorithms, an event rather
// than a per-step cost.

#include "PhysicsFixture.h"

#include "engine/physics/WheelCollider.h"
#include "support/AllocationCounter.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<long> bulletCalls{0};

// Bullet's default allocator sits on malloc and free: counting in front of them
// keeps blocks from before and after the swap interchangeable.
void* CountedBulletAlloc(size_t size)
{
    ++bulletCalls;
    return std::malloc(size);
}
void CountedBulletFree(void* p) { std::free(p); }
} // namespace


namespace vyrtest {
namespace {

using engine::Vector3;

// Touches every contact hook without allocating.
class Counter : public engine::Component {
public:
    int calls = 0;
    void OnTriggerEnter(engine::Collider&) override { ++calls; }
    void OnTriggerStay(engine::Collider&) override { ++calls; }
    void OnTriggerExit(engine::Collider&) override { ++calls; }
    void OnCollisionEnter(const engine::Collision& c) override { calls += c.ContactCount(); }
    void OnCollisionStay(const engine::Collision& c) override { calls += c.ContactCount(); }
    void OnCollisionExit(const engine::Collision&) override { ++calls; }
};

class Busy : public engine::Component {
public:
    engine::Rigidbody* flyer = nullptr;
    engine::Collider* round = nullptr;
    std::vector<engine::Collider*> parts;
    std::vector<engine::RaycastHit> hits;
    int step = 0;
    void FixedUpdate() override
    {
        ++step;
        flyer->AddForceAtPosition({0.0f, 3000.0f * 9.81f, 10.0f}, flyer->Position() + Vector3(1, 0, 0));
        round->GetTransform().SetPosition({0.0f, 200.0f, float(step % 40) - 20.0f});
        if (step % 30 == 0 && step <= 210) // ends switched off, as in flight
            for (auto* p : parts) p->SetEnabled(!p->Enabled());
        engine::RaycastHit hit;
        engine::Physics::Raycast(GetScene(), {0, 300, 0}, {0, -1, 0}, 1000.0f, engine::Layers::kAll, true, hit);
        engine::Physics::RaycastAll(GetScene(), {0, 300, 0}, {0, -1, 0}, 1000.0f, engine::Layers::kAll, true, hits);
    }
};

class AllocationTest : public PhysicsTest {};

TEST_F(AllocationTest, StepsAllocateNothingOnceWarm)
{
    Ground(0.0f)->Object().AddComponent<Counter>();
    // Crates resting on the ground, reporting contacts.
    for (int i = 0; i < 4; ++i) Box("Crate", {float(i) * 3.0f, 0.5f, 5.0f}, {1, 1, 1}, 10.0f)->Object().AddComponent<Counter>();
    // An aircraft with a bubble and part colliders that switch.
    auto* root = Object("Aircraft", {0.0f, 200.0f, 0.0f});
    auto* flyer = root->AddComponent<engine::Rigidbody>();
    flyer->SetMass(3000.0f);
    flyer->SetInertiaTensor({1e4f, 1e4f, 1e4f});
    auto* bubble = Object("Bubble", {0, 0, 0}, &root->GetTransform())->AddComponent<engine::SphereCollider>();
    bubble->SetRadius(10.0f);
    bubble->SetTrigger(true);
    bubble->Object().AddComponent<Counter>();
    auto* busy = scene.CreateObject("Busy")->AddComponent<Busy>();
    busy->flyer = flyer;
    for (int j = 0; j < 10; ++j)
        busy->parts.push_back(Object("Part", {float(j) - 5.0f, 0, 0}, &root->GetTransform())->AddComponent<engine::BoxCollider>());
    auto* round = StaticBox("Round", {0, 200, -20}, {0.1f, 0.1f, 2.0f});
    round->SetTrigger(true);
    round->Object().AddComponent<Counter>();
    busy->round = round;
    // A cart on its wheels.
    auto* cart = Object("Cart", {20.0f, 1.0f, 0.0f});
    auto* cartBody = cart->AddComponent<engine::Rigidbody>();
    cartBody->SetMass(500.0f);
    cartBody->SetInertiaTensor({500, 500, 500});
    for (const Vector3 c : {Vector3(-1, 0, 1), Vector3(1, 0, 1), Vector3(-1, 0, -1), Vector3(1, 0, -1)})
        Object("Wheel", c, &cart->GetTransform())->AddComponent<engine::WheelCollider>()->motorTorque = 50.0f;

    Step(240); // long enough for every buffer to reach its size
    btAlignedAllocSetCustom(&CountedBulletAlloc, &CountedBulletFree);
    const engine::test::AllocationCounter ours;
    const long bullets = bulletCalls;
    Step(120);
    const long ourSteps = ours.Count(), bulletSteps = bulletCalls - bullets;
    btAlignedAllocSetCustom(nullptr, nullptr);
    EXPECT_EQ(ourSteps, 0);
    EXPECT_EQ(bulletSteps, 0);
    EXPECT_GT(bubble->Object().GetComponent<Counter>()->calls, 0);
}

} // namespace
} // namespace vyrtest

#include "CoreFixture.h"

#include "core/Mass.h"
#include "core/VyrComplex.h"
#include "core/VyrPart.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Debug.h"
#include "support/MathExpect.h"

#include <cmath>
#include <limits>

namespace {

using engine::Vector3;
using vyr::Mass;
using vyr::VyrComplex;
using vyr::VyrPart;

struct TestAircraft : VyrComplex {
    bool IsAircraft() const override { return true; }
};

/// A part that carries a load (a tank, a magazine) on top of its structure.
struct LoadedPart : VyrPart {
    float load = 0.0f;
    float Mass() const override { return emptyMass + load; }
};

/// An airframe section whose size-based estimate is set by the test.
struct TestSection : VyrPart {
    float estimate = 0.0f;
    float ApproximateMass() const override { return estimate; }
};

using engine::test::ExpectNear;

class MassTest : public vyrtest::CoreFixture {
protected:
    template <typename T>
    T* AddPart(engine::SceneObject& root, const Vector3& local, float emptyMass)
    {
        engine::SceneObject* child = scene.CreateObject("Part", &root.GetTransform());
        child->GetTransform().SetLocalPosition(local);
        T* p = child->AddComponent<T>();
        p->emptyMass = emptyMass;
        return p;
    }
};

TEST(MassSums, AddingAndRemovingMovesTheCentre)
{
    struct Case {
        const char* name;
        Mass a, b;
        bool subtract;
        Mass expected;
    };
    const Case cases[] = {
        {"equal masses meet halfway", {10, {0, 0, 2}}, {10, {0, 0, -2}}, false, {20, {0, 0, 0}}},
        {"the heavier pulls", {30, {1, 0, 0}}, {10, {-3, 0, 0}}, false, {40, {0, 0, 0}}},
        {"removing moves away from the removed point", {40, {0, 0, 0}}, {10, {-3, 0, 0}}, true, {30, {1, 0, 0}}},
        {"a negative mass removes too", {40, {0, 0, 0}}, {-10, {-3, 0, 0}}, false, {30, {1, 0, 0}}},
        {"removing the whole mass leaves 0 at the origin", {25, {4, 5, 6}}, {25, {4, 5, 6}}, true, {0, {0, 0, 0}}},
        {"removing more than there is leaves 0 at the origin", {5, {4, 5, 6}}, {9, {1, 1, 1}}, true, {0, {0, 0, 0}}},
        {"nothing plus nothing", {0, {0, 0, 0}}, {0, {7, 7, 7}}, false, {0, {0, 0, 0}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const Mass a = k.a;
        const Mass b = k.b;
        const Mass r = k.subtract ? a - b : a + b;
        EXPECT_NEAR(r.mass, k.expected.mass, 1e-5f);
        ExpectNear(r.center, k.expected.center);
        // Operands are values: neither changes.
        EXPECT_EQ(a.mass, k.a.mass);
        EXPECT_EQ(b.mass, k.b.mass);
        EXPECT_EQ(b.center, k.b.center);
    }
}

TEST_F(MassTest, TheComplexSumsItsPartsAndTakesTheEmptyInertia)
{
    engine::SceneObject* root = scene.CreateObject("Plane");
    auto* engine = AddPart<VyrPart>(*root, {0, 0, 2}, 300.0f);
    auto* tank = AddPart<LoadedPart>(*root, {0, 1, 0}, 20.0f);
    tank->load = 180.0f; // full of fuel
    auto* tail = AddPart<VyrPart>(*root, {0, 0, -4}, 100.0f);
    auto* plane = root->AddComponent<TestAircraft>();
    plane->Initialize();
    ASSERT_EQ(plane->parts.size(), 3u);

    // Current masses: the fuel counts.
    EXPECT_FLOAT_EQ(plane->GetMass(), 600.0f);
    ExpectNear(plane->GetCenterOfMass(), Vector3(0, 200.0f / 600.0f, (600.0f - 400.0f) / 600.0f));
    EXPECT_FLOAT_EQ(plane->rb->Mass(), 600.0f);
    ExpectNear(plane->rb->CenterOfMass(), plane->GetCenterOfMass());

    // Inertia of the empty aircraft about the root's axes, × 1.1: the fuel does not count.
    const Vector3 empty(300 * 4 + 20 * 1 + 100 * 16, 300 * 4 + 100 * 16, 20 * 1);
    ExpectNear(Mass::InertiaMoment(plane->parts, true), empty, 1e-2f);
    ExpectNear(plane->rb->InertiaTensor(), 1.1f * empty, 1e-1f);
    const Vector3 loaded = Mass::InertiaMoment(plane->parts, false);
    EXPECT_GT(loaded.x, empty.x);

    (void)engine;
    (void)tail;
}

TEST_F(MassTest, PartsWithoutMassGiveMassZeroAtTheOrigin)
{
    engine::SceneObject* root = scene.CreateObject("Debris");
    AddPart<VyrPart>(*root, {3, 0, 0}, 0.0f);
    AddPart<VyrPart>(*root, {0, 0, 5}, 0.0f);
    auto* debris = root->AddComponent<VyrComplex>();
    debris->Initialize();
    EXPECT_EQ(debris->GetMass(), 0.0f);
    EXPECT_EQ(debris->GetCenterOfMass(), Vector3(0.0f));
    // The body keeps a mass it can move with.
    EXPECT_FLOAT_EQ(debris->rb->Mass(), VyrComplex::kMinimumBodyMass);
}

TEST_F(MassTest, ShiftingByKilogramsKeepsTheCentreAndNeverEmptiesTheBody)
{
    engine::SceneObject* root = scene.CreateObject("Plane");
    AddPart<VyrPart>(*root, {0, 0, 1}, 100.0f);
    AddPart<VyrPart>(*root, {0, 0, -1}, 300.0f);
    auto* plane = root->AddComponent<TestAircraft>();
    plane->Initialize();
    const Vector3 center = plane->rb->CenterOfMass();

    plane->ShiftMass(-50.0f); // fuel burnt
    EXPECT_FLOAT_EQ(plane->GetMass(), 350.0f);
    EXPECT_FLOAT_EQ(plane->rb->Mass(), 350.0f);
    EXPECT_EQ(plane->rb->CenterOfMass(), center);
    EXPECT_EQ(plane->GetCenterOfMass(), center);

    {
        engine::DebugCapture capture;
        plane->ShiftMass(std::numeric_limits<float>::quiet_NaN());
        EXPECT_TRUE(capture.Contains("not a number"));
    }
    EXPECT_FLOAT_EQ(plane->GetMass(), 350.0f);

    plane->ShiftMass(-1000.0f);
    EXPECT_FLOAT_EQ(plane->GetMass(), VyrComplex::kMinimumBodyMass);
    EXPECT_FLOAT_EQ(plane->rb->Mass(), VyrComplex::kMinimumBodyMass);

    // Debris lighter than the floor is not made heavier by a loss.
    engine::SceneObject* chip = scene.CreateObject("Chip");
    AddPart<VyrPart>(*chip, {0, 0, 0}, 0.5f);
    auto* debris = chip->AddComponent<VyrComplex>();
    debris->Initialize();
    debris->ShiftMass(-0.1f);
    EXPECT_FLOAT_EQ(debris->GetMass(), 0.5f);
}

TEST_F(MassTest, PartsAddedAndRemovedRoundTrip)
{
    engine::SceneObject* root = scene.CreateObject("Plane");
    AddPart<VyrPart>(*root, {0, 0, 2}, 400.0f);
    AddPart<VyrPart>(*root, {0, 0, -1}, 200.0f);
    auto* wingLeft = AddPart<VyrPart>(*root, {-4, 0, 0}, 80.0f);
    auto* gun = AddPart<LoadedPart>(*root, {1, -0.5f, 1.5f}, 40.0f);
    gun->load = 25.0f;
    auto* plane = root->AddComponent<TestAircraft>();
    plane->Initialize();
    const float startMass = plane->GetMass();
    const Vector3 startCenter = plane->GetCenterOfMass();

    // A part torn off: its mass leaves and the centre moves away from it.
    const Mass wing(*wingLeft, false);
    plane->ShiftMass(-wing);
    EXPECT_FLOAT_EQ(plane->GetMass(), startMass - 80.0f);
    EXPECT_GT(plane->GetCenterOfMass().x, startCenter.x);
    ExpectNear(plane->rb->CenterOfMass(), plane->GetCenterOfMass());

    const Mass loadedGun(*gun, false);
    plane->ShiftMass(-loadedGun);
    EXPECT_FLOAT_EQ(plane->GetMass(), startMass - 80.0f - 65.0f);

    // Put back in the other order: the same total and centre as at the start.
    plane->ShiftMass(wing);
    plane->ShiftMass(loadedGun);
    EXPECT_NEAR(plane->GetMass(), startMass, 1e-3f);
    ExpectNear(plane->GetCenterOfMass(), startCenter);
    EXPECT_EQ(wing.mass, 80.0f); // the masses used stay what they were
}

TEST_F(MassTest, AutoMassBalancesTheAirframeOnTheTarget)
{
    struct Case {
        const char* name;
        float fixedMass;      // kg at fixedZ (0 for none)
        float fixedZ;
        float targetMass;
        float targetZ;
        float forwardAfter;   // kg of the forward section, aft section
        float aftAfter;
    };
    const Case cases[] = {
        // Forward 100 kg at z 2, aft 100 kg at z −2, target z 1: x = 50.
        {"the airframe alone", 0.0f, 0.0f, 200.0f, 1.0f, 150.0f, 50.0f},
        {"centred already", 0.0f, 0.0f, 200.0f, 0.0f, 100.0f, 100.0f},
        // An engine ahead: the airframe weighs 200 kg and must centre at z 0.
        {"with a fixed engine", 100.0f, 3.0f, 300.0f, 1.0f, 100.0f, 100.0f},
        {"with a fixed tail weight", 50.0f, -6.0f, 450.0f, 0.0f, 275.0f, 125.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        engine::SceneObject* root = scene.CreateObject("Plane");
        auto* plane = root->AddComponent<TestAircraft>();
        auto* forward = AddPart<TestSection>(*root, {0, 0, 2}, 1.0f);
        auto* aft = AddPart<TestSection>(*root, {0, 0, -2}, 1.0f);
        forward->estimate = 30.0f; // only the ratio of the estimates matters
        aft->estimate = 30.0f;
        if (k.fixedMass > 0.0f) AddPart<VyrPart>(*root, {0, 0, k.fixedZ}, k.fixedMass);

        EXPECT_TRUE(Mass::ComputeAutoMass(*plane, {forward, aft}, Mass::AutoMassTarget(k.targetMass, k.targetZ)));
        EXPECT_NEAR(forward->emptyMass, k.forwardAfter, 1e-2f);
        EXPECT_NEAR(aft->emptyMass, k.aftAfter, 1e-2f);
        const Mass whole(root->GetComponentsInChildren<VyrPart>(), true);
        EXPECT_NEAR(whole.mass, k.targetMass, 1e-2f);
        EXPECT_NEAR(whole.center.z, k.targetZ, 1e-4f);
        scene.DestroyImmediate(root);
    }
}

TEST_F(MassTest, AutoMassErrorsLeaveTheTemplateUnchanged)
{
    struct Case {
        const char* name;
        float targetMass;
        float targetZ;
        float estimate;   // of each section
        const char* error;
    };
    const Case cases[] = {
        {"target below the fixed parts", 80.0f, 0.0f, 10.0f,
         "Target mass is too small, fixed mass parts already go above that weight !"},
        {"target equal to the fixed parts", 100.0f, 0.0f, 10.0f,
         "Target mass is too small, fixed mass parts already go above that weight !"},
        {"centre ahead of every section", 400.0f, 5.0f, 10.0f, "Target center of gravity is impossible to reach"},
        {"centre behind every section", 400.0f, -5.0f, 10.0f, "Target center of gravity is impossible to reach"},
        {"sections of no size", 400.0f, 0.0f, 0.0f, "no mass to distribute"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        engine::SceneObject* root = scene.CreateObject("Spitfire");
        auto* plane = root->AddComponent<TestAircraft>();
        auto* forward = AddPart<TestSection>(*root, {0, 0, 2}, 11.0f);
        auto* aft = AddPart<TestSection>(*root, {0, 0, -2}, 13.0f);
        forward->estimate = aft->estimate = k.estimate;
        AddPart<VyrPart>(*root, {0, 0, 0}, 100.0f); // the engine

        engine::DebugCapture capture;
        EXPECT_FALSE(Mass::ComputeAutoMass(*plane, {forward, aft}, Mass::AutoMassTarget(k.targetMass, k.targetZ)));
        ASSERT_EQ(capture.Messages().size(), 1u);
        EXPECT_EQ(capture.Messages()[0].level, engine::Debug::Level::Error);
        EXPECT_NE(capture.Messages()[0].text.find(k.error), std::string::npos) << capture.Messages()[0].text;
        EXPECT_EQ(capture.Messages()[0].context, "Spitfire");
        EXPECT_EQ(forward->emptyMass, 11.0f);
        EXPECT_EQ(aft->emptyMass, 13.0f);
        scene.DestroyImmediate(root);
    }
}

} // namespace

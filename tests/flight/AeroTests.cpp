// The force element of one surface on a body of its own: the angle it measures,
// the force it pushes with, and what it does at rest, under water and without an
// airfoil. Gravity is off and the body heavy, so that one step's change of
// velocity is the element's force alone.

#include "AirframeFixture.h"

#include "core/Aerodynamics.h"
#include "flight/Aero.h"
#include "flight/Quad.h"
#include "flight/Airfoil.h"
#include "flight/BoundedAirframe.h"
#include "flight/FuselageCore.h"
#include "flight/ShapedAirframe.h"
#include "flight/Stabilizer.h"

#include "engine/math/Rotation.h"
#include "engine/scene/Debug.h"

#include <cmath>

namespace vyrtest {
namespace {

using engine::Vector3;

constexpr float kMass = 1000.0f;

class ForceElement : public AirframeFixture {
protected:
    ForceElement() { engine::Physics::SetGravity({0.0f, 0.0f, 0.0f}); }
    ~ForceElement() override { engine::Physics::SetGravity({0.0f, -9.81f, 0.0f}); }

    /// A plain complex (no aircraft) carrying one surface named "Surface" of `type`, a 2 m × 1 m
    /// shape spanning local x, or rolled upright (a fin) when `fin`.
    vyr::VyrComplex* Body(const Vector3& position, const char* type = "ShapedAirframe",
                          const char* foil = "airfoils/naca0012", bool fin = false)
    {
        nlohmann::json surface = {{"type", type}, {"material", {{"hpPerSq", 5}}}};
        if (foil) surface["foil"] = foil;
        const nlohmann::json json = {
            {"name", "Body"},
            {"components", {{{"type", "VyrComplex"}}}},
            {"children",
             {{{"name", "Surface"},
               {"components", {surface}},
               {"children",
                {{{"name", "Surface Shape"},
                  {"rotation", {0, 0, fin ? 90 : 0}},
                  {"scale", {2, 1, 1}}}}}}}}};
        auto* complex = Build(json, position)->GetComponent<vyr::VyrComplex>();
        complex->Initialize();
        complex->rb->SetMass(kMass);
        complex->rb->SetCenterOfMass(engine::kZero);
        complex->rb->SetInertiaTensor({1e6f, 1e6f, 1e6f});
        return complex;
    }

    vyr::VyrAirframe* Surface() { return Find<vyr::VyrAirframe>("Surface"); }

    /// The force of one step on a body moving at v (from its change of velocity). unit: N
    Vector3 ForceOfOneStep(vyr::VyrComplex& body, const Vector3& v)
    {
        body.rb->SetVelocity(v);
        body.rb->SetAngularVelocity(engine::kZero);
        Steps(1);
        return (body.rb->Velocity() - v) * (kMass / scene.GetTime().fixedDeltaTime);
    }
};

/// Velocity of `speed` m/s whose flow meets a surface (chord along +z) at aoa degrees from below.
Vector3 FlowAt(float aoa, float speed) { return engine::AngleAxis(aoa, engine::kRight) * engine::kForward * speed; }

// Attached, the force acts on the quarter chord; separated, the pressure centre moves back to
// mid-chord at 90°, and from behind the quarter chord is the trailing edge's.
TEST(PressureCentre, MovesAftWithTheAngleOfAttackBeyondTheStall)
{
    // Chord along z (leading edge at +1, trailing at −1), span along x.
    const vyr::Quad q(nullptr, {1.0f, 0.0f, 1.0f}, {-1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, -1.0f}, {-1.0f, 0.0f, -1.0f});
    struct Case {
        float aoa, z;
    };
    for (const Case c : {Case{5.0f, 0.5f}, Case{-10.0f, 0.5f}, Case{51.0f, 0.25f}, Case{90.0f, 0.0f}, Case{-90.0f, 0.0f},
                         Case{129.0f, -0.25f}, Case{175.0f, -0.5f}})
        EXPECT_NEAR(vyr::Aero::PressureCentre(q, c.aoa).z, c.z, 1e-4f) << c.aoa;
}

TEST_F(ForceElement, AngleOfAttackIsPositiveForFlowFromBelowAndForAFinMovingRight)
{
    struct Case {
        const char* what;
        bool fin;
        Vector3 velocity;
        float aoa;
    };
    const Case cases[] = {
        {"flow from below", false, FlowAt(6.0f, 50.0f), 6.0f},
        {"flow from above", false, FlowAt(-4.0f, 50.0f), -4.0f},
        {"flow along the chord", false, FlowAt(0.0f, 50.0f), 0.0f},
        {"flying backwards", false, FlowAt(0.0f, -50.0f), 180.0f},
        {"fin moving right", true, engine::AngleAxis(5.0f, engine::kUp) * engine::kForward * 50.0f, 5.0f},
        {"fin moving left", true, engine::AngleAxis(-5.0f, engine::kUp) * engine::kForward * 50.0f, -5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vyr::VyrComplex* body = Body({0.0f, 500.0f, 0.0f}, "ShapedAirframe", "airfoils/naca0012", c.fin);
        body->rb->SetVelocity(c.velocity);
        const float aoa = Surface()->aero->ApplyForces();
        // ±180 are the same angle.
        EXPECT_NEAR(c.aoa == 180.0f ? std::fabs(aoa) : aoa, c.aoa, 1e-3f);
        scene.DestroyImmediate(&body->Object());
    }
}

TEST_F(ForceElement, LiftIsAcrossTheFlowAndDragAgainstItAsTheFormulasSay)
{
    vyr::VyrComplex* body = Body({0.0f, 1000.0f, 0.0f});
    const float aoa = 6.0f, speed = 60.0f;
    const Vector3 v = FlowAt(aoa, speed);
    const Vector3 f = ForceOfOneStep(*body, v);

    const vyr::Airfoil& foil = *Surface()->foil;
    const engine::Vector2 c = foil.Coefficients(aoa);
    const float rho = vyr::Aerodynamics::GetAirDensity(vyr::Aerodynamics::GetTemperature(1000.0f),
                                                       vyr::Aerodynamics::GetPressure(1000.0f));
    const float q = 0.5f * rho * speed * speed * 2.0f; // × area
    // Lift perpendicular to the flow and the span, drag along −v.
    const Vector3 liftDir = engine::Normalized(engine::Cross(v, engine::kRight));
    EXPECT_NEAR(engine::Dot(f, liftDir), q * c.y, 0.01f * q * c.y);
    EXPECT_NEAR(engine::Dot(f, -engine::Normalized(v)), q * c.x, 0.02f * q * c.x);
    EXPECT_NEAR(f.x, 0.0f, 1e-2f);
    EXPECT_GT(liftDir.y, 0.9f); // up, for a wing flying forward
}

TEST_F(ForceElement, IntegrityCutsLiftByItsCubeAndTriplesDragAtZero)
{
    vyr::VyrComplex* body = Body({0.0f, 1000.0f, 0.0f});
    const Vector3 v = FlowAt(5.0f, 60.0f);
    const Vector3 liftDir = engine::Normalized(engine::Cross(v, engine::kRight));
    const Vector3 intact = ForceOfOneStep(*body, v);
    Surface()->DamageIntegrity(0.5f);
    const Vector3 half = ForceOfOneStep(*body, v);
    EXPECT_NEAR(engine::Dot(half, liftDir) / engine::Dot(intact, liftDir), 0.125f, 1e-3f);
    EXPECT_NEAR(engine::Dot(half, -v) / engine::Dot(intact, -v), 2.0f, 1e-2f);
}

TEST_F(ForceElement, AtRestThereIsNoAngleAndNoForce)
{
    vyr::VyrComplex* body = Body({0.0f, 100.0f, 0.0f});
    engine::DebugCapture log;
    body->rb->SetVelocity(engine::kZero);
    EXPECT_EQ(Surface()->aero->ApplyForces(), 0.0f);
    Steps(30);
    EXPECT_EQ(body->rb->Velocity(), engine::kZero);
    EXPECT_EQ(body->rb->AngularVelocity(), engine::kZero);
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(ForceElement, AtOrBelowSeaLevelThereIsNoForce)
{
    for (float y : {0.0f, -1.0f}) {
        SCOPED_TRACE(y);
        vyr::VyrComplex* body = Body({0.0f, y, 0.0f});
        const Vector3 v = FlowAt(8.0f, 40.0f);
        body->rb->SetVelocity(v);
        // The angle is still measured.
        EXPECT_NEAR(Surface()->aero->ApplyForces(), 8.0f, 1e-3f);
        EXPECT_EQ(ForceOfOneStep(*body, v), engine::kZero);
        scene.DestroyImmediate(&body->Object());
    }
}

TEST_F(ForceElement, WithoutAirfoilTheErrorIsLoggedOncePerSurfaceAndNothingPushes)
{
    engine::DebugCapture log;
    vyr::VyrComplex* body = Body({0.0f, 1000.0f, 0.0f}, "ShapedAirframe", nullptr);
    const Vector3 v = FlowAt(5.0f, 50.0f);
    body->rb->SetVelocity(v);
    Steps(30);
    EXPECT_EQ(log.Count("No Airfoil Profile Assigned"), 1);
    EXPECT_EQ(ForceOfOneStep(*body, v), engine::kZero);
    // Another surface says it once for itself.
    Body({0.0f, 2000.0f, 0.0f}, "ShapedAirframe", nullptr)->rb->SetVelocity(v);
    Steps(30);
    EXPECT_EQ(log.Count("No Airfoil Profile Assigned"), 2);
}

TEST_F(ForceElement, ABoundedPartWithoutAirfoilFliesAsAFlatPlate)
{
    engine::DebugCapture log;
    const nlohmann::json json = {
        {"name", "Body"},
        {"components", {{{"type", "VyrComplex"}}}},
        {"children",
         {{{"name", "Surface"},
           {"components",
            {{{"type", "BoundedAirframe"},
              {"material", {{"hpPerSq", 5}}},
              {"bounds", {{"center", {0, 0, 0}}, {"size", {2, 0.2, 1}}}}}}}}}}};
    auto* body = Build(json, {0.0f, 1000.0f, 0.0f})->GetComponent<vyr::VyrComplex>();
    body->Initialize();
    body->rb->SetMass(kMass);
    auto* plate = Find<vyr::BoundedAirframe>("Surface");
    EXPECT_NEAR(plate->area, 2.0f, 1e-5f); // flat: x by z
    const engine::Vector2 c = plate->aero->Coefficients(30.0f);
    const engine::Vector2 expected = vyr::Aerodynamics::SimpleCoefficients(30.0f, 1.0f, 1.5f * 0.2f / 1.0f, 1.5f);
    EXPECT_FLOAT_EQ(c.x, expected.x);
    EXPECT_FLOAT_EQ(c.y, expected.y);
    EXPECT_EQ(log.Count("No Airfoil Profile Assigned"), 0);
}

TEST_F(ForceElement, TheFuselageCoreResistsSideslipAndDragsAtTheCentreOfMass)
{
    // A core alone on a test aircraft: its box gives 2 × 6 + 1.5 × 6 m² of linked area.
    const nlohmann::json json = {
        {"name", "Aircraft"},
        {"components",
         {{{"type", "TestAircraft"}, {"mass", kMass}},
          {{"type", "FuselageCore"}, {"material", {{"hpPerSq", 5}}}, {"bounds", {{"size", {2, 1.5, 6}}}}}}}};
    auto* a = Build(json, {0.0f, 1000.0f, 0.0f})->GetComponent<TestAircraft>();
    a->Initialize();
    ASSERT_NEAR(Find<vyr::FuselageCore>("Aircraft")->CombinedArea(), 21.0f, 1e-4f);

    const float rho = vyr::Aerodynamics::GetAirDensity(vyr::Aerodynamics::GetTemperature(1000.0f),
                                                       vyr::Aerodynamics::GetPressure(1000.0f));
    const float speed = 50.0f;
    for (float slip : {0.0f, 10.0f, -10.0f}) {
        SCOPED_TRACE(slip);
        // Positive slip: the velocity points right of the nose.
        const Vector3 v = engine::AngleAxis(slip, engine::kUp) * engine::kForward * speed;
        const Vector3 f = ForceOfOneStep(*a, v);
        const engine::Vector2 c = vyr::Aerodynamics::SimpleCoefficients(slip, 1.2f, 0.01f, 1.5f);
        const float q = 0.5f * rho * speed * speed * 21.0f;
        EXPECT_NEAR(engine::Dot(f, -engine::Normalized(v)), q * c.x, 0.01f * q * c.x);
        // The side force pushes against the slip, across the flow.
        const Vector3 side = engine::Normalized(engine::Cross(v, engine::kUp));
        EXPECT_NEAR(engine::Dot(f, side), q * c.y, 0.01f * q * std::fabs(c.y) + 1e-2f);
        EXPECT_LE(f.x * slip, 0.0f);
        // At the centre of mass: no turn.
        EXPECT_LT(engine::Magnitude(a->rb->AngularVelocity()), 1e-6f);
    }
}

TEST_F(ForceElement, AnAirBrakeAddsItsDragAreaOnAnAircraft)
{
    const nlohmann::json brake = {{"name", "Brake"},
                                  {"components",
                                   {{{"type", "BoundedAirframe"},
                                     {"material", {{"hpPerSq", 5}}},
                                     {"foil", "airfoils/naca0012"},
                                     {"drag", true},
                                     {"maxDrag", 0.4}}}}};
    TestAircraft* a = Aircraft(brake, {0.0f, 1000.0f, 0.0f}, {{"mass", kMass}});
    const float rho = vyr::Aerodynamics::GetAirDensity(vyr::Aerodynamics::GetTemperature(1000.0f),
                                                       vyr::Aerodynamics::GetPressure(1000.0f));
    const Vector3 f = ForceOfOneStep(*a, engine::kForward * 80.0f);
    EXPECT_NEAR(f.z, -0.5f * rho * 80.0f * 80.0f * 0.4f, 0.5f);
    EXPECT_NEAR(f.y, 0.0f, 1e-2f);
}

} // namespace
} // namespace vyrtest

// The structure the airframe builds from its nodes: outlines, sides, wing chains,
// the kind of each control surface, and how control surfaces and slats move.

#include "AirframeFixture.h"

#include "core/Aerodynamics.h"
#include "core/Mass.h"
#include "flight/Airfoil.h"
#include "flight/ComplexAero.h"
#include "flight/ControlSurface.h"
#include "flight/FuselageCore.h"
#include "flight/Slat.h"
#include "flight/Stabilizer.h"
#include "flight/Wing.h"

#include "core/ObjectData.h"
#include "engine/math/Rotation.h"
#include "engine/scene/Debug.h"
#include "support/MathExpect.h"

#include <cmath>

namespace vyrtest {
namespace {

using engine::Vector3;

using engine::test::ExpectNear;

class Structure : public AirframeFixture {};

TEST_F(Structure, TheOutlineIsTheQuarterChordLineSweptAndTapered)
{
    struct Case {
        const char* what;
        float angle, tipWidth;
        Vector3 lt, lb, tt, tb;
    };
    // Shape: mid-span at x 1, span 2, root chord 1, so the root is at x 0 and the tip at x 2.
    const float sweep = 2.0f * std::tan(30.0f * engine::Deg2Rad);
    const Case cases[] = {
        {"straight", 0.0f, 100.0f, {2, 0, 0.25f}, {0, 0, 0.25f}, {2, 0, -0.75f}, {0, 0, -0.75f}},
        {"tapered", 0.0f, 50.0f, {2, 0, 0.125f}, {0, 0, 0.25f}, {2, 0, -0.375f}, {0, 0, -0.75f}},
        {"swept forward 30°", 30.0f, 100.0f, {2, 0, sweep + 0.25f}, {0, 0, 0.25f}, {2, 0, sweep - 0.75f}, {0, 0, -0.75f}},
        {"swept back 30°", -30.0f, 100.0f, {2, 0, 0.25f - sweep}, {0, 0, 0.25f}, {2, 0, -0.75f - sweep}, {0, 0, -0.75f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Aircraft(Part("Tail", "Stabilizer", {1.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 1.0f}, nlohmann::json::array(),
                      {{"angle", c.angle}, {"tipWidth", c.tipWidth}}));
        const vyr::Quad& q = Find<vyr::Stabilizer>("Tail")->aero->quad;
        ExpectNear(q.LeadingTop(false), c.lt);
        ExpectNear(q.LeadingBot(false), c.lb);
        ExpectNear(q.TrailingTop(false), c.tt);
        ExpectNear(q.TrailingBot(false), c.tb);
        scene.DestroyImmediate(scene.Find("Aircraft"));
    }
}

TEST_F(Structure, ASweepThatWouldRunOffToInfinityIsReportedAndBuiltStraight)
{
    allowLoadErrors = true;
    Aircraft(Part("Tail", "Stabilizer", {1.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 1.0f}, nlohmann::json::array(),
                  {{"angle", 90.0f}}));
    const vyr::Quad& q = Find<vyr::Stabilizer>("Tail")->aero->quad;
    ExpectNear(q.LeadingTop(false), {2.0f, 0.0f, 0.25f});
    EXPECT_TRUE(loadErrors.Contains("/angle: must be between -80 and 80, found 90")) << loadErrors.ToString();
}

TEST_F(Structure, TheGliderIsBuiltAsItsNodesSay)
{
    TestAircraft* glider = SpawnGlider({0.0f, 1000.0f, 0.0f}, 30.0f);
    auto* rightRoot = Find<vyr::Wing>("Wing R");
    auto* rightTip = Find<vyr::Wing>("Wing R Tip");
    auto* leftRoot = Find<vyr::Wing>("Wing L");
    auto* leftTip = Find<vyr::Wing>("Wing L Tip");
    auto* fin = Find<vyr::Stabilizer>("Fin");
    auto* tail = Find<vyr::Stabilizer>("Tailplane");

    // Sides: the left shapes are mirrored, so both wings are one outline.
    EXPECT_EQ(rightRoot->left, 1.0f);
    EXPECT_EQ(leftRoot->left, -1.0f);
    EXPECT_LT(leftRoot->shapeTr->LocalScale().x, 0.0f);
    const Vector3 r = rightTip->aero->quad.TopAeroPos(true), l = leftTip->aero->quad.TopAeroPos(true);
    ExpectNear(l, {-r.x, r.y, r.z});
    EXPECT_GT(r.y, rightRoot->aero->quad.BotAeroPos(true).y + 0.5f); // dihedral
    // The fin stands upright; the one-piece tailplane counts as right.
    EXPECT_TRUE(fin->vertical);
    EXPECT_FALSE(tail->vertical);
    EXPECT_EQ(tail->left, 1.0f);

    // The chains: root, totals (one side each), and every element sees the final total.
    EXPECT_NEAR(rightRoot->area, 4.0f * 1.2f, 1e-4f);
    EXPECT_NEAR(rightTip->area, 3.5f * 0.9f, 1e-4f);
    for (vyr::Wing* w : {rightRoot, rightTip, leftRoot, leftTip}) {
        EXPECT_NEAR(w->totalArea, 4.8f + 3.15f, 1e-4f);
        EXPECT_NEAR(dynamic_cast<vyr::ComplexAero*>(w->aero.get())->totalArea, 4.8f + 3.15f, 1e-4f);
        EXPECT_EQ(w->foil, rightRoot->foil);
    }
    EXPECT_EQ(rightTip->root, rightRoot);
    EXPECT_EQ(rightTip->parent, rightRoot);
    EXPECT_EQ(rightRoot->child, rightTip);
    EXPECT_EQ(leftTip->root, leftRoot);

    // The span reaches the tips, plus 0.1 m along the tip section's right.
    EXPECT_NEAR(glider->wingSpan, 2.0f * (r.x + 0.1f), 1e-3f);

    // Vital: what carries a wing or a stabilizer; hit points from the area.
    EXPECT_TRUE(rightRoot->vital);
    EXPECT_TRUE(fin->vital);
    EXPECT_TRUE(Find<vyr::FuselageCore>("Glider")->vital);
    EXPECT_FALSE(Find<vyr::ControlSurface>("Aileron R")->vital);
    EXPECT_NEAR(rightRoot->MaxHp(), 4.8f * 5.0f, 1e-3f);

    // The fuselage core counts itself (the one centre-line section).
    EXPECT_NEAR(Find<vyr::FuselageCore>("Glider")->CombinedArea(), 0.6f * 6.0f + 0.8f * 6.0f, 1e-4f);
}

// A section's mass sits in the middle of its outline, wherever its node is: the glider's
// root sections hang from nodes 0.3 m off the centre line, the tip sections from the roots'
// ends, and the aileron from the tip section's node; 4° of dihedral lifts them.
TEST_F(Structure, ASectionsMassSitsOverItsOutlineNotAtItsNode)
{
    SpawnGlider({0.0f, 1000.0f, 0.0f}, 30.0f);
    const float c = std::cos(4.0f * engine::Deg2Rad), s = std::sin(4.0f * engine::Deg2Rad);
    const float tipRoot = 0.3f + 4.0f * c, tipOut = 1.75f;
    struct Case {
        const char* part;
        Vector3 expected;
    };
    const Case cases[] = {
        {"Wing R", {0.3f + 2.0f * c, 2.0f * s, -0.25f * 1.2f}},
        {"Wing L", {-0.3f - 2.0f * c, 2.0f * s, -0.25f * 1.2f}},
        // A chord of 1.2 tapering to 0.6 about the quarter-chord line: its middle at -0.25 × 0.9.
        {"Wing R Tip", {tipRoot + tipOut * c, (4.0f + tipOut) * s, -0.25f * 0.9f}},
        {"Aileron R", {tipRoot + tipOut * c, (4.0f + tipOut) * s, -0.8f - 0.25f * 0.225f}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.part);
        ExpectNear(vyr::Mass::PartPosition(*Find<vyr::ShapedAirframe>(k.part)), k.expected, 2e-3f);
    }
}

TEST_F(Structure, AControlSurfaceKindComesFromItsPlaceAndItsShapesRoll)
{
    struct Case {
        float roll; // z Euler angle of the shape, degrees
        vyr::ControlSurface::Type type;
    };
    using Type = vyr::ControlSurface::Type;
    const Case cases[] = {{0.0f, Type::Elevator},   {15.0f, Type::Elevator},    {90.0f, Type::Rudder},
                          {105.0f, Type::Rudder},   {45.0f, Type::Ruddervator}, {350.0f, Type::Ruddervator},
                          {270.0f, Type::Ruddervator}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roll);
        nlohmann::json surface = Part("Surface", "ControlSurface", {1.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 0.3f});
        surface["children"][0]["rotation"] = {0, 0, c.roll};
        Aircraft(surface);
        EXPECT_EQ(Find<vyr::ControlSurface>("Surface")->type, c.type);
        scene.DestroyImmediate(scene.Find("Aircraft"));
    }
    // Below a wing section it is an aileron, whatever its roll.
    nlohmann::json wing = Part("Wing", "Wing", {1.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 1.0f},
                               {Part("Surface", "ControlSurface", {1.0f, 0.0f, -0.6f}, {2.0f, 1.0f, 0.3f})},
                               {{"foil", "airfoils/naca2412"}});
    Aircraft(wing);
    EXPECT_EQ(Find<vyr::ControlSurface>("Surface")->type, Type::Aileron);
}

TEST_F(Structure, AControlSurfaceDeflectsLessAboveItsEffectiveSpeed)
{
    TestAircraft* glider = SpawnGlider({0.0f, 1000.0f, 0.0f}, 30.0f);
    auto* elevator = Find<vyr::ControlSurface>("Elevator");
    EXPECT_EQ(elevator->type, vyr::ControlSurface::Type::Elevator);
    // 80² × sin 20°, in radians.
    EXPECT_NEAR(elevator->constantPos, 6400.0f * std::sin(20.0f * engine::Deg2Rad), 1e-2f);
    EXPECT_NEAR(vyr::Aerodynamics::MaxDeflection(120.0f, elevator->constantPos), 8.7f, 0.1f);

    struct Case {
        float tas;
        float pitch;
    };
    const Case cases[] = {{30.0f, 1.0f}, {30.0f, -0.5f}, {140.0f, 1.0f}, {140.0f, -1.0f}, {140.0f, 0.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tas << " m/s, pitch " << c.pitch);
        glider->rb->SetVelocity(engine::kForward * c.tas);
        glider->controlInput = {c.pitch, 0.0f, 0.0f};
        Steps(1);
        const float ias = glider->data->ias.Get(); // this step's, as the elevator read it
        float limit = 20.0f;
        if (ias > 80.0f) limit = std::min(limit, vyr::Aerodynamics::MaxDeflection(ias, elevator->constantPos));
        EXPECT_NEAR(elevator->controlAngle, c.pitch * limit, 1e-3f);
        EXPECT_NEAR(elevator->sinControlAngle, -std::sin(c.pitch * limit * engine::Deg2Rad), 1e-3f);
        // The node shows the deflection about the hinge (the span, local x).
        EXPECT_NEAR(elevator->controlAngleVisual, elevator->controlAngle, 1e-6f);
        const Vector3 chord = elevator->GetTransform().LocalRotation() * engine::kForward;
        EXPECT_NEAR(std::atan2(-chord.y, chord.z) * engine::Rad2Deg, elevator->controlAngle, 0.05f);
    }
    // A change below the step does not move the node.
    const engine::Quaternion shown = elevator->GetTransform().LocalRotation();
    glider->controlInput = {0.31f, 0.0f, 0.0f};
    Steps(1);
    EXPECT_NE(elevator->controlAngle, elevator->controlAngleVisual);
    EXPECT_EQ(elevator->GetTransform().LocalRotation(), shown);
}

TEST_F(Structure, TemplatesNameAirfoilsByIdOrInlineAndReportBrokenOnes)
{
    const auto load = [](const nlohmann::json& foil, engine::ErrorReport& report) {
        const nlohmann::json json = {{"name", "Aircraft"},
                                     {"children", {Part("Wing", "Wing", {1, 0, 0}, {2, 1, 1}, nlohmann::json::array(),
                                                        {{"foil", foil}})}}};
        return engine::Template::Load(json, "aircraft.json", report);
    };
    {
        engine::ErrorReport report;
        load("airfoils/no-such-airfoil", report);
        ASSERT_EQ(report.Count(), 1u);
        EXPECT_EQ(report.Errors()[0].file, "aircraft.json");
        EXPECT_EQ(report.Errors()[0].path, "/children/0/components/0/foil");
        EXPECT_TRUE(report.Contains("no-such-airfoil"));
    }
    {
        engine::ErrorReport report;
        load(3, report);
        EXPECT_TRUE(report.Contains("expected an airfoil preset id"));
    }
    {
        // Inline: a preset object; its problems are the template's.
        engine::ErrorReport report;
        const nlohmann::json inlined = {{"name", "Plank"}, {"source", "made up"},
                                        {"airfoilSim", {{"zeroCl", 0.1}, {"maxCl", 1.2}, {"maxAlpha", 12}, {"minAlpha", -12}, {"minCd", 0.01}}}};
        const engine::Template t = load(inlined, report);
        EXPECT_TRUE(report.Empty()) << report.ToString();
        t.Instantiate(scene, {0, 100, 0}, engine::kIdentityRotation);
        auto* wing = Find<vyr::Wing>("Wing");
        ASSERT_NE(wing->foil, nullptr);
        EXPECT_EQ(wing->foil->airfoilSim.maxCl, 1.2f);
        // Written back as it came: inline stays inline, a preset stays its id.
        const nlohmann::json written = engine::Template::Serialize(*scene.Find("Aircraft"));
        EXPECT_EQ(written["children"][0]["components"][0]["foil"]["name"], "Plank");

        engine::ErrorReport bad;
        nlohmann::json broken = inlined;
        broken["airfoilSim"]["maxCl"] = 0;
        load(broken, bad);
        EXPECT_TRUE(bad.Contains("maxCl"));
    }
    SpawnGlider({0, 1000, 0}, 30);
    const nlohmann::json glider = engine::Template::Serialize(*scene.Find("Glider"));
    EXPECT_EQ(glider["children"][0]["components"][0]["foil"], "airfoils/naca2412");
}

TEST_F(Structure, SettingsThatCannotWorkAreReportedAndReplaced)
{
    engine::DebugCapture log;
    allowLoadErrors = true;
    nlohmann::json slat = Part("Slat", "Slat", {1, 0, 0.3f}, {2, 1, 0.1f}, nlohmann::json::array(),
                               {{"extendedSpeed", 80}, {"lockedSpeed", 80}, {"straightLockedSpeed", 0}});
    nlohmann::json aileron = Part("Aileron", "ControlSurface", {1, 0, -0.6f}, {2, 1, 0.3f}, nlohmann::json::array(),
                                  {{"effectiveSpeed", 0}, {"maxDeflection", 120}});
    Aircraft(Part("Wing", "Wing", {1, 0, 0}, {2, 1, 1}, {slat, aileron}, {{"foil", "airfoils/naca2412"}, {"oswald", 0}}));
    EXPECT_EQ(Find<vyr::Wing>("Wing")->oswald, 0.75f);
    EXPECT_EQ(Find<vyr::Slat>("Slat")->straightLockedSpeed, 10.0f);
    EXPECT_EQ(Find<vyr::Slat>("Slat")->extendedSpeed, 70.0f);
    EXPECT_EQ(Find<vyr::ControlSurface>("Aileron")->effectiveSpeed, 80.0f);
    EXPECT_EQ(Find<vyr::ControlSurface>("Aileron")->maxDeflection, 20.0f);
    // Each out of its range is refused where it is read; a pair that contradicts itself
    // is caught when the part is set up.
    for (const char* field : {"/oswald", "/straightLockedSpeed", "/effectiveSpeed", "/maxDeflection"})
        EXPECT_TRUE(loadErrors.Contains(field)) << field << "\n" << loadErrors.ToString();
    EXPECT_EQ(log.Count("extendedSpeed"), 1);
}

class Slats : public AirframeFixture {
protected:
    Slats() { engine::Physics::SetGravity({0.0f, 0.0f, 0.0f}); }
    ~Slats() override { engine::Physics::SetGravity({0.0f, -9.81f, 0.0f}); }
};

TEST_F(Slats, ASlatComesOutAtHighAngleAndLowSpeedAndStaysInFlyingFlat)
{
    struct Case {
        const char* what;
        float ias, theta;
        int steps;
        float extend;
    };
    const Case cases[] = {
        {"60 m/s at 20°: out after 0.5 s", 60.0f, 20.0f, 30, 1.0f},
        {"60 m/s at 20°: not yet after 0.4 s", 60.0f, 20.0f, 24, 0.8f},
        {"60 m/s at 0°: stays in", 60.0f, 0.0f, 60, 0.0f},
        {"75 m/s at 20°: half out", 75.0f, 20.0f, 60, 0.5f},
        {"5 m/s at 0°: out", 5.0f, 0.0f, 60, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A heavy body 1 m over the sea, where ias is tas.
        TestAircraft* aircraft = Aircraft(Part("Wing", "Wing", {2.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 1.0f},
                                               {Part("Slat", "Slat", {2.0f, 0.0f, 0.3f}, {4.0f, 1.0f, 0.15f})},
                                               {{"foil", "airfoils/naca2412"}}),
                                          {0.0f, 1.0f, 0.0f}, {{"mass", 1e7}, {"inertia", {1e9, 1e9, 1e9}}});
        auto* slat = Find<vyr::Slat>("Slat");
        const Vector3 rest = slat->GetTransform().LocalPosition();
        aircraft->rb->SetVelocity(engine::AngleAxis(c.theta, engine::kRight) * engine::kForward * c.ias);
        Steps(c.steps);
        EXPECT_NEAR(slat->extend, c.extend, 0.02f);
        ExpectNear(slat->GetTransform().LocalPosition(), rest + engine::kForward * (0.06f * slat->extend), 1e-5f);
        scene.DestroyImmediate(scene.Find("Aircraft"));
    }
}

} // namespace
} // namespace vyrtest

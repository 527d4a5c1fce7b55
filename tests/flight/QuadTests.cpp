#include "flight/Quad.h"

#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/scene/Scene.h"
#include "support/MathExpect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vyr {
namespace {

using engine::Vector3;

using engine::test::ExpectNear;

/// A tapered right wing: root chord 2 (z from +0.5 to −1.5), tip chord 1 at x = 4.
Quad TaperedRightWing(const engine::Transform* tr = nullptr)
{
    return Quad(tr, {4.0f, 0.0f, 0.25f}, {0.0f, 0.0f, 0.5f}, {4.0f, 0.0f, -0.75f}, {0.0f, 0.0f, -1.5f});
}

TEST(Quad, DerivesItsPointsFromTheCorners)
{
    const Quad q = TaperedRightWing();
    // Quarter-chord points: 0.75 of the way from trailing to leading edge.
    ExpectNear(q.BotAeroPos(false), {0.0f, 0.0f, 0.0f}, 1e-5f);
    ExpectNear(q.TopAeroPos(false), {4.0f, 0.0f, 0.0f}, 1e-5f);
    ExpectNear(q.CenterAero(false), {2.0f, 0.0f, 0.0f}, 1e-5f);
    ExpectNear(q.CenterMass(false), {2.0f, 0.0f, (0.25f + 0.5f - 0.75f - 1.5f) / 4.0f}, 1e-5f);
    ExpectNear(q.ChordDir(false), engine::kForward, 1e-5f);
    EXPECT_FLOAT_EQ(q.Span(), 4.0f);
    EXPECT_FLOAT_EQ(q.BotChord(), 2.0f);
    EXPECT_FLOAT_EQ(q.TopChord(), 1.0f);
    EXPECT_FLOAT_EQ(q.MidChord(), 1.5f);
    EXPECT_NEAR(q.Area(), 6.0f, 1e-4f); // a trapezium: (2 + 1) / 2 × 4
}

TEST(Quad, AeroDirPointsRightForEverySurfaceAcrossTheAircraftAndRootToTipOtherwise)
{
    struct Case {
        const char* what;
        Vector3 span;    // root-to-tip direction of the quarter-chord line
        Vector3 aeroDir; // expected
    };
    const float x = 0.0995f; // just below the 0.1 threshold
    const float y = std::sqrt(1.0f - x * x);
    const Case cases[] = {
        {"right wing", engine::kRight, engine::kRight},
        {"left wing", engine::kLeft, engine::kRight},
        {"left wing with dihedral", engine::Normalized(Vector3{-1.0f, 0.1f, 0.0f}), engine::Normalized(Vector3{1.0f, -0.1f, 0.0f})},
        {"fin", engine::kUp, engine::kUp},
        {"ventral fin", engine::kDown, engine::kDown},
        {"fin leaning left, just under the threshold", {-x, y, 0.0f}, {-x, y, 0.0f}},
        {"surface leaning left, just over the threshold", {-0.11f, std::sqrt(1.0f - 0.0121f), 0.0f}, {0.11f, -std::sqrt(1.0f - 0.0121f), 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A unit-chord strip along the span, chord along +z.
        const Vector3 f{0.0f, 0.0f, 1.0f};
        const Quad q(nullptr, c.span * 3.0f + f * 0.25f, f * 0.25f, c.span * 3.0f - f * 0.75f, -f * 0.75f);
        ExpectNear(q.BotToTopDir(false), c.span, 1e-5f);
        ExpectNear(q.AeroDir(false), c.aeroDir, 1e-5f);
    }
}

TEST(Quad, SplitCutsAcrossTheSpanAndKeepsTheArea)
{
    const Quad q = TaperedRightWing();
    for (float f : {0.5f, 0.25f, 0.9f}) {
        SCOPED_TRACE(f);
        const auto halves = q.Split(f);
        EXPECT_NEAR(halves[0].Area() + halves[1].Area(), q.Area(), 1e-4f);
        // The root half keeps the root, the tip half the tip, and they meet at the cut.
        ExpectNear(halves[0].LeadingBot(false), q.LeadingBot(false), 1e-5f);
        ExpectNear(halves[1].LeadingTop(false), q.LeadingTop(false), 1e-5f);
        ExpectNear(halves[0].LeadingTop(false), halves[1].LeadingBot(false), 1e-5f);
        ExpectNear(halves[0].TrailingTop(false), halves[1].TrailingBot(false), 1e-5f);
        EXPECT_NEAR(halves[0].Span(), f * q.Span(), 1e-5f);
    }
    // Out-of-range fractions are clamped: nothing is cut off the ends.
    EXPECT_NEAR(q.Split(-1.0f)[1].Area(), q.Area(), 1e-4f);
    EXPECT_NEAR(q.Split(2.0f)[0].Area(), q.Area(), 1e-4f);
}

TEST(Quad, OverlapIsTheShareOfTheMainSpanCovered)
{
    const Quad wing = TaperedRightWing();
    const auto strip = [](float from, float to) {
        return Quad(nullptr, {to, 0.0f, -0.5f}, {from, 0.0f, -0.5f}, {to, 0.0f, -0.9f}, {from, 0.0f, -0.9f});
    };
    struct Case {
        const char* what;
        Quad sub;
        float expected;
    };
    const Case cases[] = {
        {"itself", wing, 1.0f},
        {"the outer half", strip(2.0f, 4.0f), 0.5f},
        {"the outer half and beyond the tip", strip(2.0f, 7.0f), 0.5f},
        {"entirely beyond the tip", strip(4.5f, 6.0f), 0.0f},
        {"entirely inboard of the root", strip(-3.0f, -1.0f), 0.0f},
        {"a middle quarter", strip(1.0f, 2.0f), 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(Quad::Overlap(wing, c.sub), c.expected, 1e-5f);
    }
    // A quad of no span covers nothing and divides by nothing.
    const Quad point(nullptr, engine::kZero, engine::kZero, engine::kZero, engine::kZero);
    EXPECT_EQ(Quad::Overlap(point, wing), 0.0f);
}

TEST(Quad, WorldFormsGoThroughItsNode)
{
    engine::Scene scene;
    engine::SceneObject* node = scene.CreateObject("Wing");
    node->GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    node->GetTransform().SetRotation(engine::AngleAxis(90.0f, engine::kUp)); // forward turns to right
    const Quad q = TaperedRightWing(&node->GetTransform());

    ExpectNear(q.CenterAero(false), {2.0f, 0.0f, 0.0f}, 1e-5f);
    ExpectNear(q.CenterAero(true), Vector3{1.0f, 2.0f, 3.0f} + Vector3{0.0f, 0.0f, -2.0f}, 1e-5f);
    ExpectNear(q.ChordDir(true), engine::kRight, 1e-5f);
    ExpectNear(q.AeroDir(true), engine::kBack, 1e-5f);
}

} // namespace
} // namespace vyr

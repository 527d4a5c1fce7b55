#include "flight/Airfoil.h"
#include "core/Aerodynamics.h"
#include "flight/AirfoilQuarterTool.h"
#include "flight/AirfoilSim.h"

#include "AirfoilChecks.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>


namespace vyr {
namespace {

using engine::Vector2;

TEST(AirfoilQuarterTool, DerivedValuesOfTheDefaultQuarter)
{
    const AirfoilQuarterTool q(1.0f, 15.0f, 0.0f, 0.01f);
    EXPECT_NEAR(q.linearSlope, 0.0733333f, 1e-6f);
    EXPECT_NEAR(q.linearToPeakAlpha, 12.272727f, 1e-5f);
    EXPECT_NEAR(q.peakFactor, 0.0134444f, 1e-6f);
    EXPECT_EQ(q.stallMinimaAlpha, 21.0f);
    EXPECT_NEAR(q.tAscentFactor, 1.0f / 24.0f, 1e-7f);
    EXPECT_NEAR(q.tAscentFactor90, 1.0f / 69.0f, 1e-7f);
    EXPECT_NEAR(q.stallDragDerivative, 0.02f / 15.0f * 3.1f, 1e-7f);
    EXPECT_EQ(q.sign, 1.0f);
    EXPECT_EQ(AirfoilQuarterTool(-0.5f, 10.0f, 0.0f, 0.01f).sign, -1.0f);
    EXPECT_EQ(AirfoilQuarterTool(0.0f, 10.0f, 0.0f, 0.01f).sign, 1.0f);
}

// The default clean sim (zeroCl 0, maxCl 1, maxAlpha 15, minAlpha −10, minCd 0.01) at the
// angles where each piece of its curves starts, peaks or ends, and on either side of them.
TEST(AirfoilSim, CoefficientsOfTheDefaultSim)
{
    const AirfoilSim sim;
    constexpr float kAny = NAN;  // drag not checked at this angle
    struct Case {
        float alpha, cd, cl;
    };
    const Case cases[] = {
        {0.0f, 0.01f, 0.0f},        {5.0f, 0.0120741f, 0.3666667f}, {15.0f, 0.03f, 1.0f},
        {18.0f, 0.0587f, 0.75f},    {21.0f, 0.12f, 0.5f},           {45.0f, 1.0854435f, 1.0f},
        {90.0f, 1.8f, 0.0f},        {-5.0f, 0.01275f, -0.3666667f}, {-10.0f, 0.0233333f, -0.6666667f},
        {120.0f, kAny, -0.8888889f}, {180.0f, 0.01f, 0.0f},          {-135.0f, kAny, 1.0f},
        {-180.0f, 0.01f, 0.0f},     {-90.0f, 1.8f, 0.0f},
    };
    for (const Case& c : cases) {
        const Vector2 r = sim.Coefficients(c.alpha);
        if (!std::isnan(c.cd)) {
            EXPECT_NEAR(r.x, c.cd, 2e-6f + c.cd * 1e-5f) << c.alpha << "°";
        }
        EXPECT_NEAR(r.y, c.cl, 2e-6f) << c.alpha << "°";
    }
    EXPECT_NEAR(sim.Gradient(), 1.0f / (15.0f * 0.017453292f), 1e-5f);

    // The reverse-flow factors: in reverse flow the peaks sit at 0.65 × the normal peak
    // angles from 180°, with half the normal peak lift, reversed.
    EXPECT_NEAR(sim.Coefficients(180.0f - 0.65f * 15.0f).y, -0.5f, 1e-5f);
    EXPECT_NEAR(sim.Coefficients(-180.0f + 0.65f * 10.0f).y, 0.5f * 0.6666667f, 1e-5f);
    EXPECT_NEAR(sim.Coefficients(180.0f - 0.65f * 15.0f).x, 0.01f + 0.02f * 0.5f, 1e-6f);
}

TEST(AirfoilSim, AnglesWrapOntoTheCircle)
{
    const AirfoilSim sim;
    const float exact[][2] = {{370.0f, 10.0f}, {-190.0f, 170.0f}, {540.0f, 180.0f}, {-370.0f, -10.0f}, {720.0f, 0.0f}};
    for (const auto& [alpha, same] : exact) EXPECT_EQ(sim.Coefficients(alpha), sim.Coefficients(same)) << alpha;
    for (float alpha : {7.5f, -33.0f, 100.0f, -170.0f})
        for (int turns : {-3, 2, 50}) {
            const Vector2 a = sim.Coefficients(alpha + 360.0f * float(turns));
            const Vector2 b = sim.Coefficients(alpha);
            EXPECT_NEAR(a.x, b.x, 1e-3f) << alpha << " + " << turns << " turns";
            EXPECT_NEAR(a.y, b.y, 1e-3f) << alpha << " + " << turns << " turns";
        }
}

TEST(AirfoilSim, ContinuousAtEveryJoint)
{
    const AirfoilSim sims[] = {AirfoilSim(), AirfoilSim(0.3f, 1.6f, 16.0f, -14.0f, 0.006f),
                               AirfoilSim(0.0f, 1.2f, 30.0f, -30.0f, 0.02f), AirfoilSim(-0.2f, 0.8f, 5.0f, -3.0f, 0.0f)};
    for (const AirfoilSim& sim : sims) {
        for (float joint : test::Joints(sim)) EXPECT_LT(test::JumpAt(sim, joint), 2e-3f) << "joint at " << joint << "°, maxCl " << sim.maxCl;
        // And nowhere else a step: neighbours 0.01° apart differ by no more than the steepest slope allows.
        Vector2 previous = sim.Coefficients(-180.0f);
        for (int i = 1; i <= 36000; ++i) {
            const Vector2 c = sim.Coefficients(-180.0f + float(i) * 0.01f);
            ASSERT_LT(std::fabs(c.x - previous.x), 4e-3f) << -180.0f + float(i) * 0.01f << "°, maxCl " << sim.maxCl;
            ASSERT_LT(std::fabs(c.y - previous.y), 4e-3f) << -180.0f + float(i) * 0.01f << "°, maxCl " << sim.maxCl;
            ASSERT_TRUE(std::isfinite(c.x) && std::isfinite(c.y));
            previous = c;
        }
    }
}

TEST(AirfoilSim, UpdateRebuildsFromEditedSettings)
{
    AirfoilSim sim;
    sim.maxCl = 1.5f;
    sim.maxAlpha = 12.0f;
    sim.UpdateAirfoilQuarterTools();
    EXPECT_NEAR(sim.Coefficients(12.0f).y, 1.5f, 1e-6f);
    EXPECT_NEAR(sim.Gradient(), 1.5f / (12.0f * 0.017453292f), 1e-4f);
    EXPECT_EQ(sim.pos0to90.maxCl, 1.5f);
}

TEST(AirfoilSim, ProblemsNameTheField)
{
    struct Case {
        AirfoilSim sim;
        const char* field;
    };
    const Case cases[] = {
        {AirfoilSim(0.0f, 0.0f, 15.0f, -10.0f, 0.01f), "maxCl"},
        {AirfoilSim(0.0f, 1.0f, 39.0f, -10.0f, 0.01f), "maxAlpha"},
        {AirfoilSim(0.0f, 1.0f, 0.0f, -10.0f, 0.01f), "maxAlpha"},
        {AirfoilSim(0.0f, 1.0f, -5.0f, -10.0f, 0.01f), "maxAlpha"},
        {AirfoilSim(0.0f, 1.0f, 15.0f, -39.0f, 0.01f), "minAlpha"},
        {AirfoilSim(0.0f, 1.0f, 15.0f, 0.0f, 0.01f), "minAlpha"},
        {AirfoilSim(0.0f, 1.0f, 15.0f, -10.0f, -0.01f), "minCd"},
        {AirfoilSim(0.5f, 1.5f, 15.0f, -7.5f, 0.1f), "minAlpha"},  // the line is 0 at minAlpha
        {AirfoilSim(1.1f, 1.0f, 15.0f, -10.0f, 0.01f), "zeroCl"},  // 1.1 × maxCl
        {AirfoilSim(-1.1f, 1.0f, 15.0f, -10.0f, 0.01f), "zeroCl"}, // reverse flow: half of it is 1.1 × the reversed half peak
        {AirfoilSim(NAN, 1.0f, 15.0f, -10.0f, 0.01f), "zeroCl"},
    };
    for (const Case& c : cases) {
        const auto problems = c.sim.Problems();
        ASSERT_FALSE(problems.empty()) << c.field;
        bool named = false;
        for (const auto& p : problems) named = named || p.field == c.field;
        EXPECT_TRUE(named) << c.field << ": " << problems.front().field << " " << problems.front().message;
    }
    EXPECT_TRUE(AirfoilSim().Problems().empty());
    EXPECT_TRUE(AirfoilSim(0.5f, 1.5f, 15.0f, -5.0f, 0.1f).Problems().empty());
    EXPECT_TRUE(AirfoilSim(0.0f, 1.0f, 38.9f, -38.9f, 0.0f).Problems().empty());
}

TEST(Airfoil, FlapsBlendTowardsTheFlappedSim)
{
    Airfoil airfoil;
    for (float alpha = -180.0f; alpha < 180.0f; alpha += 7.3f) {
        const Vector2 clean = airfoil.airfoilSim.Coefficients(alpha);
        const Vector2 flapped = airfoil.flappedAirfoilSim.Coefficients(alpha);
        for (float flaps : {0.0f, -0.5f, NAN}) EXPECT_EQ(airfoil.Coefficients(alpha, flaps), clean) << alpha;
        EXPECT_EQ(airfoil.Coefficients(alpha), clean) << alpha;
        for (float flaps : {1.0f, 1.5f, 100.0f}) {
            const Vector2 r = airfoil.Coefficients(alpha, flaps);
            EXPECT_NEAR(r.x, flapped.x, 1e-6f) << alpha << " flaps " << flaps;
            EXPECT_NEAR(r.y, flapped.y, 1e-6f) << alpha << " flaps " << flaps;
        }
        const Vector2 half = airfoil.Coefficients(alpha, 0.25f);
        EXPECT_NEAR(half.x, clean.x + 0.25f * (flapped.x - clean.x), 1e-6f) << alpha;
        EXPECT_NEAR(half.y, clean.y + 0.25f * (flapped.y - clean.y), 1e-6f) << alpha;
    }
}

// A hinged surface's share of its lift by the angle of its section (the default airfoil:
// stall at 15° and −10°): whole while attached, half once stalled, nothing square to the flow;
// with the flow from behind the reverse quarters' earlier stall counts.
TEST(Airfoil, ControlLiftFadesWithTheSectionsOwnStall)
{
    const Airfoil airfoil;
    const struct {
        float alpha, share;
    } cases[] = {
        {0.0f, 1.0f},   {15.0f, 1.0f},   {18.0f, 0.75f},  {21.0f, 0.5f},   {55.5f, 0.25f},  {90.0f, 0.0f},
        {-10.0f, 1.0f}, {-13.0f, 0.75f}, {-16.0f, 0.5f},  {-90.0f, 0.0f},  {175.0f, 1.0f},  {167.25f, 0.75f},
        {378.0f, 0.75f}, {-342.0f, 0.75f},
    };
    for (const auto& c : cases) EXPECT_NEAR(airfoil.ControlLiftShare(c.alpha), c.share, 1e-4f) << c.alpha;
    EXPECT_EQ(airfoil.ControlLiftShare(NAN), 0.0f);
    // Continuous all round and never outside 0…1.
    float last = airfoil.ControlLiftShare(-180.0f);
    for (float alpha = -180.0f; alpha <= 180.0f; alpha += 0.05f) {
        const float share = airfoil.ControlLiftShare(alpha);
        EXPECT_GE(share, 0.0f) << alpha;
        EXPECT_LE(share, 1.0f) << alpha;
        EXPECT_LT(std::fabs(share - last), 0.02f) << alpha;
        last = share;
    }
}

TEST(Airfoil, GradientByFlapState)
{
    Airfoil airfoil;
    airfoil.airfoilSim = AirfoilSim(0.0f, 1.0f, 10.0f, -10.0f, 0.01f);
    airfoil.flappedAirfoilSim = AirfoilSim(1.0f, 3.0f, 10.0f, -10.0f, 0.1f);
    const float clean = 1.0f / (10.0f * 0.017453292f), flapped = 2.0f / (10.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(airfoil.Gradient(), clean);
    const float cases[][2] = {{-1.0f, clean}, {0.0f, clean}, {NAN, clean}, {0.5f, (clean + flapped) / 2}, {1.0f, flapped}, {2.0f, flapped}};
    for (const auto& [flaps, expected] : cases) EXPECT_FLOAT_EQ(airfoil.Gradient(flaps), expected) << flaps;
}

TEST(Airfoil, SendToCurveRebuildsAndSamplesTheInspectionCurves)
{
    Airfoil airfoil;
    airfoil.airfoilSim.maxCl = 1.4f;  // edited, not yet rebuilt
    airfoil.SendToCurve(-90.0f, 90.0f, 0.2f);
    EXPECT_NEAR(airfoil.Coefficients(15.0f).y, 1.4f, 1e-6f);
    ASSERT_EQ(airfoil.clPlot.Keys().size(), 901u);
    EXPECT_NEAR(airfoil.clPlot.Keys().back().time, 90.0f, 1e-3f);
    for (float alpha : {-90.0f, -10.0f, 0.0f, 15.0f, 45.0f, 90.0f}) {
        const Vector2 c = airfoil.Coefficients(alpha);
        EXPECT_NEAR(airfoil.clPlot.Evaluate(alpha), c.y, 1e-4f) << alpha;
        EXPECT_NEAR(airfoil.cdPlot.Evaluate(alpha), c.x, 1e-4f) << alpha;
        EXPECT_NEAR(airfoil.testPlot.Evaluate(alpha), c.y / c.x, 1e-2f) << alpha;
    }
    // A WithFlaps airfoil shows the editor's flap state.
    airfoil.airfoilType = Airfoil::AirfoilType::WithFlaps;
    airfoil.editorFlaps = 1.0f;
    airfoil.SendToCurve(-10.0f, 10.0f, 1.0f);
    EXPECT_NEAR(airfoil.clPlot.Evaluate(0.0f), airfoil.flappedAirfoilSim.zeroCl, 1e-6f);
    EXPECT_EQ(airfoil.clPlot.Keys().size(), 21u);
}

TEST(Airfoil, CoefficientsAllocateNothing)
{
    const Airfoil airfoil;
    float sink = 0.0f;
    {
        // The counter itself must see allocations: a direct call, which (unlike a new
        // expression) no compiler may leave out.
        const engine::test::AllocationCounter counted;
        ::operator delete(::operator new(16));
        ASSERT_GT(counted.Count(), 0);
    }
    const engine::test::AllocationCounter allocations;
    for (float alpha = -720.0f; alpha < 720.0f; alpha += 0.37f) {
        sink += airfoil.Coefficients(alpha).y;
        sink += airfoil.Coefficients(alpha, 0.6f).x;
        sink += airfoil.Gradient(0.3f);
        sink += Aerodynamics::SimpleCoefficients(alpha, 1.0f, 0.1f, 1.5f).x;
    }
    EXPECT_EQ(allocations.Count(), 0);
    EXPECT_TRUE(std::isfinite(sink));
}

} // namespace
} // namespace vyr

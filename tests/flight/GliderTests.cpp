// The glider of glider.json flown end to end: it glides, it answers its controls
// the conventional way, it breaks a wing root when pulled too hard, and it floats.

#include "AirframeFixture.h"

#include "flight/Airfoil.h"
#include "flight/ControlSurface.h"
#include "flight/FuselageCore.h"
#include "flight/ScriptedPilot.h"
#include "flight/Stabilizer.h"
#include "flight/Wing.h"

#include "engine/math/Rotation.h"
#include "engine/scene/DebugDraw.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace vyrtest {
namespace {

using engine::Vector3;

// Its trimmed glide at 1,000 m (found by flying it for ten minutes): 28.4 m/s along a path
// 2.4° below the horizon, the nose 0.5° below it.
constexpr float kTrimSpeed = 28.4f;
constexpr float kTrimPath = 2.4f;
constexpr float kTrimPitch = 0.5f;

class Glider : public AirframeFixture {
protected:
    /// The glider released at 1,000 m (at x) in its trimmed glide.
    TestAircraft* Released(float x = 0.0f)
    {
        TestAircraft* g = SpawnGlider({x, 1000.0f, 0.0f}, kTrimSpeed, engine::Euler(kTrimPitch, 0.0f, 0.0f));
        g->rb->SetVelocity(engine::AngleAxis(kTrimPath, engine::kRight) * engine::kForward * kTrimSpeed);
        return g;
    }

    /// The best lift-to-drag ratio its geometry allows: the wing's airfoil and induced drag, plus
    /// the zero-lift drag of the fuselage and tail surfaces; trim and tail lift only lower it.
    float BestGlideRatio(const TestAircraft& g)
    {
        float wingArea = 0.0f, sideArea = 0.0f, oswald = 0.0f, zeroLiftDrag = 0.0f;
        const vyr::Airfoil* foil = nullptr;
        for (vyr::VyrAirframe* a : g.airframes) {
            if (auto* w = dynamic_cast<vyr::Wing*>(a)) {
                wingArea += w->area;
                sideArea = w->totalArea;
                oswald = w->oswald;
                foil = w->foil.get();
            } else if (auto* s = dynamic_cast<vyr::Stabilizer*>(a)) {
                zeroLiftDrag += s->area * s->foil->Coefficients(0.0f).x;
            } else if (auto* core = dynamic_cast<vyr::FuselageCore*>(a)) {
                zeroLiftDrag += core->cd * core->CombinedArea();
            }
        }
        const float induced = sideArea * 2.0f / (g.wingSpan * g.wingSpan * engine::kPi * oswald);
        float best = 0.0f;
        for (float aoa = -4.0f; aoa < 14.0f; aoa += 0.05f) {
            const engine::Vector2 c = foil->Coefficients(aoa);
            best = std::max(best, c.y * wingArea / ((c.x + c.y * c.y * induced) * wingArea + zeroLiftDrag));
        }
        return best;
    }
};

using vyr::Attitude;

/// The attitude of a root in degrees (rates left at 0).
Attitude AttitudeOf(const engine::Transform& t) { return Attitude::Of(t, Vector3(0.0f)); }

TEST_F(Glider, SettlesIntoASteadyGlideAtTheRatioItsGeometryImplies)
{
    TestAircraft* g = Released();
    struct Sample {
        Attitude attitude;
        float sink, horizontal;
    };
    std::vector<Sample> samples;
    for (int i = 0; i < 120 * 60; ++i) {
        Steps(1);
        const Vector3 v = g->rb->Velocity();
        samples.push_back({AttitudeOf(g->GetTransform()), -v.y, std::hypot(v.x, v.z)});
        ASSERT_TRUE(engine::IsFinite(v) && engine::IsFinite(g->rb->AngularVelocity())) << "step " << i;
    }

    const auto range = [&](int fromSecond, int toSecond, auto value) {
        float lo = 1e9f, hi = -1e9f;
        for (int i = fromSecond * 60; i < toSecond * 60; ++i) {
            lo = std::min(lo, value(samples[size_t(i)]));
            hi = std::max(hi, value(samples[size_t(i)]));
        }
        return hi - lo;
    };
    const auto pitch = [](const Sample& s) { return s.attitude.pitch; };
    const auto sink = [](const Sample& s) { return s.sink; };

    // Steady: over the last minute the pitch and sink hardly move, and less than at the start.
    EXPECT_LT(range(60, 120, pitch), 1.0f);
    EXPECT_LE(range(90, 120, pitch), range(0, 30, pitch) + 1e-3f);
    EXPECT_LT(range(60, 120, sink), 0.5f);
    // No roll or yaw at all: the glider is symmetric and flies straight.
    for (const Sample& s : samples) {
        ASSERT_LT(std::fabs(s.attitude.bank), 0.5f);
        ASSERT_LT(std::fabs(s.attitude.heading), 0.5f);
    }

    double horizontal = 0.0, down = 0.0;
    for (size_t i = 60 * 60; i < samples.size(); ++i) {
        horizontal += samples[i].horizontal;
        down += samples[i].sink;
    }
    ASSERT_GT(down, 0.0);
    const float ratio = float(horizontal / down);
    const float best = BestGlideRatio(*g);
    EXPECT_GT(best, 15.0f); // a sailplane
    EXPECT_LE(ratio, best);
    EXPECT_GT(ratio, 0.8f * best);
    // Still well up after two minutes.
    EXPECT_GT(g->GetTransform().Position().y, 700.0f);
}

TEST_F(Glider, DebugDrawingShowsEverySurfacesForcesAndChangesNothing)
{
    // Two gliders released side by side; the second flies with the debug drawing on.
    TestAircraft* plain = Released(0.0f);
    Seconds(2.0f);
    const Vector3 plainPosition = plain->GetTransform().Position();
    const Vector3 plainVelocity = plain->rb->Velocity();
    scene.DestroyImmediate(&plain->Object());

    engine::DebugDraw& draw = engine::DebugDraw::Shared();
    draw.SetOn(true);
    TestAircraft* drawn = Released(0.0f);
    Seconds(2.0f);
    const size_t lines = draw.Lines(0).size(), points = draw.Points(0).size();
    draw.SetOn(false);
    EXPECT_EQ(drawn->GetTransform().Position(), plainPosition) << "the drawing only reads";
    EXPECT_EQ(drawn->rb->Velocity(), plainVelocity);
    // Each quad of each surface: its pressure point, its lift and its drag.
    const size_t quads = points;
    EXPECT_GE(quads, 5u) << "wings, tailplane, fin";
    EXPECT_EQ(lines, 2 * quads);
}

TEST_F(Glider, ControlsWorkTheConventionalWay)
{
    // One glider flies on untouched beside each one that is given a command for a second.
    struct Case {
        const char* what;
        Vector3 command; // x pitch, y yaw, z roll
    };
    const Case cases[] = {
        {"positive pitch raises the nose", {0.5f, 0.0f, 0.0f}},
        {"positive roll rolls right", {0.0f, 0.0f, 0.5f}},
        {"positive yaw turns the nose left", {0.0f, 0.5f, 0.0f}},
    };
    TestAircraft* reference = Released(0.0f);
    std::vector<TestAircraft*> gliders;
    for (int i = 0; i < 3; ++i) gliders.push_back(Released(500.0f * float(i + 1)));
    Seconds(5.0f);
    for (int i = 0; i < 3; ++i) gliders[size_t(i)]->controlInput = cases[i].command;
    Seconds(1.0f);

    const Attitude base = AttitudeOf(reference->GetTransform());
    const Attitude pitched = AttitudeOf(gliders[0]->GetTransform());
    const Attitude rolled = AttitudeOf(gliders[1]->GetTransform());
    const Attitude yawed = AttitudeOf(gliders[2]->GetTransform());
    {
        SCOPED_TRACE(cases[0].what);
        EXPECT_GT(pitched.pitch, base.pitch + 2.0f);
        EXPECT_LT(std::fabs(pitched.bank), 0.1f);
    }
    {
        SCOPED_TRACE(cases[1].what);
        EXPECT_GT(rolled.bank, 5.0f);
    }
    {
        SCOPED_TRACE(cases[2].what);
        EXPECT_LT(yawed.heading, -1.0f);
    }
}

TEST_F(Glider, APullBeyondMaxGAtHighSpeedBreaksAWingRootFirst)
{
    TestAircraft* g = SpawnGlider({0.0f, 1000.0f, 0.0f}, 70.0f);
    Seconds(0.5f);
    g->controlInput = {1.0f, 0.0f, 0.0f}; // full up elevator at 70 m/s: well over 5.3 g
    float peak = 0.0f;
    for (int i = 0; i < 10 * 60 && !g->destroyed; ++i) {
        Steps(1);
        peak = std::max(peak, g->gForce);
    }
    EXPECT_GT(peak, 1.5f * g->maxG);
    ASSERT_TRUE(g->destroyed);

    // A root section (a root with a child carries the aircraft's maxG, less than any other
    // section) failed, and only one: the weaker of the pair by its random toughness.
    std::vector<std::string> ripped;
    for (const char* name : {"Wing R", "Wing L", "Wing R Tip", "Wing L Tip", "Tailplane", "Fin", "Elevator", "Rudder",
                             "Aileron R", "Aileron L"})
        if (Find<vyr::VyrAirframe>(name)->ripped) ripped.push_back(name);
    ASSERT_EQ(ripped.size(), 1u);
    EXPECT_TRUE(ripped[0] == "Wing R" || ripped[0] == "Wing L") << ripped[0];
    auto* broken = Find<vyr::Wing>(ripped[0]);
    auto* other = Find<vyr::Wing>(ripped[0] == "Wing R" ? "Wing L" : "Wing R");
    EXPECT_GT(broken->randToughness, other->randToughness);
    EXPECT_NE(broken->complex, g); // it left as debris, its tip with it
    EXPECT_EQ(Find<vyr::Wing>(ripped[0] + " Tip")->complex, broken->complex);
}

TEST_F(Glider, OnTheWaterNoSurfacePushesAndTheAirframeFloats)
{
    // Skimming 1.5 m deep: everything is under the surface.
    TestAircraft* g = SpawnGlider({0.0f, -1.5f, 0.0f}, 20.0f);
    Steps(1);
    const Vector3 v = g->rb->Velocity();
    // No lift, no drag: along the flight path nothing changed.
    EXPECT_NEAR(v.z, 20.0f, 1e-3f);
    EXPECT_NEAR(v.x, 0.0f, 1e-4f);
    // Buoyancy (10 × 0.5 m × each part's mass × 10) outweighs the 300 kg.
    EXPECT_GT(v.y, 0.0f);
    EXPECT_LT(Find<vyr::Wing>("Wing R")->floatLevel, 10.0f);
}

} // namespace
} // namespace vyrtest

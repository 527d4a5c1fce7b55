// The coefficients of wings and stabilizers: slats, flaps, control surfaces,
// induced drag, and which moving surfaces a section takes as its own.

#include "AirframeFixture.h"

#include "flight/Airfoil.h"
#include "flight/ComplexAero.h"
#include "flight/ControlSurface.h"
#include "flight/Flap.h"
#include "flight/Slat.h"
#include "flight/Stabilizer.h"
#include "flight/Wing.h"

#include <cmath>

namespace vyrtest {
namespace {

using engine::Vector2;

/// The force element of a wing or stabilizer section.
vyr::ComplexAero& Element(const vyr::VyrAirframe* part) { return *dynamic_cast<vyr::ComplexAero*>(part->aero.get()); }

class Coefficients : public AirframeFixture {
protected:
    /// A 4 m stabilizer (NACA 0012, chord 1) with a flap over its outer 3 m and a slat over all of it.
    TestAircraft* TailWithFlapAndSlat()
    {
        return Aircraft(Part("Tail", "Stabilizer", {2.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 1.0f},
                             {Part("Flap", "Flap", {2.5f, 0.0f, -0.6f}, {3.0f, 1.0f, 0.3f}),
                              Part("Slat", "Slat", {2.0f, 0.0f, 0.3f}, {4.0f, 1.0f, 0.15f})},
                             {{"foil", "airfoils/naca2412"}}));
    }
};

TEST_F(Coefficients, AnExtendedSlatDelaysTheStallByUpToItsEffect)
{
    TailWithFlapAndSlat();
    auto* tail = Find<vyr::Stabilizer>("Tail");
    auto* slat = Find<vyr::Slat>("Slat");
    ASSERT_EQ(tail->aero->slat.Get(), slat);
    const vyr::Airfoil& foil = *tail->foil;

    struct Case {
        const char* what;
        float extend;
        bool ripped;
        float aoa;
        float seenAoa; // what the clean airfoil is asked at
    };
    // aoaEffect 5: the shift fades in from 15° over 10°.
    const Case cases[] = {
        {"retracted", 0.0f, false, 20.0f, 20.0f},
        {"out, below the onset", 1.0f, false, 12.0f, 12.0f},
        {"out, in the fade", 1.0f, false, 19.0f, 17.0f},
        {"out, past the fade", 1.0f, false, 30.0f, 25.0f},
        {"half out, past the fade", 0.5f, false, 30.0f, 27.5f},
        {"out but ripped", 1.0f, true, 19.0f, 19.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        slat->extend = c.extend;
        slat->ripped = c.ripped;
        EXPECT_FLOAT_EQ(tail->aero->Coefficients(c.aoa).y, foil.Coefficients(c.seenAoa).y);
    }
}

TEST_F(Coefficients, TheFlapBlendsTheFlappedAirfoilUntilItIsRipped)
{
    TestAircraft* aircraft = TailWithFlapAndSlat();
    auto* tail = Find<vyr::Stabilizer>("Tail");
    auto* flap = Find<vyr::Flap>("Flap");
    ASSERT_EQ(tail->aero->flap.Get(), flap);
    const vyr::Airfoil& foil = *tail->foil;
    const float aoa = 6.0f;

    aircraft->flaps = 0.0f;
    EXPECT_EQ(tail->aero->Coefficients(aoa), foil.Coefficients(aoa));
    aircraft->flaps = 0.7f;
    EXPECT_EQ(tail->aero->Coefficients(aoa), foil.Coefficients(aoa, 0.7f));
    EXPECT_GT(tail->aero->Coefficients(aoa).y, foil.Coefficients(aoa).y + 0.3f);
    flap->ripped = true;
    EXPECT_EQ(tail->aero->Coefficients(aoa), foil.Coefficients(aoa));
}

TEST_F(Coefficients, ASurfaceTakesOnlyTheMovingSurfacesCoveringMoreThanHalfOfIt)
{
    // Flap over 1.5 m of the 4 m span: not this section's.
    Aircraft(Part("Tail", "Stabilizer", {2.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 1.0f},
                  {Part("Flap", "Flap", {3.25f, 0.0f, -0.6f}, {1.5f, 1.0f, 0.3f}),
                   Part("Elevator", "ControlSurface", {2.0f, 0.0f, -0.6f}, {4.0f, 1.0f, 0.25f})},
                  {{"foil", "airfoils/naca0012"}}));
    auto* tail = Find<vyr::Stabilizer>("Tail");
    auto* elevator = Find<vyr::ControlSurface>("Elevator");
    EXPECT_EQ(tail->aero->flap.Get(), nullptr);
    ASSERT_EQ(tail->aero->control.Get(), elevator);
    // The section hands its airfoil to what it takes, and the control's chord ratio is kept.
    EXPECT_EQ(elevator->foil, tail->foil);
    EXPECT_NEAR(Element(tail).controlSqrt, std::sqrt(0.25f / 1.0f), 1e-5f);
}

TEST_F(Coefficients, AControlSurfaceAddsItsLiftIncrementFadingWithTheStallUntilItIsRipped)
{
    Aircraft(Part("Tail", "Stabilizer", {2.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 1.0f},
                  {Part("Elevator", "ControlSurface", {2.0f, 0.0f, -0.6f}, {4.0f, 1.0f, 0.25f})},
                  {{"foil", "airfoils/naca0012"}}));
    auto* tail = Find<vyr::Stabilizer>("Tail");
    auto* elevator = Find<vyr::ControlSurface>("Elevator");
    const vyr::Airfoil& foil = *tail->foil;
    elevator->sinControlAngle = -0.2f;
    const float increment = 0.5f * foil.Gradient() * -0.2f;
    EXPECT_FLOAT_EQ(tail->aero->Coefficients(3.0f).y, foil.Coefficients(3.0f).y + increment);
    // Past the section's own stall (16° for this one) the increment fades with it: half of it
    // once stalled, none square to the flow.
    for (const float aoa : {22.0f, -22.0f, 56.0f, 90.0f})
        EXPECT_NEAR(tail->aero->Coefficients(aoa).y, foil.Coefficients(aoa).y + increment * foil.ControlLiftShare(aoa), 1e-5f)
            << aoa;
    EXPECT_NEAR(tail->aero->Coefficients(22.0f).y - foil.Coefficients(22.0f).y, 0.5f * increment, 1e-5f);
    EXPECT_NEAR(tail->aero->Coefficients(90.0f).y - foil.Coefficients(90.0f).y, 0.0f, 1e-5f);
    elevator->ripped = true;
    EXPECT_FLOAT_EQ(tail->aero->Coefficients(3.0f).y, foil.Coefficients(3.0f).y);
}

TEST_F(Coefficients, AWingAddsInducedDragFromTheAircraftsSpan)
{
    TestAircraft* aircraft = Aircraft(Part("Wing", "Wing", {2.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 1.0f}, nlohmann::json::array(),
                                           {{"foil", "airfoils/naca2412"}, {"oswald", 0.8f}}));
    auto* wing = Find<vyr::Wing>("Wing");
    const float span = aircraft->wingSpan;
    // A lone section is root and tip: it widened the span to twice its tip (x 4) plus 0.1 m.
    EXPECT_NEAR(span, 2.0f * 4.1f, 1e-4f);
    const Vector2 clean = wing->foil->Coefficients(5.0f);
    const Vector2 c = wing->aero->Coefficients(5.0f);
    EXPECT_FLOAT_EQ(c.y, clean.y);
    EXPECT_NEAR(c.x, clean.x + clean.y * clean.y * 4.0f * 2.0f / (span * span * engine::kPi * 0.8f), 1e-6f);
}

TEST_F(Coefficients, OnTheGliderAileronsGiveOppositeLiftIncrements)
{
    TestAircraft* glider = SpawnGlider({0.0f, 1000.0f, 0.0f}, 30.0f);
    auto* right = Find<vyr::Wing>("Wing R Tip");
    auto* left = Find<vyr::Wing>("Wing L Tip");
    ASSERT_NE(right->aero->control.Get(), nullptr);
    ASSERT_NE(left->aero->control.Get(), nullptr);
    EXPECT_EQ(right->aero->control->type, vyr::ControlSurface::Type::Aileron);

    const float aoa = 4.0f;
    const float cleanRight = right->aero->Coefficients(aoa).y;
    const float cleanLeft = left->aero->Coefficients(aoa).y;
    EXPECT_FLOAT_EQ(cleanRight, cleanLeft); // symmetric: no rolling moment at zero slip

    glider->controlInput = {0.0f, 0.0f, 1.0f};
    Steps(1);
    const float sin = right->aero->control->sinControlAngle;
    EXPECT_LT(sin, 0.0f); // right aileron up
    EXPECT_FLOAT_EQ(left->aero->control->sinControlAngle, -sin);
    const float increment = Element(right).controlSqrt * right->foil->Gradient() * sin;
    EXPECT_NEAR(right->aero->Coefficients(aoa).y - cleanRight, increment, 1e-5f);
    EXPECT_NEAR(left->aero->Coefficients(aoa).y - cleanLeft, -increment, 1e-5f);
}

} // namespace
} // namespace vyrtest

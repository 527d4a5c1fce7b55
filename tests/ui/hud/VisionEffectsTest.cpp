// The screen effects of the player's body: what each state of the body shows, on
// the full and the light-weight quality levels, and the effects applied over the
// camera's own look.
#include "ui/hud/PostProcessFX.h"

#include "support/MathExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vyrtest {
namespace {

using vyr::BodyReadout;
using vyr::PostProcessFX;
using engine::test::ExpectNear;

// Feeds PostProcessFX made-up body readouts and checks the screen values it works out. Body()
// builds a readout, Step() turns it into effects from the clock time and the step length, and
// Apply() lays those over a camera's base profile. With `lightWeight` set, the results are read
// from `images` and not from `full`. The object keeps its state between steps, so the unconscious
// fade builds up over several calls until ClearEffects() starts it afresh.
BodyReadout Body(float blood, float stamina, float integrity = 1.0f)
{
    // Fields not set here, such as pain, sickness, unconscious and killed, keep BodyReadout's
    // defaults. A test sets them afterwards, and assigning a new Body() drops them again.
    BodyReadout b;
    b.blood = blood;
    b.stamina = stamina;
    b.integrity = integrity;
    return b;
}

TEST(VisionEffects, FullQualityByBodyState)
{
    struct Case {
        const char* what;
        BodyReadout body;
        float blackout, vignette;
        engine::Vector3 vignetteColor;
        engine::Vector4 filter;
        float saturation;
    };
    const engine::Vector3 white{1.0f}, black{0.0f}, red{1.0f, 0.0f, 0.0f};
    // Each expected blackout equals blood × (1 − stamina): 1 × (1 − 0.5) = 0.5 half-way, 0.33 × 0
    // = 0 at rest. Half-way, the filter has gone 0.5³ = 0.125 of the way from 1 to the 0.3 grey,
    // which gives 1 − 0.7 × 0.125 = 0.9125, and the saturation is −100 × 0.5² = −25.
    const Case cases[] = {
        {"rested and unhurt, level flight", Body(0.33f, 1.0f), 0.0f, 0.0f, white, {1, 1, 1, 1}, 0.0f},
        {"blood drained, stamina gone: grey-black", Body(1.0f, 0.0f), 1.0f, 1.0f, black, PostProcessFX::blackoutFilter, -100.0f},
        {"negative g, stamina gone: red", Body(-1.0f, 0.0f), -1.0f, 1.0f, red, PostProcessFX::redoutFilter, 0.0f},
        {"half-way to a blackout", Body(1.0f, 0.5f), 0.5f, 0.5f, {0.5f, 0.5f, 0.5f}, {0.9125f, 0.9125f, 0.9125f, 1.0f}, -25.0f},
        {"wounded to half, no load", Body(0.0f, 1.0f, 0.5f), 0.0f, 0.175f, {0.75f, 0.5f, 0.5f}, {0.825f, 0.6f, 0.6f, 1.0f}, -25.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for each case, so nothing left by the case before can colour the result.
        PostProcessFX fx;
        fx.Step(c.body, 0.0f, 1.0f / 60.0f);
        EXPECT_NEAR(fx.blackout, c.blackout, 1e-5f);
        EXPECT_NEAR(fx.full.vignetteIntensity, c.vignette, 1e-5f);
        ExpectNear(fx.full.vignetteColor, c.vignetteColor, 1e-4f);
        ExpectNear(fx.full.colorFilter, c.filter, 1e-4f);
        EXPECT_NEAR(fx.full.saturation, c.saturation, 1e-3f);
        EXPECT_FALSE(fx.kiaShown);
    }
}

TEST(VisionEffects, UnconsciousFadesToBlackOverASecondAndTheDeadSeeTheNotice)
{
    PostProcessFX fx;
    BodyReadout body = Body(1.0f, 0.0f);
    fx.Step(body, 0.0f, 0.016f);
    body.unconscious = true;
    // The fade goes on from the filter the step before left: 0.3 − 0.5 would be below zero, so the
    // result also shows that it stops at 0.
    fx.Step(body, 0.5f, 0.5f);
    EXPECT_NEAR(fx.full.colorFilter.r, 0.0f, 1e-5f) << "0.3 grey fades by 1 per second";
    body = Body(0.0f, 1.0f);
    body.unconscious = true;
    // Clearing puts the filter back to white; a quarter of a second then leaves 1 − 0.25 = 0.75.
    fx.ClearEffects();
    fx.Step(body, 0.0f, 0.25f);
    EXPECT_NEAR(fx.full.colorFilter.g, 0.75f, 1e-5f);
    fx.Step(body, 0.25f, 1.0f);
    ExpectNear(fx.full.colorFilter, engine::Vector4(0, 0, 0, 1), 1e-5f);

    // The new readout is no longer marked unconscious, so the notice has to come from `killed`.
    body = Body(0.0f, 1.0f, 0.0f);
    body.killed = true;
    fx.Step(body, 0.0f, 0.016f);
    EXPECT_TRUE(fx.kiaShown);
    fx.ClearEffects();
    EXPECT_FALSE(fx.kiaShown);
}

TEST(VisionEffects, PainAndSicknessBendTheLensAndGreyThePicture)
{
    PostProcessFX fx;
    BodyReadout body = Body(0.0f, 1.0f);
    body.pain = 1.0f;
    body.sickness = 1.0f;
    fx.Step(body, 0.0f, 0.016f);
    EXPECT_FLOAT_EQ(fx.full.aberration, 1.0f);
    EXPECT_NEAR(fx.full.lens, -0.6f, 1e-5f);
    EXPECT_LE(fx.full.saturation, -50.0f);
    // The lens centre wanders by at most 0.1 with the clock.
    fx.Step(body, 1.3f, 0.016f);
    EXPECT_NEAR(fx.full.lensCenter.x, 0.5f + 0.1f * std::sin(1.3f), 1e-5f);
    EXPECT_LE(std::fabs(fx.full.lensCenter.y - 0.5f), 0.1f + 1e-6f);
}

TEST(VisionEffects, LightWeightImagesInsteadOfPostProcessing)
{
    PostProcessFX fx;
    fx.lightWeight = true;
    fx.Step(Body(1.0f, 0.0f), 0.0f, 0.016f);
    ExpectNear(fx.images.filter, engine::Vector4(0, 0, 0, 1), 1e-5f);
    EXPECT_FLOAT_EQ(fx.full.vignetteIntensity, 0.0f) << "the post-processing is left alone";

    fx.Step(Body(-1.0f, 0.0f), 0.0f, 0.016f);
    ExpectNear(fx.images.filter, engine::Vector4(0.65f, 0, 0, 1), 1e-5f);
    EXPECT_NEAR(fx.images.vignette.a, 1.0f, 1e-5f);

    // The same object goes on without ClearEffects(), so the filter's alpha must fall from the
    // redout's 1 to 0.35 in a single step.
    fx.Step(Body(0.0f, 1.0f, 0.5f), 0.0f, 0.016f);
    EXPECT_NEAR(fx.images.veinsAlpha, 0.35f * 0.25f, 1e-5f);
    EXPECT_NEAR(fx.images.filter.a, 0.35f, 1e-5f);

    BodyReadout sick = Body(0.0f, 1.0f);
    sick.sickness = 1.0f;
    fx.Step(sick, 0.0f, 0.016f);
    ExpectNear(fx.images.wobble, engine::Vector3(0.0f, 4.0f, 5.0f * std::sin(1.0f)), 1e-4f);
    EXPECT_NEAR(fx.images.filter.a, 0.5f, 1e-5f) << "a half-transparent grey";
}

TEST(VisionEffects, ReadoutsThatAreNotNumbersShowNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    PostProcessFX fx;
    BodyReadout body;
    body.blood = nan;
    body.stamina = nan;
    body.integrity = nan;
    body.pain = nan;
    body.sickness = std::numeric_limits<float>::infinity();
    // The clock and the step length are NaN too. NaN spreads through arithmetic and fails every
    // ordered comparison, so one unchecked input would show up in the values below.
    fx.Step(body, nan, nan);
    EXPECT_FLOAT_EQ(fx.blackout, 0.0f);
    EXPECT_TRUE(std::isfinite(fx.full.lensCenter.x));
    EXPECT_TRUE(std::isfinite(fx.full.saturation));
}

TEST(VisionEffects, AppliedOverTheCamerasOwnLook)
{
    engine::PostProcessProfile base;
    base.vignette.intensity = 0.22f;
    base.colorAdjustments.saturation = 8.0f;
    PostProcessFX fx;
    engine::PostProcessProfile out;

    fx.Step(Body(0.0f, 1.0f), 0.0f, 0.016f);
    fx.Apply(base, out);
    EXPECT_FLOAT_EQ(out.vignette.intensity, 0.22f) << "a rested pilot sees the game's own look";
    ExpectNear(out.vignette.color, base.vignette.color, 1e-6f);
    EXPECT_FLOAT_EQ(out.colorAdjustments.saturation, 8.0f);

    // The full red vignette gives 1.0, not 0.22 + 1.0: the base intensity is not added on top.
    fx.Step(Body(-1.0f, 0.0f), 0.0f, 0.016f);
    fx.Apply(base, out);
    EXPECT_FLOAT_EQ(out.vignette.intensity, 1.0f);
    ExpectNear(out.vignette.color, engine::Vector3(1, 0, 0), 1e-6f);
    ExpectNear(out.colorAdjustments.colorFilter, PostProcessFX::redoutFilter, 1e-6f);
}

} // namespace
} // namespace vyrtest

// A take-off flown through the touch controls with synthetic finger events, as the
// window hands them over: ENG tapped, the throttle bar pushed up to its detent, the
// stick pulled back at 200 km/h for 1.5 s and let go. On the shipped types.

#include "player/FlyingSceneFixture.h"
#include "player/TakeOffRun.h"

#include "core/ObjectData.h"
#include "touch/TouchControls.h"

#include "engine/touch/OnScreenButtons.h"
#include "engine/touch/OnScreenSlider.h"
#include "engine/touch/OnScreenThrottle.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace vyrtest {
namespace {

using engine::Vector2;

class TouchTakeOff : public FlyingSceneFixture, public ::testing::WithParamInterface<const char*> {
protected:
    static constexpr Vector2 kScreen{1280.0f, 720.0f};

    void SetUp() override
    {
        FlyingSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        BuildScene(GetParam());
        if (HasFatalFailure()) return;
        touch = vyr::TouchControls::Create(*scene, *input, store.get(), kScreen);
        Frame();
    }

    void TearDown() override
    {
        if (scene && touch) scene->DestroyImmediate(&touch->Object());
        touch = nullptr;
        FlyingSceneFixture::TearDown();
    }

    /// A finger event at pixel `p` (y up), in SDL's form.
    void Finger(Uint32 type, SDL_FingerID id, Vector2 p)
    {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = p.x / kScreen.x;
        e.tfinger.y = 1.0f - p.y / kScreen.y;
        touch->HandleEvent(e);
    }
    void TapOn(const engine::OnScreenControl& c)
    {
        Finger(SDL_FINGERDOWN, 9, c.rect.Center());
        Frame();
        Finger(SDL_FINGERUP, 9, c.rect.Center());
        Frame();
    }

    vyr::TouchControls* touch = nullptr;
};

TEST_P(TouchTakeOff, TheTouchThrottleAndStickFlyTheFighterOff)
{
    vyr::VyrAircraft& a = *aircraft_;
    ASSERT_NE(touch->stick, nullptr);
    TapOn(*touch->engines);
    // The throttle bar pushed up past its detent: it settles there, full throttle, no boost.
    const engine::Rect bar = touch->throttle->rect;
    Finger(SDL_FINGERDOWN, 1, {bar.Center().x, bar.min.y + 2.0f});
    Frame();
    Finger(SDL_FINGERMOTION, 1, {bar.Center().x, bar.min.y + bar.Size().y * 0.9f});
    Frame();
    Finger(SDL_FINGERUP, 1, {bar.Center().x, bar.min.y + bar.Size().y * 0.9f});
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(touch->throttle->scrollbar, touch->throttle->noBoostMax);
    EXPECT_FALSE(touch->throttle->boosting);
    EXPECT_FLOAT_EQ(a.throttle, 1.0f);
    EXPECT_FALSE(a.boost);

    const Vector2 centre = touch->stick->m_StartPos;
    const float range = touch->stick->m_MovementRange;
    bool down = false;
    const TakeOffRun run = FlyTakeOff(
        a,
        [&](bool pull) {
            if (pull && !down) {
                Finger(SDL_FINGERDOWN, 2, centre);
                Finger(SDL_FINGERMOTION, 2, centre - Vector2(0.0f, range * 1.2f)); // fully back (past its ring)
            }
            if (!pull && down) Finger(SDL_FINGERUP, 2, centre);
            down = pull;
        },
        [&] { Frame(); }, GetParam());
    ASSERT_GE(run.pulledAt, 0.0f) << "reached 200 km/h";
    EXPECT_GE(run.climbedAt, 0.0f) << "climbed through 100 m";
    EXPECT_LT(run.maxBank, 30.0f);
    ExpectUndamaged();

    // Up and away, the gear button raises the gear.
    TapOn(*touch->gear);
    EXPECT_EQ(a.gear->State() > 0.99f, true) << "still down while it moves";
    for (int i = 0; i < 60 * 12; ++i) Frame();
    EXPECT_LT(a.gear->State(), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(ShippedTypes, TouchTakeOff,
                         ::testing::Values("aircraft/p51d", "aircraft/spitfire1", "aircraft/bf109e4"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(9);
                         });

} // namespace
} // namespace vyrtest

// The take-off a new player makes with the keys the screen shows: I (engines), Page Up
// held (full throttle), hands off down the runway, then S held for 1.5 s at about
// 200 km/h, and hands off again. Through the real input path, on the shipped types.

#include "FlyingSceneFixture.h"

#include "core/ObjectData.h"

#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vyrtest {
namespace {

using vyr::VyrAircraft;

class KeyboardTakeOff : public FlyingSceneFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        FlyingSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        BuildScene(GetParam());
    }

    float Bank() const
    {
        return -std::asin(engine::Clamp(aircraft_->GetTransform().Right().y, -1.0f, 1.0f)) * engine::Rad2Deg;
    }
    float Pitch() const
    {
        return std::asin(engine::Clamp(aircraft_->GetTransform().Forward().y, -1.0f, 1.0f)) * engine::Rad2Deg;
    }
};

// In the default stick mode the stick asks for angle of attack from a taxi speed on, so the
// held key rotates the aircraft to a share of the usable angle and no further (the direct
// elevator took it past the stall, and at full power a wing dropped); let go, the stick asks
// for the angle of straight flight (it asked for 0°, and the aircraft sank back onto the
// runway, banked). The aircraft must fly off whole and climb away, wings near level.
TEST_P(KeyboardTakeOff, ThePageUpAndStickBackTakeOffClimbsAwayWingsLevel)
{
    const bool telemetry = std::getenv("VYR_TELEMETRY") != nullptr;
    VyrAircraft& a = *aircraft_;
    Tap(SDL_SCANCODE_I);
    Key(SDL_SCANCODE_PAGEUP, true);
    float maxBank = 0.0f, pulledAt = -1.0f, climbedAt = -1.0f, maxAlpha = 0.0f, liftOffSpeed = -1.0f;
    const float rotateAt = 200.0f / 3.6f;
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 60 * 120 && climbedAt < 0.0f && !a.destroyed; ++i) {
        const float t = float(i) * dt;
        const float ias = a.data->ias.Get();
        // Held on its tail wheel, a light type flies itself off before 200 km/h: the player
        // pulls all the same, as it climbs away.
        if (pulledAt < 0.0f && (ias >= rotateAt || a.data->relativeAltitude.Get() > 5.0f)) {
            pulledAt = t;
            Key(SDL_SCANCODE_S, true);
        }
        if (pulledAt >= 0.0f && t >= pulledAt + 1.5f && t < pulledAt + 1.5f + dt) Key(SDL_SCANCODE_S, false);
        Frame();
        const float height = a.data->relativeAltitude.Get();
        maxBank = std::max(maxBank, std::fabs(Bank()));
        if (pulledAt >= 0.0f) maxAlpha = std::max(maxAlpha, a.data->angleOfAttack.Get());
        if (liftOffSpeed < 0.0f && height > 5.0f) liftOffSpeed = ias;
        if (height > 100.0f) climbedAt = t;
        if (telemetry && i % 15 == 0)
            std::printf("%5.1f ias %5.1f h %6.1f pitch %5.1f bank %6.1f thr %.2f ctl %5.2f %5.2f %5.2f aoa %5.1f "
                        "trim %5.1f hdg %5.1f\n",
                        double(t), double(ias), double(height), double(Pitch()), double(Bank()), double(a.throttle),
                        double(a.controlInput.x), double(a.controlInput.y), double(a.controlInput.z),
                        double(a.data->angleOfAttack.Get()), double(a.TrimAlpha()), double(a.data->heading.Get()));
    }
    Key(SDL_SCANCODE_PAGEUP, false);
    std::printf("%s: pulled at %.1f s, 5 m up at %.1f m/s IAS, 100 m at %.1f s, widest bank %.1f deg, highest angle of "
                "attack %.1f deg\n",
                GetParam(), double(pulledAt), double(liftOffSpeed), double(climbedAt), double(maxBank), double(maxAlpha));
    ASSERT_GE(pulledAt, 0.0f) << "the aircraft neither reached 200 km/h nor flew";
    EXPECT_GE(climbedAt, 0.0f) << "climbed through 100 m";
    EXPECT_LT(maxBank, 30.0f) << "wings near level all the way";
    EXPECT_LT(maxAlpha, 1.25f * a.optiAlpha) << "the held key never took the wing far past the angle it asks for";
    ExpectUndamaged();
}

INSTANTIATE_TEST_SUITE_P(ShippedTypes, KeyboardTakeOff,
                         ::testing::Values("aircraft/p51d", "aircraft/spitfire1", "aircraft/bf109e4"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(9);
                         });

} // namespace
} // namespace vyrtest

// The take-off a new player makes with the keys the screen shows: I (engines), Page Up
// held (full throttle), hands off down the runway, then S held for 1.5 s at about
// 200 km/h, and hands off again. Through the real input path, on the shipped types.

#include "FlyingSceneFixture.h"

#include "core/ObjectData.h"
#include "core/VyrModule.h"
#include "ui/Log.h"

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

// Held back at full power without rudder, the stick over-rotates the aircraft into the
// stall and a wing drops; let go, the nose seeks the cruise trim and the aircraft sinks
// back onto the runway, banked. It must then strike with its wing and break up as a wreck
// the player is told about, not come to rest on its side intact at full power (its wings
// had no hull, and the aircraft rolled over them onto the fuselage).
TEST_P(KeyboardTakeOff, ThePageUpAndStickBackTakeOffNeverEndsIntactOnAWingTip)
{
    const bool telemetry = std::getenv("VYR_TELEMETRY") != nullptr;
    VyrAircraft& a = *aircraft_;
    vyr::Log::ResetLogs();
    Tap(SDL_SCANCODE_I);
    Key(SDL_SCANCODE_PAGEUP, true);
    float maxBank = 0.0f, pulledAt = -1.0f, topHeight = 0.0f, onItsSide = 0.0f, longestOnItsSide = 0.0f;
    const float rotateAt = 200.0f / 3.6f;
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 60 * 60; ++i) {
        const float t = float(i) * dt;
        const float ias = a.data->ias.Get();
        if (pulledAt < 0.0f && ias >= rotateAt) {
            pulledAt = t;
            Key(SDL_SCANCODE_S, true);
        }
        if (pulledAt >= 0.0f && t >= pulledAt + 1.5f && t < pulledAt + 1.5f + dt) Key(SDL_SCANCODE_S, false);
        Frame();
        const float height = a.data->relativeAltitude.Get();
        topHeight = std::max(topHeight, height);
        maxBank = std::max(maxBank, std::fabs(Bank()));
        // Lying on the ground rolled past where a wing tip holds it, and still counted whole.
        onItsSide = height < 3.0f && std::fabs(Bank()) > 45.0f && !a.destroyed ? onItsSide + dt : 0.0f;
        longestOnItsSide = std::max(longestOnItsSide, onItsSide);
        if (telemetry && i % 15 == 0)
            std::printf("%5.1f ias %5.1f h %6.1f pitch %5.1f bank %6.1f thr %.2f ctl %5.2f %5.2f %5.2f aoa %5.1f\n",
                        double(t), double(ias), double(height), double(Pitch()), double(Bank()), double(a.throttle),
                        double(a.controlInput.x), double(a.controlInput.y), double(a.controlInput.z),
                        double(a.data->angleOfAttack.Get()));
        if (pulledAt >= 0.0f && t > pulledAt + 20.0f) break;
    }
    Key(SDL_SCANCODE_PAGEUP, false);
    ASSERT_GE(pulledAt, 0.0f) << "the aircraft never reached 200 km/h on the runway";
    EXPECT_LT(longestOnItsSide, 2.0f) << "s lying rolled past 45° on the ground, intact";
    if (a.destroyed) {
        bool told = false;
        for (const vyr::Log::Message& m : vyr::Log::messages) told |= m.content == "Aircraft Destroyed : " + a.lossCause;
        EXPECT_TRUE(told) << "the player reads that his aircraft is lost (" << a.lossCause << ")";
        EXPECT_GE(a.lossTime, double(pulledAt));
    } else {
        EXPECT_GT(topHeight, 30.0f) << "whole, it has flown off";
        EXPECT_LT(maxBank, 30.0f) << "with the wings near level";
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedTypes, KeyboardTakeOff,
                         ::testing::Values("aircraft/p51d", "aircraft/spitfire1", "aircraft/bf109e4"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(9);
                         });

} // namespace
} // namespace vyrtest

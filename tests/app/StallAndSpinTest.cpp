// Flights of the shipped fighters past the stall: a wing drops on the side the yaw
// decides, and full back stick with full rudder spins the aircraft, which the standard
// recovery (opposite rudder, stick forward, centralise) brings out.

#include "aircraft/VyrAircraft.h"
#include "app/GameSetup.h"
#include "app/flighttest/TestFlight.h"
#include "core/ObjectData.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentFolder.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "flight/Airfoil.h"
#include "flight/Wing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr float kRad2Deg = 57.29578f;
constexpr float kStart = 3000.0f; // m

struct Case {
    const char* type;
    float rudder; // −1…1, positive turns the nose left
};

std::string Name(const testing::TestParamInfo<Case>& info)
{
    return std::string(info.param.type) + (info.param.rudder > 0.0f ? "_Left" : "_Right");
}

class PastTheStall : public testing::TestWithParam<Case> {
protected:
    /// A flight of the type at 3,000 m, power off, settled level at 60 m/s, then handed the
    /// fixed controls (stick and rudder of the test; ailerons neutral).
    std::unique_ptr<vyr::app::TestFlight> Settled()
    {
        vyr::app::RegisterAllComponents();
        vyr::app::SetContentRoot(engine::ContentFolder());
        engine::AssetDatabase assets(engine::ContentFolder());
        engine::ErrorReport report;
        const std::string id = std::string("aircraft/") + GetParam().type;
        plane_ = engine::Template::Load(*assets.Load(id, report), assets.FileOf(id), report);
        auto f = vyr::app::TestFlight::Create(plane_, {.altitude = kStart, .tas = 60.0f, .alpha = 4.0f, .throttle = 0.0f});
        if (!f) return f;
        f->pilot.mode = vyr::app::Autopilot::Mode::Altitude;
        f->pilot.altitude = kStart;
        f->Fly(2.0f);
        f->pilot.fixedPitch = f->pilot.fixedYaw = f->pilot.fixedRoll = true;
        f->pilot.roll = 0.0f;
        return f;
    }

    /// Body rates: x pitch (positive nose down), y yaw (positive nose right), z roll (positive
    /// right wing up in this frame's sense: the sign a left-rolling aircraft shows). unit: deg/s
    static engine::Vector3 Rates(vyr::app::TestFlight& f)
    {
        const engine::Rigidbody& rb = *f.Aircraft().rb;
        return rb.GetTransform().InverseTransformDirection(rb.AngularVelocity()) * kRad2Deg;
    }

    /// Rotation about the vertical, positive to the left (the engine's frame turns the nose
    /// right about +y). unit: deg/s
    static float TurnRate(vyr::app::TestFlight& f) { return -f.Aircraft().rb->AngularVelocity().y * kRad2Deg; }

    engine::Template plane_;
};

// Stick drawn back steadily to full with a touch of rudder, ailerons neutral: nothing
// much happens until the wing stalls; then the wing on the side the yaw slows (the inner
// one) stalls first and drops, fast. Mirrored rudder, mirrored drop.
TEST_P(PastTheStall, AWingDropsOnTheSideTheYawDecides)
{
    auto f = Settled();
    ASSERT_TRUE(f);
    const float rudder = std::copysign(0.15f, GetParam().rudder);
    const float wanted = rudder > 0.0f ? 1.0f : -1.0f; // bank: positive with the left wing down
    vyr::ObjectData& d = f->Data();
    const float t0 = f->Time();
    float bankAtDrop = 0.0f, aoaAtDrop = 0.0f, rollBefore = 0.0f;
    bool dropped = false;
    f->pilot.yaw = rudder;
    f->Fly(14.0f, [&] {
        const float t = f->Time() - t0;
        f->pilot.pitch = std::min(1.0f, 0.2f + t / 6.0f);
        const float p = std::fabs(Rates(*f).z);
        if (d.angleOfAttack.Get() < 10.0f) rollBefore = std::max(rollBefore, p);
        if (p > 45.0f) {
            dropped = true;
            aoaAtDrop = d.angleOfAttack.Get();
            bankAtDrop = d.bankAngle.Get();
        }
        return !dropped;
    });
    ASSERT_TRUE(dropped) << GetParam().type << ": no wing dropped";
    EXPECT_LT(rollBefore, 15.0f) << GetParam().type << ": the rudder alone rolled it before the stall";
    EXPECT_GT(aoaAtDrop, 12.0f) << GetParam().type << ": the wing dropped before it stalled";
    EXPECT_GT(bankAtDrop * wanted, 0.0f) << GetParam().type << ": the wrong wing dropped (bank " << bankAtDrop << ")";
    // Carried on, the drop rolls the aircraft well past 60° toward that side.
    float furthest = 0.0f;
    f->Fly(1.5f, [&] {
        furthest = std::max(furthest, d.bankAngle.Get() * wanted);
        return true;
    });
    EXPECT_GT(furthest, 60.0f) << GetParam().type;
}

// Full back stick and full rudder from the stall: the aircraft autorotates nose down,
// stalled, slow, turning the way the rudder points. Opposite rudder, then the stick
// forward, stop the rotation; centralised, it is flown out of the dive.
TEST_P(PastTheStall, ASpinIsEnteredAndTheStandardRecoveryLeavesIt)
{
    auto f = Settled();
    ASSERT_TRUE(f);
    const float rudder = std::copysign(1.0f, GetParam().rudder);
    vyr::ObjectData& d = f->Data();
    const float dt = f->Step();

    // Entry: full back stick over a second, then full rudder with it, held 9 s.
    float t0 = f->Time();
    float turned = 0.0f, stalledTime = 0.0f, fastest = 0.0f, spinTime = 0.0f;
    f->Fly(10.0f, [&] {
        const float t = f->Time() - t0;
        f->pilot.pitch = std::min(1.0f, 0.5f + 0.5f * t);
        f->pilot.yaw = t < 1.0f ? 0.0f : rudder;
        const float rate = TurnRate(*f) * rudder;
        if (t > 5.0f) {
            spinTime += dt;
            turned += rate * dt;
            if (d.angleOfAttack.Get() > 20.0f) stalledTime += dt;
            fastest = std::max(fastest, d.ias.Get());
        }
        return true;
    });
    // The last 5 s of pro-spin controls: turning the rudder's way, stalled most of the time,
    // no faster than a glide (a spiral dive would gather speed), going down.
    EXPECT_GT(turned, 120.0f) << GetParam().type << ": turned " << turned << "° in the spin";
    EXPECT_GT(stalledTime, 0.5f * spinTime) << GetParam().type << ": stalled " << stalledTime << " s of " << spinTime;
    EXPECT_LT(fastest, 70.0f) << GetParam().type << ": " << fastest << " m/s IAS";
    EXPECT_LT(d.vsp.Get(), -15.0f) << GetParam().type;

    // Recovery: full opposite rudder; a second later the stick eased forward until the wing
    // flies again (no further: pushed on, it goes over into an inverted spin); once the rotation
    // has stopped, rudder central, wings rolled level and a firm pull out of the dive.
    t0 = f->Time();
    float stopped = -1.0f;
    bool flying = false;
    f->Fly(15.0f, [&] {
        const float t = f->Time() - t0;
        const float rate = std::fabs(TurnRate(*f));
        if (stopped < 0.0f) {
            f->pilot.yaw = -rudder;
            // The stick eased forward until the wing flies again, then held in the middle.
            if (std::fabs(d.angleOfAttack.Get()) < 12.0f) flying = true;
            f->pilot.pitch = flying ? 0.0f : std::clamp(1.0f - 0.75f * (t - 1.0f), -0.5f, 1.0f);
            if (t > 1.0f && rate < 15.0f && flying) stopped = t;
        } else {
            f->pilot.yaw = 0.0f;
            f->pilot.fixedRoll = false;
            f->pilot.bank = 0.0f;
            f->pilot.fixedPitch = false;
            f->pilot.mode = vyr::app::Autopilot::Mode::Alpha;
            f->pilot.alpha = 10.0f;
        }
        return true;
    });
    ASSERT_GT(stopped, 0.0f) << GetParam().type << ": the rotation never stopped";
    EXPECT_LT(stopped, 6.0f) << GetParam().type << ": " << stopped << " s to stop the rotation";
    // Out of the dive and flying, with height to spare.
    EXPECT_GT(d.vsp.Get(), -5.0f) << GetParam().type;
    EXPECT_LT(d.angleOfAttack.Get(), 12.0f) << GetParam().type;
    EXPECT_GT(d.altitude.Get(), kStart - 2000.0f) << GetParam().type;
}

INSTANTIATE_TEST_SUITE_P(Fighters, PastTheStall,
                         testing::Values(Case{"spitfire1", 1.0f}, Case{"spitfire1", -1.0f}, Case{"bf109e4", 1.0f},
                                         Case{"bf109e4", -1.0f}, Case{"p51d", 1.0f}, Case{"p51d", -1.0f}),
                         Name);

} // namespace

// A take-off flown in the simulated headset as a new player flies it: the engines
// started with I, the left hand takes the throttle and pushes it open, the right hand
// takes the stick, pulls at 200 km/h and eases off; up and away, the left hand raises
// the gear with its selector and lowers it again. Through the rig's real grab path,
// on the shipped P-51D.

#include "VrSceneFixture.h"

#include "core/ObjectData.h"
#include "flight/HydraulicSystem.h"
#include "vr/HydraulicsInteractable.h"
#include "vr/Stick.h"
#include "vr/Throttle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vyrtest {
namespace {

using engine::XrHand;
using vyr::CockpitControls;

class VrTakeOff : public VrSceneFixture {
protected:
    void SetUp() override
    {
        VrSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        BuildVrScene();
    }

    /// Where a hand holding a lever of `length` about `pivot` turned by `degrees` about
    /// the aircraft's right axis must be (positive: the top tipped forward).
    static engine::Vector3 LeverHand(const engine::Vector3& grip, float length, float degrees)
    {
        const engine::Vector3 pivot = grip - engine::Vector3(0.0f, length, 0.0f);
        const float a = glm::radians(degrees);
        return pivot + engine::Vector3(0.0f, std::cos(a), std::sin(a)) * length;
    }
};

TEST_F(VrTakeOff, TheThrottleAndStickTakenByHandFlyTheFighterOffAndTheGearSelectorWorksTheGear)
{
    vyr::VyrAircraft& a = *aircraft_;
    auto* stick = Control<vyr::Stick>();
    auto* throttle = Control<vyr::Throttle>();
    ASSERT_TRUE(stick && throttle);

    Tap(SDL_SCANCODE_I);
    // The left hand closes on the throttle and pushes it fully open (past its end: it stops there).
    HandAt(XrHand::Left, CockpitControls::throttleGrip, true);
    Frame();
    ASSERT_EQ(rig->handTarget[vyr::VyrVrRig::Left], throttle);
    for (int i = 1; i <= 30; ++i) {
        HandAt(XrHand::Left, LeverHand(CockpitControls::throttleGrip, 0.16f, 60.0f * float(i) / 30.0f), true);
        Frame();
    }
    EXPECT_FLOAT_EQ(throttle->input, 1.0f);
    EXPECT_FLOAT_EQ(a.throttle, 1.0f);
    HandAt(XrHand::Left, engine::SimulatedHeadset::RestPose(XrHand::Left).position, false);
    Frame();
    EXPECT_EQ(rig->handTarget[vyr::VyrVrRig::Left], nullptr);
    EXPECT_FLOAT_EQ(a.throttle, 1.0f) << "let go, the lever stays open";

    // The right hand takes the stick and holds it centred down the runway.
    HandAt(XrHand::Right, CockpitControls::stickGrip, true);
    Frame();
    ASSERT_EQ(rig->handTarget[vyr::VyrVrRig::Right], stick);

    const float dt = 1.0f / 60.0f;
    float pulledAt = -1.0f, climbedAt = -1.0f, maxBank = 0.0f;
    for (int i = 0; i < 60 * 120 && climbedAt < 0.0f && !a.destroyed; ++i) {
        const float t = float(i) * dt;
        const float ias = a.data->ias.Get();
        if (pulledAt < 0.0f && (ias >= 200.0f / 3.6f || a.data->relativeAltitude.Get() > 5.0f)) pulledAt = t;
        // Back by half the stick's travel for 1.5 s, then centred again.
        const bool pulling = pulledAt >= 0.0f && t < pulledAt + 1.5f;
        HandAt(XrHand::Right, LeverHand(CockpitControls::stickGrip, 0.28f, pulling ? -5.0f : 0.0f), true);
        Frame();
        maxBank = std::max(maxBank, std::fabs(a.data->bankAngle.Get()));
        if (a.data->relativeAltitude.Get() > 100.0f) climbedAt = t;
    }
    std::printf("pulled at %.1f s, 100 m at %.1f s, widest bank %.1f deg\n", double(pulledAt), double(climbedAt),
                double(maxBank));
    ASSERT_GE(pulledAt, 0.0f) << "reached 200 km/h";
    EXPECT_GE(climbedAt, 0.0f) << "climbed through 100 m";
    EXPECT_LT(maxBank, 30.0f);
    ExpectUndamaged();

    // The gear selector: forward raises the gear, back lowers it.
    auto* gearSelector = [&]() -> vyr::HydraulicsInteractable* {
        for (auto* h : aircraft_->Object().GetComponentsInChildren<vyr::HydraulicsInteractable>())
            if (h->system == vyr::HydraulicsInteractable::AircraftSystemKind::Gear) return h;
        return nullptr;
    }();
    ASSERT_NE(gearSelector, nullptr);
    auto* gear = dynamic_cast<vyr::HydraulicSystem*>(a.gear);
    ASSERT_NE(gear, nullptr);
    EXPECT_FLOAT_EQ(gearSelector->input, 1.0f) << "not held, the selector shows the gear down";
    // The selector rests pulled back (down); the hand takes it there and pushes it forward.
    HandAt(XrHand::Left, LeverHand(CockpitControls::gearGrip, 0.09f, -40.0f), true);
    Frame();
    ASSERT_EQ(rig->handTarget[vyr::VyrVrRig::Left], gearSelector);
    EXPECT_FLOAT_EQ(gear->stateInput, 1.0f) << "taking hold moves nothing";
    for (float deg = -40.0f; deg <= 10.0f; deg += 2.0f) {
        HandAt(XrHand::Left, LeverHand(CockpitControls::gearGrip, 0.09f, deg), true);
        Frame();
    }
    EXPECT_FLOAT_EQ(gear->stateInput, 0.0f) << "gear commanded up";
    HandAt(XrHand::Left, engine::SimulatedHeadset::RestPose(XrHand::Left).position, false);
    for (int i = 0; i < 60 * 12; ++i) Frame();
    EXPECT_FLOAT_EQ(gear->state, 0.0f) << "the gear came up";

    HandAt(XrHand::Left, LeverHand(CockpitControls::gearGrip, 0.09f, 0.0f), true);
    Frame();
    ASSERT_EQ(rig->handTarget[vyr::VyrVrRig::Left], gearSelector);
    for (float deg = 0.0f; deg >= -50.0f; deg -= 2.0f) {
        HandAt(XrHand::Left, LeverHand(CockpitControls::gearGrip, 0.09f, deg), true);
        Frame();
    }
    EXPECT_FLOAT_EQ(gear->stateInput, 1.0f) << "gear commanded down";
    HandAt(XrHand::Left, engine::SimulatedHeadset::RestPose(XrHand::Left).position, false);
    for (int i = 0; i < 60 * 10; ++i) Frame();
    EXPECT_FLOAT_EQ(gear->state, 1.0f) << "the gear came down";
}

} // namespace
} // namespace vyrtest

// A take-off flown in the simulated headset as a new player flies it: the engines
// started with I, the left hand takes the throttle and pushes it open, the right hand
// takes the stick, pulls at 200 km/h and eases off; up and away, the left hand raises
// the gear with its selector and lowers it again. Through the rig's real grab path,
// on the shipped types.

#include "VrSceneFixture.h"

#include "player/TakeOffRun.h"

#include "core/GameState.h"
#include "core/ObjectData.h"
#include "flight/HydraulicSystem.h"
#include "vr/HydraulicsInteractable.h"
#include "vr/Stick.h"
#include "vr/Throttle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace vyrtest {
namespace {

using engine::XrHand;
using vyr::CockpitControls;

class VrTakeOff : public VrSceneFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        VrSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        BuildVrScene(GetParam());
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

TEST_P(VrTakeOff, TheThrottleAndStickTakenByHandFlyTheFighterOffAndTheGearSelectorWorksTheGear)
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

    // Back by 5 degrees (half the stick's travel) while pulling, then centred again.
    const TakeOffRun run = FlyTakeOff(
        a,
        [&](bool pull) {
            HandAt(XrHand::Right, LeverHand(CockpitControls::stickGrip, 0.28f, pull ? -5.0f : 0.0f), true);
        },
        [&] { Frame(); }, GetParam());
    ASSERT_GE(run.pulledAt, 0.0f) << "reached 200 km/h";
    EXPECT_GE(run.climbedAt, 0.0f) << "climbed through 100 m";
    EXPECT_LT(run.maxBank, 30.0f);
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
    for (int i = 0; i < 60 * 20; ++i) Frame();
    EXPECT_NEAR(gear->state, 0.0f, 1e-3f) << "the gear came up";

    HandAt(XrHand::Left, LeverHand(CockpitControls::gearGrip, 0.09f, 0.0f), true);
    Frame();
    ASSERT_EQ(rig->handTarget[vyr::VyrVrRig::Left], gearSelector);
    for (float deg = 0.0f; deg >= -50.0f; deg -= 2.0f) {
        HandAt(XrHand::Left, LeverHand(CockpitControls::gearGrip, 0.09f, deg), true);
        Frame();
    }
    EXPECT_FLOAT_EQ(gear->stateInput, 1.0f) << "gear commanded down";
    HandAt(XrHand::Left, engine::SimulatedHeadset::RestPose(XrHand::Left).position, false);
    for (int i = 0; i < 60 * 20; ++i) Frame();
    EXPECT_NEAR(gear->state, 1.0f, 1e-3f) << "the gear came down";
}

// The game in VR: the crew member runs no seat handlers for the player, the stick flies
// the aircraft in its own fixed step.
TEST_P(VrTakeOff, InTheVrGameTheHeldStickFliesTheFighterItself)
{
    vyr::GameState::device = vyr::GameState::Device::VR;
    vyr::VyrAircraft& a = *aircraft_;
    Tap(SDL_SCANCODE_I);
    Key(SDL_SCANCODE_PAGEUP, true); // the throttle keys are the player's actions, not the seat's
    HandAt(XrHand::Right, CockpitControls::stickGrip, true);
    Frame();
    ASSERT_NE(rig->handTarget[vyr::VyrVrRig::Right], nullptr);
    const TakeOffRun run = FlyTakeOff(
        a,
        [&](bool pull) {
            HandAt(XrHand::Right, LeverHand(CockpitControls::stickGrip, 0.28f, pull ? -5.0f : 0.0f), true);
        },
        [&] { Frame(); }, GetParam());
    vyr::GameState::device = vyr::GameState::Device::PC;
    Key(SDL_SCANCODE_PAGEUP, false);
    ASSERT_GE(run.pulledAt, 0.0f) << "reached 200 km/h";
    EXPECT_GE(run.climbedAt, 0.0f) << "climbed through 100 m";
    EXPECT_LT(run.maxBank, 30.0f);
    ExpectUndamaged();
}

INSTANTIATE_TEST_SUITE_P(ShippedTypes, VrTakeOff,
                         ::testing::Values("aircraft/p51d", "aircraft/spitfire1", "aircraft/bf109e4"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(9);
                         });

} // namespace
} // namespace vyrtest

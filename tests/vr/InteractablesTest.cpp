// The cockpit controls under a scripted hand in the simulated headset, on the shipped
// P-51D parked at its airfield: grab and release, switches, the three kinds of hydraulic
// selector, the stick's command, magazines and the bolt handle.

#include "VrSceneFixture.h"

#include "flight/HydraulicSystem.h"
#include "crew/HandGrip.h"
#include "vr/BailOutHandle.h"
#include "vr/BoltHandle.h"
#include "vr/ButtonInteractable.h"
#include "vr/GimbalMount.h"
#include "vr/HydraulicsInteractable.h"
#include "vr/MagazineXRHandle.h"
#include "vr/Stick.h"
#include "vr/Throttle.h"
#include "weapons/Gun.h"
#include "weapons/GunMechanism.h"
#include "weapons/Magazine.h"

#include "player/PlayerFlightControls.h"

#include <algorithm>
#include <cmath>

namespace vyrtest {
namespace {

using engine::Vector3;
using engine::XrHand;
using vyr::CockpitControls;
using vyr::VyrVrRig;

class Interactables : public VrSceneFixture {
protected:
    void SetUp() override
    {
        VrSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        BuildVrScene();
        panel = aircraft_->Object().GetTransform().Find("Cockpit Controls");
        ASSERT_NE(panel, nullptr);
    }

    /// A new control of type T on a node of the fitted panel at `local` (eye-relative),
    /// enabled for VR as the rig enables the player's controls.
    template <typename T>
    T* Add(const char* name, const Vector3& local)
    {
        engine::SceneObject* o = scene->CreateObject(name);
        o->GetTransform().SetParent(panel, false);
        o->GetTransform().SetLocalPosition(local);
        engine::SceneObject* grip = scene->CreateObject("Grip");
        grip->GetTransform().SetParent(&o->GetTransform(), false);
        grip->GetTransform().SetLocalPosition({0.0f, 0.1f, 0.0f});
        T* c = o->AddComponent<T>();
        c->grip = grip;
        c->EnableVR();
        return c;
    }

    /// Holds `c` with the right hand, moves the hand to `to` (rig frame) and lets go.
    void Work(vyr::CockpitInteractable& c, const Vector3& from, const Vector3& to, bool index = false, bool release = true)
    {
        engine::XrHandState& h = headset.Hand(XrHand::Right);
        h.pose.position = from;
        (index ? h.trigger : h.grip) = 1.0f;
        Frame();
        ASSERT_EQ(rig->handTarget[VyrVrRig::Right], &c);
        h.pose.position = to;
        Frame();
        if (!release) return;
        (index ? h.trigger : h.grip) = 0.0f;
        Frame();
    }

    /// The hand position (rig frame) that turns a lever of grip height 0.1 at `local` by `degrees` about x.
    static Vector3 Tipped(const Vector3& local, float degrees)
    {
        const float a = glm::radians(degrees);
        return local + Vector3(0.0f, std::cos(a), std::sin(a)) * 0.1f;
    }

    engine::Transform* panel = nullptr;
};

TEST_F(Interactables, AHandClosingOnNothingStaysFreeAndOneClosingOnAControlHoldsItUntilItOpens)
{
    const Vector3 rest = engine::SimulatedHeadset::RestPose(XrHand::Right).position;
    HandAt(XrHand::Right, rest, true);
    Frame();
    EXPECT_EQ(rig->handTarget[VyrVrRig::Right], nullptr);
    EXPECT_EQ(rig->handGrip[VyrVrRig::Right], rig->xrGrip[VyrVrRig::Right]) << "a free hand shows the controller's pose";

    // A hand already closed when it reaches a control does not take it: it must close there.
    HandAt(XrHand::Right, CockpitControls::stickGrip, true);
    Frame();
    EXPECT_EQ(rig->handTarget[VyrVrRig::Right], nullptr);
    HandAt(XrHand::Right, CockpitControls::stickGrip, false);
    Frame();
    HandAt(XrHand::Right, CockpitControls::stickGrip + Vector3(0.05f, 0.0f, 0.0f), true);
    Frame();
    auto* stick = Control<vyr::Stick>();
    EXPECT_EQ(rig->handTarget[VyrVrRig::Right], stick) << "within reach of the grip";
    EXPECT_TRUE(stick->Held());
    EXPECT_EQ(rig->handGrip[VyrVrRig::Right], stick->CurrentGrip());
    EXPECT_EQ(rig->handTarget[VyrVrRig::Left], nullptr) << "the other hand holds nothing";
    headset.Hand(XrHand::Right).trigger = 0.6f;
    EXPECT_FLOAT_EQ(rig->Trigger(stick), 0.6f);
    EXPECT_FLOAT_EQ(rig->Trigger(Control<vyr::Throttle>()), 0.0f) << "a control no hand holds reads neutral";
    headset.Hand(XrHand::Right).trigger = 0.0f;
    // A broken reading leaves the hand where it was: the stick's command stays a number.
    headset.Hand(XrHand::Right).pose.position = Vector3(NAN, 0.0f, 0.0f);
    Frame();
    EXPECT_TRUE(std::isfinite(stick->command.x) && std::isfinite(stick->command.z));
    HandAt(XrHand::Right, CockpitControls::stickGrip, false);
    Frame();
    EXPECT_FALSE(stick->Held());
    EXPECT_FALSE(vyr::PlayerFlightControls::handStick) << "let go, the stick leaves the flying to the keys";

    // A button is worked with the index finger: the grip passes it by, the trigger takes it,
    // and while the finger holds it the hand's grip takes nothing else.
    auto* button = Add<vyr::ButtonInteractable>("Button", {0.2f, -0.4f, 0.4f});
    button->indexSelect = true;
    const Vector3 at = Vector3(0.2f, -0.3f, 0.4f);
    HandAt(XrHand::Right, at, true);
    Frame();
    EXPECT_EQ(rig->handTarget[VyrVrRig::Right], nullptr);
    HandAt(XrHand::Right, at, false);
    headset.Hand(XrHand::Right).trigger = 1.0f;
    Frame();
    EXPECT_EQ(rig->handTarget[VyrVrRig::Right], button);
    HandAt(XrHand::Right, at, true);
    Frame();
    EXPECT_EQ(rig->handTarget[VyrVrRig::Right], button);
    headset.Hand(XrHand::Right).trigger = 0.0f;
    Frame();
    EXPECT_EQ(rig->handTarget[VyrVrRig::Right], nullptr);
}

TEST_F(Interactables, LeavingTheAircraftTakesItsControlsAwayAndTheNewOneGetsItsOwn)
{
    auto* stick = Control<vyr::Stick>();
    HandAt(XrHand::Right, CockpitControls::stickGrip, true);
    Frame();
    ASSERT_TRUE(stick->Held());
    vyr::VyrAircraft* wingman = vyr::PlayerManager::OffsetWing(1, vyr::PlayerManager::wing, vyr::PlayerManager::squad);
    ASSERT_NE(wingman, nullptr);
    vyr::PlayerManager::SetPlayer(wingman);
    Frame();
    EXPECT_FALSE(stick->VrEnabled());
    EXPECT_FALSE(stick->Held());
    EXPECT_EQ(rig->handTarget[VyrVrRig::Right], nullptr);
    EXPECT_EQ(rig->currentObject.Get(), wingman);
    auto* theirs = wingman->Object().GetComponentInChildren<vyr::Stick>();
    ASSERT_NE(theirs, nullptr);
    EXPECT_TRUE(theirs->VrEnabled());
}

TEST_F(Interactables, ASwitchLetGoSnapsToTheNearerEndAndALeverPulledPastItsEndStopsThere)
{
    struct Case {
        float degrees;   // of 20
        float expected;  // after letting go
        bool isSwitch;
    };
    const Case cases[] = {{12.0f, 1.0f, true}, {9.9f, 0.0f, true}, {40.0f, 1.0f, false}, {-30.0f, 0.0f, false},
                          {5.0f, 0.25f, false}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " degrees" << (c.isSwitch ? ", switch" : ""));
        const Vector3 local(0.2f + 0.2f * float(n++), -0.5f, 0.2f);
        auto* lever = Add<vyr::AnalogInteractable>("Lever", local);
        lever->switchInput = c.isSwitch;
        Work(*lever, Tipped(local, 0.0f), Tipped(local, c.degrees));
        EXPECT_NEAR(lever->input, c.expected, 2e-3f);
        if (c.isSwitch) {
            lever->input = 0.5f; // exactly half way: the lower end
            lever->OnRelease();
            EXPECT_FLOAT_EQ(lever->input, 0.0f);
        }
        lever->DisableVR();
    }
}

TEST_F(Interactables, TheHydraulicSelectorsDriveTheirSystems)
{
    auto* flaps = dynamic_cast<vyr::HydraulicSystem*>(aircraft_->flaps);
    ASSERT_NE(flaps, nullptr);
    // A three-position valve: 0.3 is held at neutral and stops the flaps; 0.8 is down.
    const Vector3 local(0.3f, -0.5f, 0.3f);
    auto* valve = Add<vyr::HydraulicsInteractable>("Flap Valve", local);
    valve->type = vyr::HydraulicsInteractable::HydraulicsInteractableType::Direction;
    valve->hydraulics = flaps;
    Work(*valve, Tipped(local, 0.0f), Tipped(local, 0.8f * 20.0f), false, false);
    EXPECT_FLOAT_EQ(valve->input, 1.0f);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_FLOAT_EQ(flaps->stateInput, 1.0f) << "driven down";
    HandAt(XrHand::Right, Tipped(local, 0.3f * 20.0f), true);
    Frame();
    EXPECT_FLOAT_EQ(valve->input, 0.5f);
    const float stopped = flaps->state;
    EXPECT_GT(stopped, 0.0f);
    EXPECT_LT(stopped, 1.0f);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_NEAR(flaps->state, stopped, 1e-4f) << "neutral holds the flaps where they are";

    // A pair of buttons: pushing one fully in pushes the other fully out.
    const Vector3 downAt(0.5f, -0.5f, 0.3f), upAt(0.6f, -0.5f, 0.3f);
    auto* down = Add<vyr::HydraulicsInteractable>("Down", downAt);
    auto* up = Add<vyr::AnalogInteractable>("Up", upAt);
    for (vyr::AnalogInteractable* b : {static_cast<vyr::AnalogInteractable*>(down), up}) {
        b->mode = vyr::AnalogInteractable::Mode::Push;
        b->pushOn = Vector3(0.0f, 0.0f, 0.02f);
    }
    down->type = vyr::HydraulicsInteractable::HydraulicsInteractableType::Dual;
    down->opposite = up;
    down->hydraulics = flaps;
    up->input = 1.0f;
    HandAt(XrHand::Right, engine::SimulatedHeadset::RestPose(XrHand::Right).position, false);
    Frame();
    const Vector3 grip = downAt + Vector3(0.0f, 0.1f, 0.0f);
    Work(*down, grip, grip + Vector3(0.0f, 0.0f, 0.03f), false, false);
    EXPECT_FLOAT_EQ(down->input, 1.0f) << "pushed past its travel, it stops at the end";
    EXPECT_FLOAT_EQ(up->input, 0.0f);
    EXPECT_FLOAT_EQ(flaps->stateInput, 1.0f);
}

TEST_F(Interactables, TheStickTurnedByItsFullAngleCommandsFullPitchAtOnce)
{
    auto* stick = Control<vyr::Stick>();
    const float length = 0.28f;
    const Vector3 pivot = CockpitControls::stickGrip - Vector3(0.0f, length, 0.0f);
    const float a = glm::radians(stick->maxPitch);
    // Turned positively about the pitch axis (x, right): the top goes forward.
    Work(*stick, CockpitControls::stickGrip, pivot + Vector3(0.0f, std::cos(a), std::sin(a)) * length, false, false);
    EXPECT_NEAR(stick->command.x, -1.0f, 1e-3f);
    EXPECT_NEAR(stick->command.z, 0.0f, 1e-3f);
    ASSERT_TRUE(vyr::PlayerFlightControls::handStick);
    EXPECT_NEAR(vyr::PlayerFlightControls::handStick->x, -1.0f, 1e-3f);
    // Rolled right by half its angle.
    const float r = glm::radians(stick->maxRoll * 0.5f);
    HandAt(XrHand::Right, pivot + Vector3(std::sin(r), std::cos(r), 0.0f) * length, true);
    Frame();
    EXPECT_NEAR(std::fabs(stick->command.z), 0.5f, 1e-2f);
}

TEST_F(Interactables, AMagazineGoesOntoOneEmptyGunOfItsCalibreWithinReach)
{
    std::vector<vyr::Gun*> guns = aircraft_->Object().GetComponentsInChildren<vyr::Gun>();
    ASSERT_GE(guns.size(), 2u);
    vyr::Gun& first = *guns[0];
    vyr::Gun& second = *guns[1];
    first.RemoveMagazine();
    second.RemoveMagazine();
    // Both guns' magazine points on one spot in the cockpit, within the right hand's reach.
    const Vector3 spot = rig->GetTransform().TransformPoint(Vector3(0.25f, -0.3f, 0.45f));
    first.magazineLocalPos = first.GetTransform().InverseTransformPoint(spot);
    second.magazineLocalPos = second.GetTransform().InverseTransformPoint(spot);

    engine::SceneObject* o = scene->CreateObject("Magazine");
    o->GetTransform().SetParent(panel, false);
    o->GetTransform().SetLocalPosition({0.25f, -0.3f, 0.25f});
    auto* mag = o->AddComponent<vyr::Magazine>();
    mag->gunPreset = first.gunPreset;
    mag->capacity = mag->ammo = 30;
    auto* handle = o->AddComponent<vyr::MagazineXRHandle>();
    handle->EnableVR();

    for (float gap : {0.11f, 0.09f}) {
        SCOPED_TRACE(testing::Message() << gap << " m from the guns' magazine point");
        const Vector3 start = rig->GetTransform().InverseTransformPoint(o->GetTransform().Position());
        Work(*handle, start, Vector3(0.25f, -0.3f, 0.45f - gap), false, false);
        EXPECT_EQ(mag->attachedGun, gap < 0.1f ? &first : nullptr);
        if (gap > 0.1f) {
            HandAt(XrHand::Right, Vector3(0.25f, -0.3f, 0.45f - gap), false);
            Frame();
        }
    }
    EXPECT_EQ(first.magazine, mag);
    EXPECT_EQ(second.magazine, nullptr) << "one magazine feeds one gun";
    // Drawn away, the hand takes it off again.
    HandAt(XrHand::Right, Vector3(0.25f, -0.3f, 0.2f), true);
    Frame();
    EXPECT_EQ(first.magazine, nullptr);
    EXPECT_EQ(mag->attachedGun, nullptr);
}

TEST_F(Interactables, AHandPullingTheBoltHandleClearsAJam)
{
    vyr::Gun& gun = *aircraft_->Object().GetComponentsInChildren<vyr::Gun>()[0];
    vyr::GunMechanism& m = *gun.mechanism;
    // Jam it: a barrel past every limit, the trigger held a moment.
    gun.temperature = 900.0f;
    for (int i = 0; i < 30; ++i) {
        gun.Trigger();
        Frame();
    }
    for (int i = 0; i < 10; ++i) Frame();
    ASSERT_EQ(m.roundState, vyr::GunMechanism::RoundState::Casing);
    ASSERT_TRUE(gun.MustBeCocked());
    gun.temperature = 15.0f;

    const Vector3 local(0.3f, -0.4f, 0.3f);
    auto* bolt = Add<vyr::BoltHandle>("Bolt Handle", local);
    bolt->gun = &gun;
    const Vector3 grip = local + Vector3(0.0f, 0.1f, 0.0f);
    int ejects = 0;
    gun.OnEjectEvent.Subscribe([&] { ++ejects; });
    // Drawn back past the handle's travel (it stops at the rear), then let go.
    headset.Hand(XrHand::Right).pose.position = grip;
    headset.Hand(XrHand::Right).grip = 1.0f;
    Frame();
    for (int i = 1; i <= 10; ++i) {
        headset.Hand(XrHand::Right).pose.position = grip - Vector3(0.0f, 0.0f, 0.015f * float(i));
        Frame();
    }
    EXPECT_FLOAT_EQ(m.cycleState, 0.0f);
    EXPECT_EQ(ejects, 1) << "the jammed case thrown out";
    EXPECT_NEAR(bolt->GetTransform().LocalPosition().z, local.z - bolt->maxDistance, 1e-4f) << "the handle at the rear";
    headset.Hand(XrHand::Right).grip = 0.0f;
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(m.roundState, vyr::GunMechanism::RoundState::HotRound);
    EXPECT_FALSE(gun.MustBeCocked());
    EXPECT_NEAR(bolt->GetTransform().LocalPosition().z, local.z, 1e-4f) << "the handle back with the bolt";

    // The crew's pull (a reload) rides the handle back and forth the same way.
    bolt->CycleBoltAnimation();
    EXPECT_TRUE(bolt->animatedPulling);
    for (int i = 0; i < 40 && bolt->animatedPulling; ++i) Frame();
    EXPECT_FALSE(bolt->animatedPulling);
    EXPECT_EQ(ejects, 2) << "a pull throws out the live round too";
}

} // namespace
} // namespace vyrtest

namespace vyrtest {
namespace {

TEST_F(Interactables, TheControllersReachTheInputActionsAndTheLeftMenuButtonPauses)
{
    ASSERT_NE(rig->actions, nullptr) << "the XR Actions set loaded";
    engine::InputAction* grip = rig->actions->FindAction("Right Hand/Grip Value");
    ASSERT_NE(grip, nullptr);
    headset.Hand(engine::XrHand::Right).grip = 0.75f;
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(grip->ReadValue<float>(), 0.75f);
    ASSERT_NE(vyr::Game::gameUI, vyr::Game::GameUI::PauseMenu);
    headset.Hand(engine::XrHand::Left).menu = true;
    Frame();
    Frame();
    EXPECT_EQ(vyr::Game::gameUI, vyr::Game::GameUI::PauseMenu);
}

TEST_F(Interactables, AGunnersGripPointsItsGunThroughThePivotWithinTheMountsConeAndFiresIt)
{
    // A ball mount ahead and to the right, its pistol grip 0.3 m behind and 0.1 m below the pivot.
    const engine::Vector3 pivot(0.3f, -0.1f, 0.6f);
    engine::SceneObject* mountNode = scene->CreateObject("Ball Mount");
    mountNode->GetTransform().SetParent(panel, false);
    mountNode->GetTransform().SetLocalPosition(pivot);
    engine::SceneObject* grip = scene->CreateObject("Grip");
    grip->GetTransform().SetParent(&mountNode->GetTransform(), false);
    grip->GetTransform().SetLocalPosition({0.0f, -0.1f, -0.3f});
    vyr::Gun* gun = aircraft_->Object().GetComponentsInChildren<vyr::Gun>()[0];
    gun->GetTransform().SetParent(&mountNode->GetTransform(), false);
    gun->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.3f});
    gun->GetTransform().SetLocalRotation(engine::kIdentityRotation);
    auto* mount = mountNode->AddComponent<vyr::GimbalMount>();
    mount->grip = grip;
    mount->maxAngle = 30.0f;
    mount->EnableVR();
    ASSERT_EQ(mount->guns.size(), 1u);

    const Vector3 rest = pivot + Vector3(0.0f, -0.1f, -0.3f);
    auto aim = [&] { return rig->GetTransform().InverseTransformDirection(mountNode->GetTransform().Forward()); };
    Work(*mount, rest, rest, false, false);
    EXPECT_NEAR(aim().z, 1.0f, 1e-3f) << "the hand at the grip's rest: straight ahead";
    HandAt(XrHand::Right, rest + Vector3(0.1f, 0.0f, 0.0f), true);
    Frame();
    EXPECT_NEAR(std::atan2(aim().x, aim().z), std::atan2(-0.1f, 0.3f), 1e-3f) << "hand right, gun left";
    HandAt(XrHand::Right, rest + Vector3(0.0f, 0.5f, 0.0f), true);
    Frame();
    EXPECT_NEAR(glm::degrees(std::acos(std::clamp(aim().z, -1.0f, 1.0f))), 30.0f, 0.1f) << "stopped at the cone's edge";
    EXPECT_LT(aim().y, 0.0f) << "hand up, gun down";

    const int fired = gun->roundsFired;
    headset.Hand(XrHand::Right).trigger = 1.0f;
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_GT(gun->roundsFired, fired) << "the trigger fires it";
}

TEST_F(Interactables, AFreeHandsPoseFollowsItsControllersFingers)
{
    struct Case {
        float grip, trigger;
        bool triggerTouched, stickTouched, buttonOut;
        float poseTrigger, thumbIn, thumbDown;
    };
    const Case cases[] = {
        {0.0f, 0.0f, false, false, false, 0.0f, 0.0f, 0.0f},
        {1.0f, 0.0f, true, false, false, 0.55f, 0.0f, 0.0f},
        {0.5f, 1.0f, true, true, false, 1.0f, 1.0f, 1.0f},
        {0.0f, 0.0f, false, false, true, 0.0f, 0.0f, 0.7f},
        {NAN, NAN, false, true, true, 0.0f, 1.0f, 0.7f}, // a broken reading opens the fingers
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "grip " << c.grip << " trigger " << c.trigger);
        engine::XrHandState& h = headset.Hand(engine::XrHand::Right);
        h.pose.position = engine::SimulatedHeadset::RestPose(engine::XrHand::Right).position;
        h.grip = c.grip;
        h.trigger = c.trigger;
        h.triggerTouched = c.triggerTouched;
        h.stickTouched = c.stickTouched;
        h.buttonOut = c.buttonOut;
        Frame();
        const vyr::HandGrip& pose = *rig->xrGrip[vyr::VyrVrRig::Right];
        EXPECT_FLOAT_EQ(pose.grip, std::isfinite(c.grip) ? c.grip : 0.0f);
        EXPECT_NEAR(pose.trigger, c.poseTrigger, 1e-5f);
        EXPECT_FLOAT_EQ(pose.thumbIn, c.thumbIn);
        EXPECT_NEAR(pose.thumbDown, c.thumbDown, 1e-5f);
    }
}

} // namespace
} // namespace vyrtest

namespace vyrtest {
namespace {

TEST_F(Interactables, TheBailOutHandleCanBeReachedOnlyWithTheCanopyOpenAndPulledItTakesThePilotOut)
{
    auto* bail = Control<vyr::BailOutHandle>();
    ASSERT_NE(bail, nullptr);
    ASSERT_NE(bail->canopy, nullptr);
    HandAt(XrHand::Right, CockpitControls::bailOutGrip, true);
    Frame();
    EXPECT_EQ(rig->handTarget[VyrVrRig::Right], nullptr) << "behind the shut canopy";
    HandAt(XrHand::Right, CockpitControls::bailOutGrip, false);
    Frame();

    // The canopy selector pulled back opens it.
    vyr::HydraulicsInteractable* canopy = nullptr;
    for (auto* h : aircraft_->Object().GetComponentsInChildren<vyr::HydraulicsInteractable>())
        if (h->system == vyr::HydraulicsInteractable::AircraftSystemKind::Canopy) canopy = h;
    ASSERT_NE(canopy, nullptr);
    const Vector3 pivot = CockpitControls::canopyGrip - Vector3(0.0f, 0.09f, 0.0f);
    const float a = glm::radians(-40.0f);
    Work(*canopy, CockpitControls::canopyGrip, pivot + Vector3(0.0f, std::cos(a), std::sin(a)) * 0.09f);
    EXPECT_FLOAT_EQ(bail->canopy->stateInput, 1.0f);
    for (int i = 0; i < 60 * 8; ++i) Frame();
    ASSERT_GT(bail->canopy->state, 0.7f);

    vyr::CrewMember* pilot = vyr::PlayerManager::Crew();
    ASSERT_NE(pilot, nullptr);
    Work(*bail, CockpitControls::bailOutGrip, CockpitControls::bailOutGrip + Vector3(0.0f, -0.3f, -0.1f));
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_FALSE(aircraft_->hasPilot) << "the pilot has jumped";
    EXPECT_NE(pilot->vyrObject, static_cast<vyr::VyrObject*>(aircraft_)) << "he belongs to his parachute";
}

} // namespace
} // namespace vyrtest

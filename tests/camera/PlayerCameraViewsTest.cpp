#include "CameraFixture.h"
#include "game/Game.h"

#include "camera/CamInputs.h"
#include "engine/math/Vector.h"
#include "engine/scene/Debug.h"

#include <cmath>
#include <functional>

namespace vyrtest {
namespace {

class PlayerCameraViewsTest : public CameraFixture {
protected:
    // The player flies east (+x) at 500 m; a wingman 100 m north of it flies north.
    void SetUp() override
    {
        player = AddPlayer({100.0f, 500.0f, 200.0f}, engine::AngleAxis(90.0f, engine::kUp));
        wingman = AddAircraft(0, 1, {100.0f, 500.0f, 300.0f});
        CreateCamera();
    }

    vyr::VyrAircraft* player = nullptr;
    vyr::VyrAircraft* wingman = nullptr;
};

// Each view, selected and settled, against the pose it must give for the known
// subject pose. Custom views are stored first, as the camera editor leaves them.
TEST_F(PlayerCameraViewsTest, EachViewPlacesTheCameraWhereItsRuleSays)
{
    const Vector3 east = engine::kRight;
    store->SetInt("camPlayer1", 2);       // the player stays where he is
    store->SetInt("camPosition1", 1); // flat relative to the wingman, looking along its forward
    store->SetInt("camDirection1", 0);
    store->SetInt("camPosTargetWing1", 1);
    store->SetInt("camDirTargetWing1", 1);
    vyr::Features::SetVector3Setting("camRelativePos1", {0.0f, 10.0f, -30.0f});
    store->SetInt("camPosition2", 2); // fixed in the map, looking at the player
    store->SetInt("camDirection2", 1);
    store->SetInt("camRelativeRotation2", 0);
    store->SetInt("freeResetting2", 0);
    vyr::Features::SetVector3Setting("camWorldPos2", {50.0f, 600.0f, 50.0f});
    store->SetInt("camPosition3", 0); // relative to the player, with height and distance
    store->SetInt("camDirection3", 0);
    store->SetFloat("camHeight3", 1.0f);
    store->SetFloat("camDistance3", -5.0f);
    store->SetInt("camPosition4", 3); // at the wingman's pilot's eyes
    store->SetInt("camDirection4", 0);
    store->SetInt("camPosTargetWing4", 1);
    store->SetInt("camDirTargetWing4", 1);
    store->SetInt("camPlayer4", 2); // the player stays where he is

    const Vector3 playerPos = player->GetTransform().Position();
    const Vector3 wingPos = wingman->GetTransform().Position();
    struct Case {
        const char* name;
        int view;
        Vector3 position;
        Vector3 forward;
    };
    const Case cases[] = {
        {"external", 0, playerPos + Vector3(-12.0f, 2.0f, 0.0f), east},
        {"cockpit", 1, playerPos + Vector3(0.3f - 0.04f, 1.5f, 0.0f), east},
        {"custom 1 flat relative", -1, wingPos + Vector3(0.0f, 10.0f, -30.0f), engine::kForward},
        {"custom 2 fixed, looking at the player", -2, {50.0f, 600.0f, 50.0f},
         engine::Normalized(playerPos - Vector3(50.0f, 600.0f, 50.0f))},
        {"custom 3 relative", -3, player->GetTransform().TransformPoint({1.2f, 1.0f, -5.0f}), east},
        {"custom 4 first person", -4, wingman->GetTransform().TransformPoint({0.0f, 1.5f, 0.3f}), engine::kForward},
    };
    for (const Case& c : cases) {
        PlayerCamera::SetView(c.view);
        PlayerCamera::ResetView(true);
        Frame();
        ExpectNear(CameraPosition(), c.position, 1e-3f, c.name);
        ExpectNear(CameraForward(), c.forward, 1e-4f, c.name);
        ExpectNear(PlayerCamera::camPos, c.position, 1e-3f, std::string(c.name) + ": camPos");
    }
    EXPECT_TRUE(subject.playerMoves.empty() || subject.playerMoves.back() == player)
        << "views of the player's own aircraft move nobody";
}

TEST_F(PlayerCameraViewsTest, TheExternalViewFollowsSmoothlyAndRollsOnlyWhenDynamic)
{
    PlayerCamera::ResetView(true);
    Frame();
    // The aircraft banks 60° to the right at once: the rig turns towards it, not at once.
    player->GetTransform().SetRotation(engine::AngleAxis(90.0f, engine::kUp) * engine::AngleAxis(-60.0f, engine::kForward));
    const Vector3 bankedUp = player->GetTransform().Up();
    Frame();
    const float first = engine::Angle(PlayerCamera::Tr()->Up(), bankedUp);
    EXPECT_GT(first, 50.0f) << "smoothed, one frame later";
    Frame(120);
    EXPECT_LT(engine::Angle(PlayerCamera::Tr()->Up(), bankedUp), 0.5f) << "settled on the aircraft's up";
    // The camera node stays at the external offset inside the rig, whatever the roll.
    ExpectNear(PlayerCamera::CamTr()->LocalPosition(), {0.0f, 2.0f, -12.0f}, 1e-5f, "offset");

    PlayerCamera::ToggleDynamic();
    EXPECT_FALSE(PlayerCamera::dynamic);
    Frame(120);
    EXPECT_LT(engine::Angle(PlayerCamera::Tr()->Up(), engine::kUp), 0.5f) << "not dynamic: the horizon stays level";
}

TEST_F(PlayerCameraViewsTest, LookOffsetsStopAtTheViewsLimitsAndYawReversesOverTheTop)
{
    // 0.1 × sensitivity × fov ratio: a look input of 100 is 10° per frame.
    struct Case {
        const char* name;
        int view;
        float pitchLimit;
    };
    const Case cases[] = {{"cockpit", 1, 84.0f}, {"external", 0, 180.0f}};
    for (const Case& c : cases) {
        PlayerCamera::SetView(c.view);
        PlayerCamera::ResetView(true);
        for (int i = 0; i < 30; ++i) {
            PlayerCamera::inputs.look = {0.0f, 100.0f};
            Frame();
        }
        EXPECT_FLOAT_EQ(PlayerCamera::rotations.y, c.pitchLimit) << c.name;
        PlayerCamera::inputs.look = {0.0f, -400.0f};
        Frame();
        EXPECT_FLOAT_EQ(PlayerCamera::rotations.y, c.pitchLimit - 40.0f) << c.name;
    }
    // External view at pitch 140 (over the top): the yaw input turns the other way.
    PlayerCamera::inputs.look = {50.0f, 0.0f};
    Frame();
    EXPECT_FLOAT_EQ(PlayerCamera::rotations.x, -5.0f);
    PlayerCamera::rotations = {0.0f, 30.0f};
    PlayerCamera::inputs.look = {50.0f, 0.0f};
    Frame();
    EXPECT_FLOAT_EQ(PlayerCamera::rotations.x, 5.0f);
    EXPECT_EQ(PlayerCamera::inputs.look, engine::Vector2(0.0f)) << "input is consumed by the frame";
}

TEST_F(PlayerCameraViewsTest, LookInputThatIsNotFiniteIsIgnored)
{
    engine::DebugCapture capture;
    PlayerCamera::ResetView(true);
    Frame();
    const Vector3 before = CameraForward();
    for (int i = 0; i < 3; ++i) {
        PlayerCamera::inputs.look = {std::nanf(""), 1.0f};
        Frame();
    }
    ExpectNear(CameraForward(), before, 1e-5f, "unchanged");
    EXPECT_EQ(capture.Count("look input is not finite"), 1) << "reported once";
}

TEST_F(PlayerCameraViewsTest, TheBombardierSeatHoldsTheBombsightAndLeavingReturnsToTheRememberedView)
{
    engine::SceneObject* eye = scene.CreateObject("Bombsight Eye", &player->GetTransform());
    eye->GetTransform().SetLocalPosition({0.0f, -0.5f, 1.0f});
    eye->GetTransform().SetLocalRotation(engine::AngleAxis(80.0f, engine::kRight)); // looking nearly down
    subject.bombsightEye = &eye->GetTransform();

    PlayerCamera::SetView(1);
    subject.seat = CameraSubject::Seat::Bombardier;
    subject.seatChanged.Invoke();
    EXPECT_EQ(PlayerCamera::viewMode, 3);
    Frame();
    ExpectNear(CameraPosition(), eye->GetTransform().Position(), 1e-4f, "at the sight's eye point");
    ExpectNear(CameraForward(), eye->GetTransform().Forward(), 1e-4f, "along the sight");

    PlayerCamera::SetView(0);
    EXPECT_EQ(PlayerCamera::viewMode, 3) << "no other view from a bombardier seat";

    subject.seat = CameraSubject::Seat::Pilot;
    subject.seatChanged.Invoke();
    EXPECT_EQ(PlayerCamera::viewMode, 1) << "back to the cockpit chosen before";

    // From the external view, a seat change that is not a bombardier's resets the view.
    PlayerCamera::SetView(0);
    PlayerCamera::rotations = {30.0f, 10.0f};
    subject.seat = CameraSubject::Seat::Gunner;
    subject.seatChanged.Invoke();
    EXPECT_EQ(PlayerCamera::viewMode, 0);
    EXPECT_EQ(PlayerCamera::rotations, engine::Vector2(0.0f));
}

TEST_F(PlayerCameraViewsTest, GameViewsReturnToTheGameDisplayOnlyFromOtherViews)
{
    vyr::Game::gameUI = vyr::Game::GameUI::PhotoMode;
    PlayerCamera::SetView(2);
    PlayerCamera::SetView(0);
    EXPECT_EQ(vyr::Game::gameUI, vyr::Game::GameUI::Game) << "from the free view";

    vyr::Game::gameUI = vyr::Game::GameUI::CamerasEditor;
    PlayerCamera::SetView(1);
    EXPECT_EQ(vyr::Game::gameUI, vyr::Game::GameUI::CamerasEditor) << "from 0 to 1 nothing else changes";

    engine::DebugCapture capture;
    PlayerCamera::SetView(7);
    PlayerCamera::SetView(-7);
    EXPECT_EQ(PlayerCamera::viewMode, 1);
    EXPECT_EQ(capture.Count("does not exist"), 2);
}

TEST_F(PlayerCameraViewsTest, TrackingSteersWhereTheCameraLooksAndFreeLookFreezesIt)
{
    vyr::Game::controls = vyr::Game::ControlsMode::Tracking;
    vyr::Game::playerInPilotSeat = true;
    PlayerCamera::ResetView(true);
    Frame();
    EXPECT_EQ(vyr::Game::cameraDirectionMode, 3) << "the external view's direction is the game's";
    EXPECT_EQ(vyr::Game::Controls(), vyr::Game::ControlsMode::Tracking);

    // Looking 10° right: the steering direction turns with the camera.
    PlayerCamera::inputs.look = {100.0f, 0.0f};
    Frame();
    const Vector3 steer = PlayerCamera::directionInput;
    EXPECT_NEAR(engine::Angle(steer, engine::kRight), 10.0f, 0.01f);
    EXPECT_NEAR(engine::Angle(steer, PlayerCamera::camTarget * engine::kForward), 0.0f, 1e-3f);

    // Free look: the camera turns, the steering direction stays.
    PlayerCamera::ToggleLookAround(true);
    for (int i = 0; i < 5; ++i) {
        PlayerCamera::inputs.look = {100.0f, 0.0f};
        Frame();
    }
    EXPECT_NEAR(engine::Angle(PlayerCamera::directionInput, steer), 0.0f, 1e-3f);
    EXPECT_TRUE(vyr::Game::cameraFreeLook) << "the flight controls see free look";
    ExpectNear(vyr::Game::cameraDirection, steer, 1e-5f, "and steer the frozen direction");
    EXPECT_GT(engine::Angle(PlayerCamera::camTarget * engine::kForward, steer), 30.0f);
    // A pitch input started while looking around steers along the nose.
    PlayerCamera::inputs.pitchStarted = true;
    Frame();
    ExpectNear(PlayerCamera::directionInput, player->GetTransform().Forward(), 1e-5f, "along the nose");

    // Released: the view snaps back to the steering direction, and from the next frame
    // the steering direction is the camera's forward again.
    PlayerCamera::ToggleLookAround(false);
    ExpectNear(PlayerCamera::camTarget * engine::kForward, player->GetTransform().Forward(), 1e-4f, "snapped back");
    PlayerCamera::inputs.look = {-100.0f, 0.0f};
    Frame();
    EXPECT_NEAR(engine::Angle(PlayerCamera::directionInput, PlayerCamera::camTarget * engine::kForward), 0.0f, 1e-3f);
    EXPECT_NEAR(engine::Angle(PlayerCamera::directionInput, engine::kRight), 10.0f, 0.01f);
    EXPECT_FALSE(vyr::Game::cameraFreeLook);
    ExpectNear(vyr::Game::cameraDirection, PlayerCamera::directionInput, 1e-6f, "published");
    PlayerCamera::ToggleDynamic();
    EXPECT_FALSE(vyr::Game::cameraDynamic);

    // The free view does not steer: the flight controls fall back to direct.
    PlayerCamera::SetView(2);
    EXPECT_EQ(vyr::Game::cameraDirectionMode, 2);
    EXPECT_EQ(vyr::Game::Controls(), vyr::Game::ControlsMode::Direct);
}

TEST_F(PlayerCameraViewsTest, TheMouseStickLocksTheCameraUnlessFreeLookIsHeld)
{
    vyr::Game::controls = vyr::Game::ControlsMode::MouseStick;
    vyr::Game::playerInPilotSeat = true;
    PlayerCamera::inputs.look = {100.0f, 0.0f};
    EXPECT_EQ(vyr::CamInputs::CameraInput(), engine::Vector2(0.0f));
    PlayerCamera::ToggleLookAround(true);
    EXPECT_FLOAT_EQ(vyr::CamInputs::CameraInput().x, 10.0f);
}

TEST_F(PlayerCameraViewsTest, FreeLookKeepsTheHorizonLevelAndRollsWhenLookingStraightUp)
{
    // Tracking: the external view looks freely around the aircraft's level heading.
    vyr::Game::controls = vyr::Game::ControlsMode::Tracking;
    vyr::Game::playerInPilotSeat = true;
    PlayerCamera::ResetView(true);
    Frame();
    for (int i = 0; i < 70; ++i) {
        PlayerCamera::inputs.look = {20.0f, -5.0f}; // 2° right and 0.5° up per frame
        Frame();
        const Quaternion q = PlayerCamera::camTarget;
        ASSERT_NEAR(engine::Right(q).y, 0.0f, 1e-4f) << "frame " << i << ": the horizon stays level";
    }
    const Vector3 f = engine::Forward(PlayerCamera::camTarget);
    EXPECT_NEAR(engine::Angle(engine::ProjectOnPlane(f, engine::kUp), engine::kRight), 140.0f, 0.5f)
        << "the heading turned 140° right of east";
    EXPECT_NEAR(90.0f - engine::Angle(f, engine::kUp), 35.0f, 1.0f) << "and climbed about 35°";

    // Looking straight up, the horizontal input turns the picture about the view axis.
    PlayerCamera::camTarget = engine::LookRotation(engine::kUp, engine::kForward);
    PlayerCamera::inputs.look = {100.0f, 0.0f};
    Frame();
    ExpectNear(engine::Forward(PlayerCamera::camTarget), engine::kUp, 1e-4f, "still straight up");
    EXPECT_NEAR(engine::Angle(engine::Up(PlayerCamera::camTarget), engine::kForward), 10.0f, 1e-2f) << "rolled 10°";
}

TEST_F(PlayerCameraViewsTest, ACustomViewOfAnotherAircraftTakesThePlayerThere)
{
    store->SetInt("camPosition5", 0);
    store->SetInt("camPlayer5", 0);
    store->SetInt("camPosTargetWing5", 1);
    PlayerCamera::SetView(-5);
    Frame();
    ASSERT_FALSE(subject.playerMoves.empty());
    EXPECT_EQ(subject.playerMoves.back(), wingman);
}

} // namespace
} // namespace vyrtest

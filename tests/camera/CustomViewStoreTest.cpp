// Custom views kept in the settings store: saved, restored after a restart, checked.
#include "CameraFixture.h"
#include "game/Game.h"

#include "engine/scene/Debug.h"

#include <functional>

namespace vyrtest {
namespace {

using Pos = SubCam::CamPosition;
using Dir = SubCam::CamDirection;
using PlayerIs = SubCam::PlayerIs;

class CustomViewStoreTest : public CameraFixture {
protected:
    void SetUp() override
    {
        player = AddPlayer({0.0f, 500.0f, 0.0f});
        wingman = AddAircraft(1, 2, {40.0f, 520.0f, 0.0f});
        CreateCamera();
    }

    vyr::VyrAircraft* player = nullptr;
    vyr::VyrAircraft* wingman = nullptr;
};

TEST_F(CustomViewStoreTest, ASavedViewComesBackAfterARestart)
{
    engine::SceneObject* balloon = scene.CreateObject("Balloon"); // a target that is no aircraft
    auto* balloonObject = balloon->AddComponent<VyrObject>();

    SubCam& cam = PlayerCamera::CamByViewMode(-3);
    cam.pos = Pos::ObjectRelative;
    cam.dir = Dir::LookAt;
    cam.relativeRotation = false;
    cam.player = PlayerIs::DirTarget;
    cam.freeResetting = false;
    cam.smooth = false;
    cam.offset = {0.0f, 2.5f, -8.0f};
    cam.tilt = 12.5f;
    cam.relativePos = {1.0f, 2.0f, 3.0f};
    cam.worldPos = {10.0f, 20.0f, 30.0f};
    cam.SetTarget(wingman, balloonObject);
    cam.SaveSettings();

    Restart();
    ASSERT_FALSE(PlayerCamera::customs[2]) << "the restart drops the live views";
    const SubCam& back = PlayerCamera::CamByViewMode(-3);
    EXPECT_EQ(back.index, 3);
    EXPECT_EQ(back.pos, Pos::ObjectRelative);
    EXPECT_EQ(back.dir, Dir::LookAt);
    EXPECT_FALSE(back.relativeRotation);
    EXPECT_EQ(back.player, PlayerIs::DirTarget);
    EXPECT_FALSE(back.freeResetting);
    EXPECT_FALSE(back.smooth);
    ExpectNear(back.offset, {0.0f, 2.5f, -8.0f}, 0.0f, "offset");
    EXPECT_FLOAT_EQ(back.tilt, 12.5f);
    ExpectNear(back.relativePos, {1.0f, 2.0f, 3.0f}, 0.0f, "relativePos");
    ExpectNear(back.worldPos, {10.0f, 20.0f, 30.0f}, 0.0f, "worldPos");
    EXPECT_EQ(back.posTarget.Get(), wingman) << "squadron 1, place 2";
    EXPECT_FALSE(store->HasKey("camDirTargetSquad3")) << "no aircraft, no target keys";
    EXPECT_EQ(back.dirTarget.Get(), player) << "unnamed: the first aircraft of the first squadron";
    EXPECT_EQ(store->GetInt("freeResetting3", -1), 0);
}

TEST_F(CustomViewStoreTest, UnstoredSlotsTakeTheirDefaults)
{
    for (int i : {1, 2}) {
        const SubCam cam(i);
        EXPECT_EQ(cam.pos, Pos::Free) << i;
        EXPECT_EQ(cam.dir, Dir::Free) << i;
        EXPECT_TRUE(cam.relativeRotation) << i;
        EXPECT_EQ(cam.player, PlayerIs::PosTarget) << i;
        EXPECT_EQ(cam.freeResetting, i % 2 == 1) << i;
        EXPECT_EQ(cam.smooth, i % 2 == 1) << i;
        ExpectNear(cam.offset, Vector3(0.0f), 0.0f, "offset");
        ExpectNear(cam.relativePos, {1.2f, 0.0f, 0.0f}, 0.0f, "relativePos");
        ExpectNear(cam.worldPos, Vector3(0.0f), 0.0f, "no player object yet: zero");
        EXPECT_EQ(cam.posTarget.Get(), player);
    }
    // With the player's own object as the player, the fixed point defaults to it, in
    // the map's frame.
    vyr::Game::refPos = {-300.0f, 0.0f, 50.0f};
    store->SetInt("camPlayer4", 3);
    const SubCam cam(4);
    ExpectNear(cam.worldPos, player->GetTransform().Position() - vyr::Game::refPos, 1e-4f, "map frame");
}

TEST_F(CustomViewStoreTest, BadStoredValuesAreReportedAndReplacedByDefaults)
{
    using Setter = std::function<void(engine::SettingsStore&)>;
    using Check = std::function<bool(const SubCam&)>;
    struct Case {
        const char* key;
        Setter set;
        Check isDefault;
    };
    const Case cases[] = {
        {"camPosition2", [](auto& s) { s.SetInt("camPosition2", 9); }, [](const SubCam& c) { return c.pos == Pos::Free; }},
        {"camPosition2", [](auto& s) { s.SetFloat("camPosition2", 1.0f); },
         [](const SubCam& c) { return c.pos == Pos::Free; }},
        {"camDirection2", [](auto& s) { s.SetInt("camDirection2", -1); },
         [](const SubCam& c) { return c.dir == Dir::Free; }},
        {"camPlayer2", [](auto& s) { s.SetInt("camPlayer2", 4); },
         [](const SubCam& c) { return c.player == PlayerIs::PosTarget; }},
        {"camSmooth2", [](auto& s) { s.SetString("camSmooth2", "yes"); }, [](const SubCam& c) { return !c.smooth; }},
        {"camHeight2", [](auto& s) { s.SetFloat("camHeight2", 1e30f); },
         [](const SubCam& c) { return c.offset.y == 0.0f; }},
        {"camDistance2", [](auto& s) { s.SetString("camDistance2", "far"); },
         [](const SubCam& c) { return c.offset.z == 0.0f; }},
        {"camTilt2", [](auto& s) { s.SetFloat("camTilt2", 4000.0f); }, [](const SubCam& c) { return c.tilt == 0.0f; }},
        {"camRelativePos2Y", [](auto& s) { s.SetFloat("camRelativePos2Y", -5e5f); },
         [](const SubCam& c) { return c.relativePos == Vector3(1.2f, 0.0f, 0.0f); }},
        {"camWorldPos2X", [](auto& s) { s.SetFloat("camWorldPos2X", 3e7f); },
         [](const SubCam& c) { return c.worldPos.x == 0.0f; }},
        {"camPosTargetSquad2", [](auto& s) { s.SetFloat("camPosTargetSquad2", 1.0f); },
         [](const SubCam& c) { return c.posTarget.Get() != nullptr; }},
    };
    for (const Case& c : cases) {
        store->DeleteAll();
        c.set(*store);
        engine::DebugCapture capture;
        const SubCam cam(2);
        EXPECT_TRUE(c.isDefault(cam)) << c.key;
        EXPECT_TRUE(capture.Contains(std::string("\"") + c.key + "\"")) << c.key << ": the message names the key";
    }

    // Good values of a near type are taken, silently.
    store->DeleteAll();
    store->SetInt("camHeight2", 3);
    engine::DebugCapture capture;
    EXPECT_FLOAT_EQ(SubCam(2).offset.y, 3.0f);
    EXPECT_TRUE(capture.Messages().empty());
}

TEST_F(CustomViewStoreTest, AViewOfAMissingSquadronFollowsTheFirstAircraftOrStaysPut)
{
    store->SetInt("camPosition4", 0);
    store->SetInt("camDirection4", 0);
    store->SetInt("camPosTargetSquad4", 5);
    store->SetInt("camPosTargetWing4", 9);
    store->SetInt("camDirTargetSquad4", -3);
    {
        const SubCam cam(4);
        EXPECT_EQ(cam.posTarget.Get(), player) << "the first aircraft of the first squadron";
        EXPECT_EQ(cam.dirTarget.Get(), player);
    }

    // No squadron at all: the view has no target, and the camera keeps its pose.
    PlayerCamera::ResetView(true);
    Frame();
    const Vector3 where = CameraPosition();
    const Vector3 looking = CameraForward();
    subject.squadrons.clear();
    PlayerCamera::SetView(-4);
    EXPECT_EQ(PlayerCamera::subCam->posTarget.Get(), nullptr);
    Frame(3);
    ExpectNear(CameraPosition(), where, 1e-3f, "stays");
    ExpectNear(CameraForward(), looking, 1e-3f, "keeps looking");
}

TEST_F(CustomViewStoreTest, AResettingFreeViewStartsAtItsTargetWhenSelected)
{
    store->SetInt("camPosition1", 2);
    store->SetInt("camPosTargetSquad1", 1);
    store->SetInt("camPosTargetWing1", 2);
    store->SetInt("camPlayer1", 2);
    vyr::Features::SetVector3Setting("camRelativePos1", {0.0f, 5.0f, -20.0f});
    vyr::Game::refPos = {100.0f, 0.0f, 0.0f};
    PlayerCamera::SetView(-1);
    ExpectNear(PlayerCamera::subCam->worldPos, wingman->GetTransform().TransformPoint({0.0f, 5.0f, -20.0f}) -
                                                   vyr::Game::refPos,
               1e-4f, "the target's relative point, in the map's frame");
    Frame();
    ExpectNear(CameraPosition(), wingman->GetTransform().TransformPoint({0.0f, 5.0f, -20.0f}), 1e-3f, "camera there");
}

} // namespace
} // namespace vyrtest

// The cameras editor and the photo mode on the stored default mission, as the game
// builds them: opening the editor, editing a stored view live, saving it into its
// slot, flying its point by position mode, the aircraft switchers, and the photo
// mode's free camera.
#include "HudFixture.h"

#include "camera/CameraFov.h"
#include "core/TimeManager.h"
#include "ui/hud/CameraEditor.h"
#include "ui/hud/PhotoMode.h"

#include "support/MathExpect.h"

#include "engine/store/SettingsStore.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/TextField.h"

namespace vyrtest {
namespace {

using engine::test::ExpectNear;
using vyr::PlayerCamera;
using vyr::SubCam;

// Runs on the mission's HUD and adds opening the editor and leaving it again. Custom views have
// negative numbers: view -1 is slot 1 and camButtons[0], view -3 is slot 3 and camButtons[2].
class CameraEditorTest : public HudMission {
protected:
    void OpenEditor()
    {
        // Hands the current pause state back unchanged, so only the screen shown is switched. A
        // frame then runs before the editor is looked up.
        vyr::TimeManager::SetPause(vyr::TimeManager::paused, vyr::Game::GameUI::CamerasEditor);
        Frame();
        editor = hud->cameraEditor;
        ASSERT_NE(editor, nullptr);
    }
    void TearDown() override
    {
        // The pause state and the screen are static and outlive the mission, so they are put back
        // here; otherwise the next test would start in this one's state.
        vyr::TimeManager::SetPause(false, vyr::Game::GameUI::Game);
        HudMission::TearDown();
    }
    vyr::CameraEditor* editor = nullptr;
};

TEST_F(CameraEditorTest, OpensOnCustomViewOneAndEditsItLive)
{
    // Starts from a built-in view so that the change to -1 is visibly the editor's doing.
    PlayerCamera::SetView(0);
    OpenEditor();
    EXPECT_EQ(PlayerCamera::viewMode, -1) << "opened over a built-in view";
    ASSERT_EQ(editor->currentCam, &PlayerCamera::CamByViewMode(-1));
    EXPECT_FALSE(editor->camButtons[0]->interactable) << "the view being edited is marked";
    EXPECT_TRUE(editor->camButtons[1]->interactable);

    editor->position->SetValue(int(SubCam::CamPosition::ObjectRelative));
    // The field shows a distance as a positive number, while the view keeps it negated in
    // offset.z: 12.5 becomes -12.5.
    editor->distance->SetText("12.5");
    editor->height->SetText("not a number");
    const float heightBefore = editor->currentCam->offset.y;
    Frame();
    EXPECT_EQ(editor->currentCam->pos, SubCam::CamPosition::ObjectRelative);
    EXPECT_FLOAT_EQ(editor->currentCam->offset.z, -12.5f);
    EXPECT_FLOAT_EQ(editor->currentCam->offset.y, heightBefore) << "a field that is not a number changes nothing";

    editor->SaveCurrentCam();
    EXPECT_EQ(store->GetInt("camPosition1", -1), int(SubCam::CamPosition::ObjectRelative));
    // Builds a new view from slot 1 of the store, which shows that the saved keys are the ones a
    // view reads, not just that something was written.
    const SubCam reread(1);
    EXPECT_FLOAT_EQ(reread.offset.z, -12.5f);
}

TEST_F(CameraEditorTest, ASlotThatHoldsAViewShowsItAndKeepsWhatTheWidgetsCannotShow)
{
    // The slot is filled before the editor opens. The stored distance of -7.25 has to appear as
    // 7.25, the opposite sign change to the one on editing.
    store->SetInt("camPosition3", int(SubCam::CamPosition::Bombsight));
    store->SetFloat("camDistance3", -7.25f);
    store->SetFloat("camTilt3", 12.0f);
    OpenEditor();
    editor->camButtons[2]->Click();
    Frame();
    ASSERT_EQ(PlayerCamera::viewMode, -3);
    ASSERT_EQ(editor->currentCam, &PlayerCamera::CamByViewMode(-3));
    EXPECT_EQ(editor->distance->Value(), "7.25");
    EXPECT_EQ(editor->tilt->Value(), "12.0");
    EXPECT_FALSE(editor->camButtons[2]->interactable);
    EXPECT_TRUE(editor->camButtons[0]->interactable);
    // One more frame gives the editor the chance to write its widgets back into the view, which
    // must not replace the Bombsight mode.
    Frame();
    EXPECT_EQ(editor->currentCam->pos, SubCam::CamPosition::Bombsight) << "opening the slot does not rewrite it";
}

TEST_F(CameraEditorTest, TheFreeCameraMovesTheViewsPointAsItsPositionModeReadsIt)
{
    OpenEditor();
    SubCam& cam = *editor->currentCam;
    // The relative modes are measured from a target, so the view gets the player's aircraft before
    // the editor loads its values.
    cam.SetTarget(own);
    editor->LoadProperties(cam);
    const engine::Transform& t = own->GetTransform();

    cam.pos = SubCam::CamPosition::ObjectRelative;
    editor->relativePos = engine::Vector3(0.0f);
    // Moving 3 along the aircraft's own right axis must give x = 3 whichever way it is heading.
    editor->Fly(t.Right() * 3.0f);
    ExpectNear(editor->relativePos, {3.0f, 0.0f, 0.0f}, 1e-3f, "in the target's axes");

    cam.pos = SubCam::CamPosition::FlatRelative;
    editor->relativePos = engine::Vector3(0.0f);
    editor->Fly({0.0f, 0.0f, 4.0f});
    ExpectNear(editor->relativePos, {0.0f, 0.0f, 4.0f}, 1e-4f, "in the world's axes");

    cam.pos = SubCam::CamPosition::Free;
    // The free point is kept in map coordinates, so it is converted back to world coordinates
    // before being compared with the aircraft's position.
    editor->worldPos = PlayerCamera::WorldToMap(t.Position());
    editor->Fly({0.0f, 10.0f, 0.0f});
    ExpectNear(PlayerCamera::MapToWorld(editor->worldPos), t.Position() + engine::Vector3(0, 10, 0), 1e-2f);
    ExpectNear(t.TransformPoint(editor->relativePos), t.Position() + engine::Vector3(0, 10, 0), 1e-2f,
               "the relative point follows the free one");
    // No frame has run since Fly, so Fly itself must have written the point into the view.
    ExpectNear(cam.worldPos, editor->worldPos, 1e-6f, "the view takes the point at once");

    editor->ResetPositions();
    ExpectNear(editor->relativePos, engine::Vector3(0.0f), 0.0f);
}

TEST_F(CameraEditorTest, SwitchersNameTheirAircraftAndTakeTheOneInSight)
{
    vyr::AircraftSwitcher s;
    s.Update();
    EXPECT_EQ(s.current.Get(), own) << "follows the player";
    EXPECT_EQ(s.squadText, "Squadron n°1");
    EXPECT_EQ(s.wingText, "Leader");
    // Stepping through the wing turns off following the player; otherwise the next Update would go
    // back to the leader.
    s.OffsetWing(1);
    EXPECT_FALSE(s.playerAuto);
    s.Update();
    EXPECT_EQ(s.wingText, "Wing 2");

    vyr::VyrAircraft* foe = Foe();
    ASSERT_NE(foe, nullptr);
    const engine::Vector3 eye = foe->GetTransform().Position() + engine::Vector3(0.0f, 0.0f, -300.0f);
    // 20 m off the axis at 300 m is under 4°; turned 30° away nothing is taken.
    s.SelectPlayerCamera(eye + engine::Vector3(20.0f, 0.0f, 0.0f), {0.0f, 0.0f, 1.0f});
    EXPECT_EQ(s.current.Get(), foe);
    // Put back to the player's aircraft so that a wrong pick of the foe in the second call would
    // show.
    s.current = own;
    s.SelectPlayerCamera(eye, engine::Normalized(engine::Vector3(0.5f, 0.0f, 0.866f)));
    EXPECT_EQ(s.current.Get(), own) << "nothing within 10°";

    vyr::AircraftSwitcher none;
    // With following off and nothing chosen, the switcher has no aircraft to name and must still
    // give texts.
    none.playerAuto = false;
    none.Update();
    EXPECT_EQ(none.squadText, "Player Null");
    EXPECT_EQ(none.wingText, "");
}

TEST_F(CameraEditorTest, PhotoModeFliesTheFreeViewFromWhereTheCameraWas)
{
    Frame();
    // Copied before the photo mode opens, since the camera itself moves with the view afterwards.
    const engine::Vector3 before = PlayerCamera::CamTr()->Position();
    vyr::TimeManager::SetPause(true, vyr::Game::GameUI::PhotoMode);
    PlayerCamera::SetView(2);
    Frame();
    vyr::PhotoMode* photo = hud->photo;
    ASSERT_NE(photo, nullptr);
    ExpectNear(PlayerCamera::MapToWorld(photo->worldPos), before, 0.5f, "no jump when the photo mode opens");

    photo->tilt->SetText("15");
    Frame();
    EXPECT_FLOAT_EQ(PlayerCamera::free.tilt, 15.0f);
    // This text is a valid number, so it has to be refused for its size and not for its form; the
    // tilt of 15 stays.
    photo->tilt->SetText("1e9");
    Frame();
    EXPECT_FLOAT_EQ(PlayerCamera::free.tilt, 15.0f) << "a roll beyond a turn is refused";

    // Fly up with the E key for a few frames, while paused.
    const engine::Vector3 start = PlayerCamera::MapToWorld(photo->worldPos);
    // The key is held for 30 frames and then released, with one more frame to take in the release.
    // The check asks only for a small rise, so it does not depend on the exact flying speed.
    Key(SDL_SCANCODE_E, true);
    for (int i = 0; i < 30; ++i) Frame();
    Key(SDL_SCANCODE_E, false);
    Frame();
    EXPECT_GT(PlayerCamera::MapToWorld(photo->worldPos).y - start.y, 0.05f) << "flown while paused";
    ExpectNear(PlayerCamera::CamTr()->Position(), PlayerCamera::MapToWorld(photo->worldPos), 0.5f, "the camera is there");

    // Resetting brings the free point back to the player's aircraft, not to the origin of the map.
    photo->ResetPositions();
    ExpectNear(PlayerCamera::MapToWorld(photo->worldPos), own->GetTransform().Position(), 1e-2f);
}

} // namespace
} // namespace vyrtest

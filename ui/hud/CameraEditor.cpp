/*
 * Builds the camera editing panel and keeps its widgets and the edited view in step. LateUpdate
 * drives it: when the shown view changes, ResetCustomCam loads that view into the widgets, then
 * SendProperties copies the widgets back every frame, and finally Fly moves the view's point. The
 * editor holds its own relativePos and worldPos, which SendProperties writes over the view's, so
 * code that moves the point must update both copies. Build must run first for there to be widgets;
 * most uses of them tolerate null.
 */
#include "ui/hud/CameraEditor.h"

#include "aircraft/VyrAircraft.h"
#include "camera/PlayerCamera.h"
#include "camera/SubCam.h"
#include "core/TimeManager.h"
#include "core/VyrObject.h"
#include "game/Game.h"
#include "player/PlayerManager.h"
#include "ui/hud/NumberField.h"
#include "ui/menu/MenuLayout.h"

#include "engine/math/Vector.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/TextField.h"
#include "engine/widgets/Toggle.h"

#include <cmath>

namespace vyr {

using engine::Vector3;
using Pos = SubCam::CamPosition;
using Dir = SubCam::CamDirection;

namespace {

// A drop-down's choice, sent only when the player moved it off what was loaded.
template <class E>
void SendChoice(const engine::Dropdown* d, int& loaded, E& field)
{
    // Remembering the sent value makes each change go out once, so later frames don't overwrite
    // the field again.
    if (!d || d->Value() == loaded) return;
    loaded = d->Value();
    field = E(loaded);
}

} // namespace

void CameraEditor::Build()
{
    engine::Transform& root = GetTransform();
    menu::AddPanel(root, {0.05f, 0.06f, 0.08f, 0.78f}, 20.0f, 60.0f, 520.0f, 950.0f);
    menu::AddText(root, "CAMERA EDITOR", 40.0f, 70.0f, 480.0f, 44.0f, 34.0f);

    // Button i selects view -(i + 1), so the six buttons cover -1 to -6. The index is captured by
    // value because the loop variable is gone when a click arrives.
    for (int i = 0; i < int(camButtons.size()); ++i)
        camButtons[size_t(i)] = menu::AddButton(root, std::to_string(i + 1), 40.0f + 80.0f * float(i), 125.0f, 70.0f, 50.0f,
                                                [i] { PlayerCamera::SetView(-(i + 1)); });

    float y = 190.0f;
    // Places the label, returns the height it used and moves y down for the next row: the first
    // call returns 190 and leaves 244. Used as an argument, it keeps label and widget on the same
    // line.
    auto row = [&](const char* label) {
        menu::AddText(root, label, 40.0f, y, 190.0f, 44.0f, 26.0f);
        const float at = y;
        y += 54.0f;
        return at;
    };
    // The order of the options matters: LoadProperties casts the enum to an index and SendChoice
    // casts the index back. The same holds for the direction and player lists.
    position = menu::AddDropdown(root, {"Relative", "Flat Relative", "Free", "First Person"}, 240.0f, row("Position"), 280.0f, 44.0f);
    direction = menu::AddDropdown(root, {"Relative", "Tracking", "Free"}, 240.0f, row("Direction"), 280.0f, 44.0f);
    up = menu::AddDropdown(root, {"Relative", "World"}, 240.0f, row("Up"), 280.0f, 44.0f);
    player = menu::AddDropdown(root, {"Position Target", "Direction Target", "None"}, 240.0f, row("Player"), 280.0f, 44.0f);
    distance = menu::AddTextField(root, 240.0f, row("Distance (m)"), 280.0f, 44.0f);
    height = menu::AddTextField(root, 240.0f, row("Height (m)"), 280.0f, 44.0f);
    tilt = menu::AddTextField(root, 240.0f, row("Tilt (°)"), 280.0f, 44.0f);
    // The free camera's speed: 1 m/s at the left, 10 in the middle, 100 at the right.
    speed = menu::AddSlider(root, 240.0f, row("Speed"), 280.0f, 44.0f, -1.0f, 1.0f, false);
    speed->onValueChanged.Subscribe([](float v) { PlayerCamera::freeFlight.ChangeSpeed(v); });
    smooth = menu::AddToggle(root, "Smooth", 40.0f, y, 220.0f, 44.0f);
    freeResetting = menu::AddToggle(root, "Reset on select", 270.0f, y, 250.0f, 44.0f);
    freeResettingObject_ = &freeResetting->Object();
    y += 60.0f;

    // The buttons keep a reference to the switcher passed in, here a member of this editor, so the
    // editor must outlive them. Each block takes 38 + 48 + 44 = 130 units: starting at 682, two of
    // them put the bottom buttons at 942.
    auto switcher = [&](const char* label, AircraftSwitcher& s, engine::Text*& text) {
        menu::AddText(root, label, 40.0f, y, 480.0f, 36.0f, 24.0f);
        y += 38.0f;
        menu::AddButton(root, "<", 40.0f, y, 50.0f, 44.0f, [&s] { s.OffsetSquadron(-1); });
        menu::AddButton(root, ">", 95.0f, y, 50.0f, 44.0f, [&s] { s.OffsetSquadron(1); });
        menu::AddButton(root, "-", 150.0f, y, 50.0f, 44.0f, [&s] { s.OffsetWing(-1); });
        menu::AddButton(root, "+", 205.0f, y, 50.0f, 44.0f, [&s] { s.OffsetWing(1); });
        menu::AddButton(root, "Player", 260.0f, y, 110.0f, 44.0f, [&s] { s.playerAuto = true; });
        menu::AddButton(root, "Aim", 375.0f, y, 145.0f, 44.0f, [&s] {
            if (const engine::Transform* cam = PlayerCamera::CamTr()) s.SelectPlayerCamera(cam->Position(), cam->Forward());
        });
        y += 48.0f;
        text = menu::AddText(root, "", 40.0f, y, 480.0f, 36.0f, 24.0f);
        y += 44.0f;
    };
    switcher("Position target", posTarget, posTargetLabel);
    switcher("Direction target", dirTarget, dirTargetLabel);

    menu::AddButton(root, "Save", 40.0f, y, 150.0f, 50.0f, [this] { SaveCurrentCam(); });
    menu::AddButton(root, "Reset", 200.0f, y, 150.0f, 50.0f, [this] { ResetPositions(); });
    // Passes the current pause state back in, so closing changes the screen and leaves the pause
    // as it was.
    menu::AddButton(root, "Close", 360.0f, y, 160.0f, 50.0f, [] { TimeManager::SetPause(TimeManager::paused, Game::GameUI::Game); });
}

void CameraEditor::LoadProperties(const SubCam& cam)
{
    if (position) position->SetValueWithoutNotify(int(cam.pos));
    if (direction) direction->SetValueWithoutNotify(int(cam.dir));
    if (up) up->SetValueWithoutNotify(cam.relativeRotation ? 0 : 1);
    if (player) player->SetValueWithoutNotify(int(cam.player));
    // Read back from the widget rather than from the view, because the widget may be unable to
    // show the stored choice. Comparing against what it really holds keeps SendProperties from
    // mistaking that for an edit.
    loadedPosition_ = position ? position->Value() : -1;
    loadedDirection_ = direction ? direction->Value() : -1;
    loadedUp_ = up ? up->Value() : -1;
    loadedPlayer_ = player ? player->Value() : -1;
    if (freeResetting) freeResetting->SetIsOnWithoutNotify(cam.freeResetting);
    if (smooth) smooth->SetIsOnWithoutNotify(cam.smooth);
    // Distance is the offset's z with the sign turned: z = -12 shows as 12.00, and SendProperties
    // negates it again.
    if (distance) distance->SetTextWithoutNotify(FixedText(-cam.offset.z, 2));
    if (height) height->SetTextWithoutNotify(FixedText(cam.offset.y, 2));
    if (tilt) tilt->SetTextWithoutNotify(FixedText(cam.tilt, 1));
    relativePos = cam.relativePos;
    worldPos = cam.worldPos;
    auto load = [](AircraftSwitcher& s, const engine::Ref<VyrObject>& target) {
        VyrObject* t = target.Get();
        VyrAircraft* a = t ? t->AsAircraft() : nullptr;
        s.current = a;
        // A view with no aircraft as target, or with the player's own, starts out following the
        // player.
        s.playerAuto = !a || a == PlayerManager::Aircraft();
    };
    load(posTarget, cam.posTarget);
    load(dirTarget, cam.dirTarget);
}

void CameraEditor::SendProperties(SubCam& cam)
{
    SendChoice(position, loadedPosition_, cam.pos);
    SendChoice(direction, loadedDirection_, cam.dir);
    SendChoice(player, loadedPlayer_, cam.player);
    if (up && up->Value() != loadedUp_) {
        loadedUp_ = up->Value();
        cam.relativeRotation = loadedUp_ == 0;
    }
    if (freeResetting) cam.freeResetting = freeResetting->IsOn();
    if (smooth) cam.smooth = smooth->IsOn();
    float v = 0.0f;
    // The view's value changes only when the field yields a number; otherwise the previous one
    // stays.
    if (ReadNumberField(distance, SubCam::kMaxStoredDistance, v)) cam.offset.z = -v;
    if (ReadNumberField(height, SubCam::kMaxStoredDistance, v)) cam.offset.y = v;
    if (ReadNumberField(tilt, 360.0f, v)) cam.tilt = v;
    cam.relativePos = relativePos;
    cam.worldPos = worldPos;
    // An empty switcher leaves the view's target alone instead of clearing it.
    if (VyrAircraft* a = posTarget.current.Get()) cam.posTarget = a;
    if (VyrAircraft* a = dirTarget.current.Get()) cam.dirTarget = a;
}

void CameraEditor::SaveCurrentCam()
{
    if (!currentCam) return;
    SendProperties(*currentCam);
    currentCam->SaveSettings();
}

void CameraEditor::ResetCustomCam()
{
    const int view = PlayerCamera::viewMode;
    // The view must be current before loading, and its values must reach the widgets before the
    // next SendProperties writes them back.
    currentCam = &PlayerCamera::CamByViewMode(view);
    LoadProperties(*currentCam);
    // The view being edited is marked: its own button does nothing.
    for (int i = 0; i < int(camButtons.size()); ++i)
        if (engine::Button* b = camButtons[size_t(i)]) b->interactable = -(i + 1) != view;
}

void CameraEditor::ResetPositions()
{
    relativePos = Vector3(0.0f);
    const VyrObject* p = currentCam ? currentCam->Player() : nullptr;
    // worldPos is held in map coordinates, hence the conversion. Without a player object it keeps
    // its last value while relativePos is still zeroed.
    if (p) worldPos = PlayerCamera::WorldToMap(p->GetTransform().Position());
    if (currentCam) {
        currentCam->relativePos = relativePos;
        currentCam->worldPos = worldPos;
    }
}

void CameraEditor::Fly(const Vector3& motion)
{
    if (!currentCam || engine::SqrMagnitude(motion) == 0.0f) return;
    const VyrObject* target = currentCam->posTarget.Get();
    switch (currentCam->pos) {
    case Pos::ObjectRelative:
        // The motion is in world axes but the offset is in the target's, so it is rotated first;
        // otherwise the point would drift sideways on a turned aircraft.
        relativePos += target ? target->GetTransform().InverseTransformDirection(motion) : motion;
        break;
    case Pos::FlatRelative: relativePos += motion; break;
    case Pos::Free: {
        // Map coordinates are converted to world, moved and converted back. The relative point is
        // recomputed from the same place, so both describe one position while there is a target.
        const Vector3 world = PlayerCamera::MapToWorld(worldPos) + motion;
        worldPos = PlayerCamera::WorldToMap(world);
        if (target) relativePos = target->GetTransform().InverseTransformPoint(world);
        break;
    }
    default: return;
    }
    currentCam->relativePos = relativePos;
    currentCam->worldPos = worldPos;
}

void CameraEditor::OnEnable()
{
    // Built while the display is put together, before its screens are sorted out.
    if (Game::gameUI != Game::GameUI::CamerasEditor) return;
    // Custom views have negative numbers, so zero and above means a built-in one.
    if (PlayerCamera::viewMode >= 0) PlayerCamera::SetView(-1);
}

void CameraEditor::LateUpdate()
{
    const int view = PlayerCamera::viewMode;
    if (view < 0) {
        // Loading has to come before sending: after a switch the widgets still hold the previous
        // view's values, which would be written into the new one. It also ensures currentCam is
        // set for the next line.
        if (currentCam != &PlayerCamera::CamByViewMode(view)) ResetCustomCam();
        SendProperties(*currentCam);
    }
    if (freeResettingObject_ && currentCam) freeResettingObject_->SetActive(currentCam->pos == Pos::Free);

    posTarget.Update();
    dirTarget.Update();
    if (posTargetLabel) posTargetLabel->text = posTarget.squadText + "  " + posTarget.wingText;
    if (dirTargetLabel) dirTargetLabel->text = dirTarget.squadText + "  " + dirTarget.wingText;

    const engine::Transform* cam = PlayerCamera::CamTr();
    if (view >= 0 || !cam) return;
    const PlayerCamera::Inputs& in = PlayerCamera::inputs;
    // Unscaled time keeps the flight speed independent of the game's time scale.
    Fly(PlayerCamera::freeFlight.Motion(in.freeMove, in.freeVertical, in.freeFast, cam->Forward(), cam->Right(),
                                        GetScene().GetTime().unscaledDeltaTime));
}

} // namespace vyr

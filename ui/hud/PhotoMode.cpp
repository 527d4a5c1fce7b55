/*
 * Runs the photo panel and keeps its point in step with the free view's. Build() wires the widgets
 * to the field of view, the clock and the free flight; OnEnable() takes the camera's position and
 * shows the current values. LateUpdate() then takes over the free view once, and from there copies
 * the typed roll in and the flown point out each frame. A null currentCam means the view has yet
 * to be taken over, and worldPos holds the point until then.
 */
#include "ui/hud/PhotoMode.h"

#include "aircraft/VyrAircraft.h"
#include "camera/CameraFov.h"
#include "camera/PlayerCamera.h"
#include "camera/SubCam.h"
#include "core/TimeManager.h"
#include "core/VyrObject.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "player/PlayerManager.h"
#include "ui/hud/NumberField.h"
#include "ui/menu/MenuLayout.h"

#include "engine/math/Scalar.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/TextField.h"
#include "engine/widgets/Toggle.h"

namespace vyr {

namespace {

constexpr int kFreeView = 2;

} // namespace

void PhotoMode::Build()
{
    engine::Transform& root = GetTransform();
    menu::AddPanel(root, {0.05f, 0.06f, 0.08f, 0.7f}, 20.0f, 780.0f, 1000.0f, 290.0f);
    menu::AddText(root, "PHOTO MODE", 40.0f, 790.0f, 400.0f, 44.0f, 32.0f);
    menu::AddText(root, "Roll (°)", 40.0f, 850.0f, 200.0f, 44.0f, 26.0f);
    tilt = menu::AddTextField(root, 250.0f, 850.0f, 200.0f, 44.0f);
    menu::AddText(root, "Field of view", 40.0f, 905.0f, 200.0f, 44.0f, 26.0f);
    fieldOfView = menu::AddSlider(root, 250.0f, 905.0f, 320.0f, 44.0f, 0.0f, 1.0f, false);
    fieldOfView->onValueChanged.Subscribe([](float f) { CameraFov::SetFov(f); });
    menu::AddText(root, "Slow motion", 40.0f, 960.0f, 200.0f, 44.0f, 26.0f);
    slowMotion = menu::AddSlider(root, 250.0f, 960.0f, 320.0f, 44.0f, 0.0f, TimeManager::kMaxSlowMoFactor, false);
    slowMotion->onValueChanged.Subscribe([](float f) { TimeManager::SetSlowMo(f); });
    menu::AddText(root, "Speed", 40.0f, 1015.0f, 200.0f, 44.0f, 26.0f);
    speed = menu::AddSlider(root, 250.0f, 1015.0f, 320.0f, 40.0f, -1.0f, 1.0f, false);
    speed->onValueChanged.Subscribe([](float v) { PlayerCamera::freeFlight.ChangeSpeed(v); });
    paused = menu::AddToggle(root, "Paused", 600.0f, 850.0f, 200.0f, 44.0f);
    paused->onValueChanged.Subscribe([](bool on) { TimeManager::SetPause(on, Game::GameUI::PhotoMode); });
    menu::AddButton(root, "Photo", 600.0f, 905.0f, 190.0f, 50.0f, [this] { TakePhoto(); });
    menu::AddButton(root, "At player", 800.0f, 905.0f, 200.0f, 50.0f, [this] { ResetPositions(); });
    // Closing releases the pause whatever the toggle showed, then returns to view 1 if wasCockpit
    // is set, else to view 0.
    menu::AddButton(root, "Close", 600.0f, 965.0f, 190.0f, 50.0f, [] {
        TimeManager::SetPause(false, Game::GameUI::Game);
        PlayerCamera::SetView(PlayerCamera::wasCockpit ? 1 : 0);
    });
}

void PhotoMode::ResetPositions()
{
    const VyrObject* p = PlayerManager::Aircraft();
    if (!p) return;
    worldPos = PlayerCamera::WorldToMap(p->GetTransform().Position());
    // The view needs the point too: LateUpdate() copies the view's point over worldPos, which
    // would undo a move made only here.
    if (currentCam) currentCam->worldPos = worldPos;
}

bool PhotoMode::TakePhoto() { return GameManager::ScreenShot().has_value(); }

void PhotoMode::OnEnable()
{
    if (Game::gameUI != Game::GameUI::PhotoMode) return;
    if (const engine::Transform* cam = PlayerCamera::CamTr()) worldPos = PlayerCamera::WorldToMap(cam->Position());
    // Makes the next LateUpdate() in the free view count as a fresh entry, so the roll field and
    // the view's point are set again.
    currentCam = nullptr;
    // Set without notifying, because the callbacks from Build() would write these values straight
    // back to the camera and the clock.
    if (fieldOfView) fieldOfView->SetValueWithoutNotify(CameraFov::FovFactor());
    if (slowMotion) slowMotion->SetValueWithoutNotify(TimeManager::TimeScaleFactor());
    if (paused) paused->SetIsOnWithoutNotify(TimeManager::paused);
}

void PhotoMode::LateUpdate()
{
    if (PlayerCamera::viewMode != kFreeView) {
        currentCam = nullptr;
        return;
    }
    SubCam& view = PlayerCamera::free;
    if (currentCam != &view) {
        // The view came up: show its roll, and start from where the camera is.
        currentCam = &view;
        // The field must be filled before it is read below, or text left from an earlier visit
        // would replace the view's roll.
        if (tilt) tilt->SetTextWithoutNotify(FixedText(view.tilt, 1));
        view.worldPos = worldPos;
    }
    // Unfinished input such as "-", or a value beyond 360 either way, leaves the roll as it was.
    if (float v = 0.0f; ReadNumberField(tilt, 360.0f, v)) view.tilt = v;
    view.freeResetting = false;
    // The camera flies the free view's point after this; follow it from frame to frame.
    worldPos = view.worldPos;
    // The pause can also change outside this panel, so the toggle follows the clock.
    if (paused && paused->IsOn() != TimeManager::paused) paused->SetIsOnWithoutNotify(TimeManager::paused);
}

} // namespace vyr

/*
 * Places and paints the crosshair for flying by pointing. LateUpdate decides whether it is wanted,
 * times the switch between the ring and the level bar, and projects the aimed point to screen
 * pixels; Draw only reads the fields it leaves behind. Each LateUpdate starts by clearing `shown`
 * and sets it again as its last step, so an early return along the way means nothing is painted.
 */
#include "ui/hud/TrackingCrosshair.h"

#include "camera/PlayerCamera.h"
#include "camera/SubCam.h"
#include "core/ObjectData.h"
#include "core/TimeManager.h"
#include "aircraft/VyrAircraft.h"
#include "game/Game.h"
#include "player/PlayerManager.h"
#include "ui/hud/Crosshair.h"
#include "ui/hud/UIManager.h"

#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/Painter.h"

#include <algorithm>
#include <cmath>

namespace vyr {

float TrackingCrosshair::FirstPersonAlpha(float aimAngle, float sinceSwitch)
{
    // An aim 3° off the nose gives 0.5; with 0.25 s since the switch the other term is 0.75 and
    // wins. After a second that term is zero or negative and only the angle counts. A non-finite
    // angle counts as fully off the nose.
    const float offNose = std::isfinite(aimAngle) ? engine::Clamp01((aimAngle - 2.0f) * 0.5f) : 1.0f;
    return std::max(offNose, 1.0f - sinceSwitch);
}

void TrackingCrosshair::LateUpdate()
{
    shown = false;
    const VyrAircraft* aircraft = PlayerManager::Aircraft();
    const SubCam* view = PlayerCamera::subCam;
    if (!aircraft || !view || !Crosshair::CrewCanAim(PlayerManager::Crew())) return;
    const bool gunner = PlayerManager::seatInterface == SeatInterface::Gunner;
    const bool firstPerson = view->pos == SubCam::CamPosition::FirstPerson;
    const bool wanted = (Game::Controls() == Game::ControlsMode::Tracking || gunner) && !(gunner && firstPerson);
    if (!wanted) return;

    dynamic = gunner || PlayerCamera::dynamic;
    // Timed before the pause check and with unscaled time, so the fade after a switch runs on
    // while the game is paused.
    if (dynamic != previousDyn) {
        previousDyn = dynamic;
        delta = 0.0f;
    } else {
        delta += GetScene().GetTime().unscaledDeltaTime;
    }
    if (TimeManager::paused) return;

    engine::Camera* camera = UIManager::ViewCamera(GetScene());
    if (!camera) return;
    const engine::Vector3 aim = PlayerCamera::directionInput;
    const engine::Vector3 v = camera->WorldToViewportPoint(aircraft->GetTransform().Position() + aim * aircraft->convergeance);
    // Depth must be positive, or a point behind the camera would project onto the screen; the
    // negated test also turns away NaN.
    if (!(v.z > 0.0f)) return;
    point = engine::Vector2(v.x, v.y) * UIManager::ScreenSize();

    const engine::Vector3 nose = aircraft->data ? aircraft->data->forward.Get() : aircraft->GetTransform().Forward();
    alpha = firstPerson ? FirstPersonAlpha(engine::Angle(aim, nose), delta) : 1.0f;
    // The horizon turns on the screen opposite to the camera's roll.
    const engine::Transform& cam = camera->GetTransform();
    // With the camera rolled 30° clockwise, Right().y is −0.5 and Up().y about 0.87, giving +30°.
    levelRoll = std::atan2(-cam.Right().y, cam.Up().y) * engine::Rad2Deg;
    shown = true;
}

void TrackingCrosshair::Draw(const engine::WidgetDrawContext& context)
{
    if (!shown || alpha <= 0.0f) return;
    const engine::Painter paint(context);
    const engine::Vector2 p = UIManager::OnDrawnScreen(point, context);
    const float r = kRadius * context.scale, line = std::max(1.5f, 2.0f * context.scale);
    const engine::Vector4 ink{0.85f, 1.0f, 0.85f, 0.85f * alpha * color.a};
    if (dynamic) {
        paint.Circle(p, r, ink, line);
        paint.Circle(p, r * 0.2f, ink, line);
        return;
    }
    // At scale 1 `r` is 20, so each half of the bar runs from 12 to 40 pixels from the point.
    const float a = levelRoll * engine::Deg2Rad;
    const engine::Vector2 along(std::cos(a), std::sin(a)), up(-along.y, along.x);
    // A level bar with a gap in the middle and a short stem upwards.
    paint.Line(p - along * (r * 2.0f), p - along * (r * 0.6f), ink, line);
    paint.Line(p + along * (r * 0.6f), p + along * (r * 2.0f), ink, line);
    paint.Line(p - along * (r * 0.6f), p - along * (r * 0.6f) - up * (r * 0.5f), ink, line);
    paint.Line(p + along * (r * 0.6f), p + along * (r * 0.6f) - up * (r * 0.5f), ink, line);
    paint.FilledCircle(p, line, ink);
}

} // namespace vyr

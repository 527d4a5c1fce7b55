/*
 * Places the aiming mark for a pilot or gunner and draws it. LateUpdate goes through the
 * conditions for showing it, projects the seat's crosshair direction and stores the screen point;
 * Draw uses just that point and the shown flag.
 */
#include "ui/hud/Crosshair.h"

#include "camera/PlayerCamera.h"
#include "camera/SubCam.h"
#include "core/TimeManager.h"
#include "aircraft/VyrAircraft.h"
#include "crew/CrewMember.h"
#include "crew/CrewSeat.h"
#include "player/PlayerManager.h"
#include "ui/hud/UIManager.h"

#include "engine/render/Camera.h"
#include "engine/widgets/Painter.h"

#include <algorithm>

namespace vyr {

bool Crosshair::CrewCanAim(const CrewMember* crew)
{
    return crew && !crew->ripped && !crew->humanBody.Gloc();
}

void Crosshair::LateUpdate()
{
    // Hidden first, so each early return below leaves no mark from the previous frame.
    shown = false;
    CrewMember* crew = PlayerManager::Crew();
    const SubCam* view = PlayerCamera::subCam;
    if (!PlayerManager::Aircraft() || !CrewCanAim(crew) || !view || TimeManager::paused) return;
    if (view->pos == SubCam::CamPosition::FirstPerson && UIManager::cockpitHasSight) return;
    if (view->player == SubCam::PlayerIs::None) return;
    const SeatInterface seat = PlayerManager::seatInterface;
    if (seat != SeatInterface::Pilot && seat != SeatInterface::Gunner) return;
    const CrewSeat* s = crew->Seat();
    engine::Camera* camera = UIManager::ViewCamera(GetScene());
    if (!s || !camera) return;
    // Adding the direction to the crew member's position gives a point along the line of aim,
    // which the camera can project.
    const engine::Vector3 v = camera->WorldToViewportPoint(crew->GetTransform().Position() + s->CrosshairDirection());
    // Written as a negation so that a NaN depth is rejected along with points behind the camera.
    if (!(v.z > 0.0f)) return;
    point = engine::Vector2(v.x, v.y) * UIManager::ScreenSize();
    shown = true;
}

void Crosshair::Draw(const engine::WidgetDrawContext& context)
{
    if (!shown) return;
    const engine::Painter paint(context);
    const engine::Vector2 p = UIManager::OnDrawnScreen(point, context);
    const float r = kRadius * context.scale, line = std::max(1.5f, 2.2f * context.scale);
    const engine::Vector4 ink{1.0f, 0.55f, 0.1f, 0.9f * color.a};
    // A reflector-sight ring with a pipper and four ticks.
    paint.Circle(p, r, ink, line);
    paint.FilledCircle(p, line * 1.2f, ink);
    // The ticks start outside the ring, from 1.25 to 1.75 radii, leaving a gap around it.
    for (const engine::Vector2 d : {engine::Vector2(1, 0), engine::Vector2(-1, 0), engine::Vector2(0, 1), engine::Vector2(0, -1)})
        paint.Line(p + d * (r * 1.25f), p + d * (r * 1.75f), ink, line);
}

} // namespace vyr

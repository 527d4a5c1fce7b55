/*
 * Projects one target aircraft onto the screen each frame and shows either corner brackets with a
 * label or an arrow at the border. LateUpdate makes the decisions: it picks the colour, has Place
 * turn the projected point into a position, and stores the outcome in the marker's fields. Draw
 * only reads those fields, so it shows the state of the last update. BuildLabel also reads the
 * stored depth and placement, so LateUpdate must refresh both before calling it.
 */
#include "ui/hud/AircraftMarker.h"

#include "core/Features.h"
#include "aircraft/VyrAircraft.h"
#include "crew/CrewMember.h"
#include "player/PlayerManager.h"
#include "ui/UnitsConverter.h"
#include "ui/hud/HudText.h"
#include "ui/hud/UIManager.h"

#include "engine/math/Scalar.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/store/SettingsStore.h"
#include "engine/widgets/Painter.h"

#include <algorithm>
#include <cmath>

namespace vyr {

namespace {

using engine::Vector2;
using engine::Vector4;

const Vector4 kFoe{1.0f, 0.2f, 0.15f, 1.0f};
const Vector4 kFriend{0.3f, 0.55f, 1.0f, 1.0f};
const Vector4 kSquadron{0.3f, 1.0f, 0.35f, 1.0f};
const Vector4 kOwn{0.2f, 1.0f, 1.0f, 1.0f};
const Vector4 kDestroyed{0.0f, 0.0f, 0.0f, 1.0f};

// The object the player occupies (an aircraft, a parachute), or null.
const VyrObject* PlayerObject()
{
    return PlayerManager::Crew() ? PlayerManager::player.vyrObj : nullptr;
}

} // namespace

// Passing x before y measures the angle clockwise from straight up, and the minus makes it
// counter-clockwise. A point 100 pixels right of the centre gives atan2(100, 0), 90 degrees, so
// the roll is -90.
float AircraftMarker::ArrowRoll(const Vector2& point, const Vector2& screen)
{
    // Two-argument form: defined at the centre, and no separate case below it.
    return -std::atan2(point.x - screen.x * 0.5f, point.y - screen.y * 0.5f) * engine::Rad2Deg;
}

AircraftMarker::Placement AircraftMarker::Place(const engine::Vector3& screenPoint, const Vector2& screen, float margin)
{
    Placement out;
    // The constant comes first so that std::max yields 1 for a NaN size too, not just for zero or
    // negative ones.
    const float w = std::max(1.0f, screen.x), h = std::max(1.0f, screen.y);
    // The cap at half the shorter side keeps s no larger than w - s and h - s, as std::clamp
    // requires. On a 100 by 60 screen a margin of 34 becomes 30.
    const float s = std::clamp(std::isfinite(margin) ? margin : 0.0f, 0.0f, std::min(w, h) * 0.5f);
    const Vector2 center(w * 0.5f, h * 0.5f);
    const bool finite = std::isfinite(screenPoint.x) && std::isfinite(screenPoint.y) && std::isfinite(screenPoint.z);
    out.inFront = finite && screenPoint.z > 0.0f;
    if (out.inFront) {
        const Vector2 p(screenPoint.x, screenPoint.y);
        out.point = {std::clamp(p.x, s, w - s), std::clamp(p.y, s, h - s)};
        // Clamping returns a coordinate inside the range unchanged, so a difference means the
        // point lay beyond the border.
        out.clamped = out.point != p;
    } else {
        // Behind: the projection went through the eye, so the point is mirrored back to
        // the target's side, then pushed out to the border whatever its distance from
        // the centre — a target behind is never shown in the middle of the screen.
        Vector2 d = finite ? Vector2(w - screenPoint.x, h - screenPoint.y) - center : Vector2(0.0f);
        const float length = std::max(std::abs(d.x), std::abs(d.y));
        // Dividing by the larger component makes that one 1 or -1, so tx or ty is finite. On a
        // 1000 by 500 screen with s = 34, a point behind at (400, 200) mirrors to the offset (100,
        // 50) and d = (1, 0.5); tx is 466, ty is 432, and the smaller one puts the arrow at (932,
        // 466).
        d = length > 1e-3f && std::isfinite(length) ? d / length : Vector2(0.0f, -1.0f);
        const float tx = std::abs(d.x) > 1e-6f ? (center.x - s) / std::abs(d.x) : engine::kInfinity;
        const float ty = std::abs(d.y) > 1e-6f ? (center.y - s) / std::abs(d.y) : engine::kInfinity;
        out.point = center + d * std::min(tx, ty);
        out.clamped = true;
    }
    out.arrowRoll = ArrowRoll(out.point, {w, h});
    return out;
}

void AircraftMarker::Init(VyrAircraft& aircraft, bool onEditorScreen)
{
    target = &aircraft;
    editorScreen = onEditorScreen;
    counter = 0;
}

bool AircraftMarker::IsActive() const
{
    const VyrAircraft* t = target.Get();
    if (!t) return false;
    const VyrAircraft* own = PlayerManager::Aircraft();
    if (editorScreen || !own) return true;
    if (t == own) return false;
    const VyrObject* player = PlayerObject();
    // Without a player object nothing counts as friendly, so the setting for foes decides.
    const bool friendly = player && t->Object().Tag() == player->Object().Tag();
    const engine::SettingsStore* store = Features::Store();
    return !store || store->GetInt(friendly ? "AlliedMarkers" : "EnnemiesMarkers", 1) == 1;
}

std::string AircraftMarker::BuildLabel() const
{
    const VyrAircraft* t = target.Get();
    if (!t) return {};
    std::string out = t->card.completeName;
    out += '\n';
    hud::AppendRounded(out, double(t->difficulty) * 100.0);
    out += "  ";
    // A target behind the camera has a negative depth and reads as 0. The distance is the depth
    // along the view, not the straight line to the target.
    hud::AppendFixed(out, double(std::max(0.0f, placement.inFront ? depth_ : 0.0f)) *
                              double(UnitsConverter::distance.Multiplier()), 2);
    out += ' ';
    out += UnitsConverter::distance.Symbol();
    out += '\n';
    if (editorScreen) {
        hud::AppendPlace(out, t->squadronId, t->placeInSquad, "Sqdr ", " Leader", " Wing ");
    } else {
        const CrewMember* first = t->crew.empty() ? nullptr : t->crew.front();
        out += first ? first->Action() : "No crew";
    }
    return out;
}

void AircraftMarker::LateUpdate()
{
    // Cleared before the early return, so a lost target, player or camera leaves nothing for Draw
    // to show.
    markerShown = arrowShown = false;
    VyrAircraft* t = target.Get();
    const VyrObject* player = PlayerObject();
    engine::Camera* camera = UIManager::ViewCamera(GetScene());
    if (!t || !player || !camera) return;

    const VyrAircraft* own = PlayerManager::Aircraft();
    // The own aircraft is tested before the squadron, since it would match its own squadron and
    // turn green.
    if (t == static_cast<const VyrObject*>(player) || t == own)
        markerColor = kOwn;
    else if (own && own->squadronId == t->squadronId)
        markerColor = kSquadron;
    else
        markerColor = t->Object().Tag() == player->Object().Tag() ? kFriend : kFoe;
    if (t->destroyed) markerColor = kDestroyed;

    const Vector2 screen = UIManager::ScreenSize();
    const engine::Vector3 v = camera->WorldToViewportPoint(t->GetTransform().Position());
    depth_ = v.z;
    placement = Place({v.x * screen.x, v.y * screen.y, v.z}, screen, kSize * UIManager::Scale());
    // Both flags depend on clamped in opposite ways, so brackets and arrow never appear together.
    markerShown = placement.inFront && !placement.clamped;
    arrowShown = placement.clamped && !t->destroyed;
    // The counter runs from 0 to 4 and the text is built only at 0, which saves the string work on
    // the other four frames.
    if (counter == 0 && markerShown) infos = BuildLabel();
    counter = (counter + 1) % 5;
}

void AircraftMarker::Draw(const engine::WidgetDrawContext& context)
{
    if (!markerShown && !arrowShown) return;
    const engine::Painter paint(context);
    const Vector2 p = UIManager::OnDrawnScreen(placement.point, context);
    const float s = kSize * context.scale;
    const float line = std::max(1.5f, 2.5f * context.scale);
    if (markerShown) {
        const float half = s * 0.5f, tick = s * 0.22f;
        // Four corner brackets around the aircraft.
        for (const Vector2 corner : {Vector2(-1, -1), Vector2(1, -1), Vector2(1, 1), Vector2(-1, 1)}) {
            // Each corner is a pair of signs, so subtracting the tick runs both strokes back
            // towards the centre, whichever corner it is.
            const Vector2 c = p + corner * half;
            paint.Line(c, c - Vector2(corner.x * tick, 0.0f), markerColor, line);
            paint.Line(c, c - Vector2(0.0f, corner.y * tick), markerColor, line);
        }
        const float text = 22.0f * context.scale;
        const Vector2 extent = paint.TextSize(infos, text);
        const Vector2 anchor(p.x, p.y + half + extent.y + 4.0f * context.scale);
        paint.Text(anchor + Vector2(1.0f, -1.0f) * context.scale, infos, text, Vector4(0, 0, 0, 0.6f), engine::Painter::Align::Center);
        paint.Text(anchor, infos, text, markerColor, engine::Painter::Align::Center);
    }
    if (arrowShown) {
        const float r = placement.arrowRoll * engine::Deg2Rad;
        // Up turned counter-clockwise by r. A roll of -90 degrees gives forward (1, 0), pointing
        // right, and side (0, -1).
        const Vector2 forward(-std::sin(r), std::cos(r)), side(forward.y, -forward.x);
        const Vector2 tip = p + forward * (s * 0.5f), back = p - forward * (s * 0.3f);
        paint.FilledTriangle(tip, back + side * (s * 0.4f), back - side * (s * 0.4f), markerColor);
    }
}

} // namespace vyr

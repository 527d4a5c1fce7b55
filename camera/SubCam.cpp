/*
 * Turns one view's settings into a pose for the camera rig and moves custom views in and out of
 * the settings store. Position() and Direction() first refresh the targets of an Auto view, then
 * pick a point or direction by the view's mode, and fall back to the camera's present pose when
 * nothing can supply one. DefaultRotation() builds the base rotation from them, and Rotation()
 * adds the look input on top. PlayerCamera's static state supplies the subject, the camera nodes
 * and the view number. LoadSettings() passes stored numbers through the checked readers at the
 * top, and SaveSettings() writes the same keys back.
 */
#include "camera/SubCam.h"

#include "aircraft/VyrAircraft.h"
#include "camera/CamInputs.h"
#include "camera/CameraSubject.h"
#include "camera/PlayerCamera.h"
#include "core/Features.h"
#include "core/VyrObject.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/scene/Debug.h"
#include "engine/scene/Transform.h"
#include "engine/store/SettingsStore.h"
#include "game/Game.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace vyr {

using engine::Quaternion;
using engine::Vector3;

namespace {

using Type = engine::SettingsStore::Type;

// The full int range switches off the range test in ReadInt, while the type test still applies.
constexpr int kAnyLow = std::numeric_limits<int>::min();
constexpr int kAnyHigh = std::numeric_limits<int>::max();

// Only logs; the caller must return the fallback itself.
void Refuse(const std::string& key, const std::string& why, const std::string& fallback)
{
    engine::Debug::LogError("custom camera setting \"" + key + "\" " + why + ": default " + fallback + " used");
}

// Streams the number because std::to_string prints six fixed decimals, which would show 1e-7 as
// 0.000000.
std::string Text(float v)
{
    std::ostringstream s;
    s << v;
    return s.str();
}

// An integer setting in lo…hi; missing reads the default silently.
int ReadInt(const engine::SettingsStore* store, const std::string& key, int fallback, int lo, int hi)
{
    if (!store || !store->HasKey(key)) return fallback;
    if (store->TypeOf(key) != Type::Int) {
        Refuse(key, "is not an integer", std::to_string(fallback));
        return fallback;
    }
    const int v = store->GetInt(key, fallback);
    // Both ends are allowed. Callers cast the result straight to an enum, so this test keeps
    // invalid enumerators out: a stored camPosition of 5 lies outside 0 … 4 and gives the default
    // 2.
    if (v < lo || v > hi) {
        Refuse(key, "= " + std::to_string(v) + " is outside " + std::to_string(lo) + " … " + std::to_string(hi),
               std::to_string(fallback));
        return fallback;
    }
    return v;
}

// A float setting of magnitude at most limit; a stored integer is taken as its value.
float ReadFloat(const engine::SettingsStore* store, const std::string& key, float fallback, float limit)
{
    if (!store || !store->HasKey(key)) return fallback;
    const std::optional<float> stored = store->GetNumber(key);
    if (!stored) {
        Refuse(key, "is not a number", Text(fallback));
        return fallback;
    }
    const float v = *stored;
    // isfinite is needed for NaN, which compares false with the limit and would otherwise pass.
    if (!std::isfinite(v) || std::abs(v) > limit) {
        Refuse(key, "= " + Text(v) + " is not finite or beyond " + Text(limit), Text(fallback));
        return fallback;
    }
    return v;
}

Vector3 ReadVector(const engine::SettingsStore* store, const std::string& key, const Vector3& fallback, float limit)
{
    // The axis letter follows the view number, as in "camRelativePos3X". Each axis falls back
    // alone, so a bad Y keeps a good X and Z.
    return {ReadFloat(store, key + "X", fallback.x, limit), ReadFloat(store, key + "Y", fallback.y, limit),
            ReadFloat(store, key + "Z", fallback.z, limit)};
}

Vector3 CameraForward()
{
    if (const engine::Transform* cam = PlayerCamera::CamTr()) return cam->Forward();
    return engine::kForward;
}

// Where the rig must stand for the camera node, at `offset` inside it, to stay where
// it is: a view that lost its target keeps the picture still.
Vector3 RigPositionKeepingCamera(const Vector3& offset)
{
    const engine::Transform* rig = PlayerCamera::Tr();
    const engine::Transform* cam = PlayerCamera::CamTr();
    if (!rig || !cam) return PlayerCamera::camPos;
    // Solves camera = rig + rotation * offset for the rig. With an unrotated rig, offset (0, 0,
    // −10) and the camera at (0, 100, 0), the rig belongs at (0, 100, 10).
    return cam->Position() - rig->Rotation() * offset;
}

CameraSubject::Seat SeatKind()
{
    return PlayerCamera::subject ? PlayerCamera::subject->SeatKind() : CameraSubject::Seat::Empty;
}

} // namespace

// The targets start empty and the offset and tilt at zero. An Auto view gets its targets at the
// first Position() or Direction() that finds a player object.
SubCam::SubCam(CamPosition pos_, CamDirection dir_, bool relativeRotation_, PlayerIs player_, bool smooth_)
    : smooth(smooth_), pos(pos_), dir(dir_), player(player_), relativeRotation(relativeRotation_)
{
}

SubCam::SubCam(int i) { LoadSettings(i); }

VyrObject* SubCam::Player() const
{
    switch (player) {
    case PlayerIs::PosTarget: return posTarget.Get();
    case PlayerIs::DirTarget: return dirTarget.Get();
    case PlayerIs::Auto: return PlayerCamera::subject ? PlayerCamera::subject->PlayerObject() : nullptr;
    case PlayerIs::None: break;
    }
    return nullptr;
}

// Runs before the targets are read. It overwrites both, so a target set by hand on an Auto view
// lasts only while the player has no object.
void SubCam::ResolveAuto()
{
    if (player != PlayerIs::Auto) return;
    VyrObject* p = PlayerCamera::subject ? PlayerCamera::subject->PlayerObject() : nullptr;
    // Keep the last targets while the player has no object (between a death and the
    // next seat): the camera then stays on what it showed.
    if (p) SetTarget(p);
}

Vector3 SubCam::Position()
{
    ResolveAuto();
    const VyrObject* target = posTarget.Get();
    CameraSubject* s = PlayerCamera::subject;
    switch (pos) {
    case CamPosition::ObjectRelative: {
        // Out of the pilot's seat the player's own object is seen from the seat (a
        // gunner looks from the turret); other objects always from themselves.
        const bool own = s && (!target || target == s->PlayerObject());
        // Without a seat transform this falls through to the target, and without a target to the
        // pose that holds the camera still.
        if (own && SeatKind() != CameraSubject::Seat::Pilot)
            if (const engine::Transform* seat = s->SeatTransform()) return seat->TransformPoint(relativePos);
        if (target) return target->GetTransform().TransformPoint(relativePos);
        break;
    }
    case CamPosition::FlatRelative:
        // Added along the world axes, so the rig neither swings nor rolls when the target turns.
        if (target) return target->GetTransform().Position() + relativePos;
        break;
    // Kept in map space and converted on each call, so the point stays fixed to the map when the
    // world is shifted.
    case CamPosition::Free: return PlayerCamera::MapToWorld(worldPos);
    case CamPosition::FirstPerson: {
        std::optional<Vector3> eyes;
        // View numbers of 0 and below, which include the custom views, look through the eyes of
        // their target, which need not be the player's aircraft. Higher numbers, or a view without
        // a target, use the player's own eyes.
        if (s) eyes = (PlayerCamera::viewMode <= 0 && target) ? s->EyesPosition(*target) : s->PlayerEyesPosition();
        if (eyes && engine::IsFinite(*eyes)) return *eyes;
        if (target) return target->GetTransform().Position();
        break;
    }
    case CamPosition::Bombsight:
        if (s)
            if (const engine::Transform* eye = s->BombsightEye()) return eye->Position();
        if (target) return target->GetTransform().Position();
        break;
    }
    // Reached when no source above gave a point. The view's own offset is passed because the
    // camera node is set to it inside the rig.
    return RigPositionKeepingCamera(offset);
}

Vector3 SubCam::Direction()
{
    ResolveAuto();
    const VyrObject* dt = dirTarget.Get();
    CameraSubject* s = PlayerCamera::subject;
    switch (dir) {
    case CamDirection::ObjectRelative:
        if (dt) return dt->GetTransform().Forward();
        break;
    case CamDirection::LookAt:
        if (dt) {
            const Vector3 d = dt->GetTransform().Position() - Position();
            // Points closer than 0.1 mm (1e-8 squared) give no usable direction to normalise, so
            // the camera's present one is kept.
            if (engine::SqrMagnitude(d) > 1e-8f) return engine::Normalized(d);
        }
        break;
    case CamDirection::Free: break;
    case CamDirection::Bombsight:
        if (s)
            if (const engine::Transform* eye = s->BombsightEye()) return eye->Forward();
        // Without a bombsight eye the seat's default direction serves, as in Game mode.
        [[fallthrough]];
    case CamDirection::Game:
        if (s)
            if (std::optional<Vector3> d = s->SeatDefaultDirection(); d && engine::IsFinite(*d) &&
                                                                      engine::SqrMagnitude(*d) > 1e-8f)
                return engine::Normalized(*d);
        // This fallback follows the position target, not the direction target.
        if (const VyrObject* p = posTarget.Get()) return p->GetTransform().Forward();
        break;
    }
    return CameraForward();
}

Vector3 SubCam::Up() const
{
    if (relativeRotation) {
        // A Free position is a point on the map, so the object looked at supplies the up direction
        // instead.
        const VyrObject* t = pos == CamPosition::Free ? dirTarget.Get() : posTarget.Get();
        if (t) return t->GetTransform().Up();
    }
    return engine::kUp;
}

Quaternion SubCam::DefaultRotation()
{
    // Multiplying the tilt on the right rolls the view about its own forward axis and leaves the
    // look direction unchanged.
    return engine::LookRotation(Direction(), Up()) * engine::AngleAxis(tilt, engine::kForward);
}

bool SubCam::RelativeLookAround() const
{
    switch (dir) {
    case CamDirection::Game: return Game::Controls() != Game::ControlsMode::Tracking;
    case CamDirection::Free: return false;
    default: return true;
    }
}

Quaternion SubCam::Rotation(engine::Vector2& rot, const Quaternion& current)
{
    // Returns before the input is applied, so a paused game changes neither the rotation nor the
    // stored offsets.
    if (Game::gameUI == Game::GameUI::PauseMenu) return current;
    const engine::Vector2 input = CamInputs::CameraInput();
    const float a = input.x;
    const float b = input.y;
    const Quaternion q = DefaultRotation();
    // The bombsight ignores look input and leaves rot as it was.
    if (dir == CamDirection::Bombsight) return q;

    if (RelativeLookAround()) {
        // First person stops 6° short of the vertical, while other views may pitch over the top.
        // Yaw is wrapped to half a turn either way, so 178 + 5 becomes −177. At a pitch of 120 an
        // input of 5 turns the yaw by −5.
        const float limit = pos == CamPosition::FirstPerson ? 84.0f : 180.0f;
        // Past the vertical the view is upside down: the yaw input turns the other way.
        rot.x = engine::DeltaAngle(0.0f, rot.x + a * engine::Sign(90.0f - std::abs(rot.y)));
        rot.y = engine::Clamp(rot.y + b, -limit, limit);
        // Yaw turns about the base up axis and pitch about the already yawed right axis, so
        // looking aside and then up adds no roll against the base.
        return q * engine::AngleAxis(rot.x, engine::kUp) * engine::AngleAxis(rot.y, engine::kRight);
    }

    // Free look: keep the horizon of the base rotation level; near its vertical the
    // horizontal input rolls instead of yawing.
    const Vector3 u = engine::Up(q);
    // This branch builds on the current rotation, not on rot, which stays unchanged.
    const Vector3 fwd = engine::Forward(current);
    const Vector3 curUp = engine::Up(current);
    const float theta = engine::Angle(u, fwd);
    Vector3 upRef = curUp;
    // Within 15° of the base vertical, forward and u are nearly parallel and u would fix the roll
    // poorly, so the camera's own up is kept there.
    if (theta >= 15.0f && theta <= 165.0f) {
        upRef = u;
        // An upside-down camera stays inverted while free look is held or it faces away from the
        // base direction. Otherwise u is used and rights it.
        if (engine::Angle(u, curUp) > 90.0f && (PlayerCamera::lookAround || engine::Angle(fwd, engine::Forward(q)) >= 90.0f))
            upRef = -u;
    }
    // The input is a turn about the base up axis, split between the view's forward (cos) and up
    // (sin) axes. At theta 90° an input of 10 is all yaw; at 30° it is about 8.7 of roll and 5 of
    // yaw.
    const float rad = theta * engine::Deg2Rad;
    return engine::LookRotation(fwd, upRef) * engine::AngleAxis(a * std::cos(rad), engine::kForward) *
           engine::AngleAxis(a * std::sin(rad), engine::kUp) * engine::AngleAxis(b, engine::kRight);
}

void SubCam::Initialize()
{
    if (pos != CamPosition::Free || !freeResetting) return;
    // The target's pose is sampled once, so the view then stays put while the target moves on.
    // Without a target the old worldPos remains.
    if (const VyrObject* t = posTarget.Get())
        worldPos = PlayerCamera::WorldToMap(t->GetTransform().TransformPoint(relativePos));
}

// The order matters: `player` must be read before Player() is called, and the stored targets are
// loaded last so that they don't affect the default worldPos.
void SubCam::LoadSettings(int i)
{
    index = i;
    const engine::SettingsStore* store = Features::Store();
    // The bounds here and for the other enums must match the enumerators in SubCam.h; a new one is
    // refused until its bound is raised.
    pos = CamPosition(ReadInt(store, Key("camPosition", i), 2, 0, 4));
    dir = CamDirection(ReadInt(store, Key("camDirection", i), 2, 0, 4));
    // Only 1 means true; another integer, such as 2, reads as false without a report.
    relativeRotation = ReadInt(store, Key("camRelativeRotation", i), 1, kAnyLow, kAnyHigh) == 1;
    player = PlayerIs(ReadInt(store, Key("camPlayer", i), 0, 0, 3));
    // Odd views (1, 3, 5) default to resetting and smoothing, even ones to neither.
    freeResetting = ReadInt(store, Key("freeResetting", i), i % 2, kAnyLow, kAnyHigh) == 1;
    smooth = ReadInt(store, Key("camSmooth", i), i % 2, kAnyLow, kAnyHigh) == 1;
    offset.x = 0.0f;
    offset.y = ReadFloat(store, Key("camHeight", i), 0.0f, kMaxStoredDistance);
    offset.z = ReadFloat(store, Key("camDistance", i), 0.0f, kMaxStoredDistance);
    tilt = ReadFloat(store, Key("camTilt", i), 0.0f, 360.0f);
    relativePos = ReadVector(store, Key("camRelativePos", i), {1.2f, 0.0f, 0.0f}, kMaxStoredDistance);
    // The player's object as the targets stand before they are loaded (only Auto has one).
    posTarget = nullptr;
    dirTarget = nullptr;
    const VyrObject* p = Player();
    const Vector3 here = p ? PlayerCamera::WorldToMap(p->GetTransform().Position()) : Vector3(0.0f);
    // ReadFloat does not check its fallback, so a position that is not finite is replaced here
    // before it can become the default.
    worldPos = ReadVector(store, Key("camWorldPos", i), engine::IsFinite(here) ? here : Vector3(0.0f), kMaxStoredWorld);
    posTarget = LoadAircraft(Key("camPosTargetSquad", i), Key("camPosTargetWing", i));
    dirTarget = LoadAircraft(Key("camDirTargetSquad", i), Key("camDirTargetWing", i));
}

// Call it on custom views only: a built-in view keeps index 1 and would overwrite the settings of
// custom view 1. A key renamed here must be renamed in LoadSettings() too.
void SubCam::SaveSettings() const
{
    engine::SettingsStore* store = Features::Store();
    if (!store) {
        engine::Debug::LogError("custom camera " + std::to_string(index) + " not kept: no settings store");
        return;
    }
    const int i = index;
    store->SetInt(Key("camPosition", i), int(pos));
    store->SetInt(Key("camDirection", i), int(dir));
    store->SetInt(Key("camRelativeRotation", i), relativeRotation ? 1 : 0);
    store->SetInt(Key("camPlayer", i), int(player));
    store->SetInt(Key("freeResetting", i), freeResetting ? 1 : 0);
    store->SetInt(Key("camSmooth", i), smooth ? 1 : 0);
    // offset.x has no key; loading sets it to 0.
    store->SetFloat(Key("camHeight", i), offset.y);
    store->SetFloat(Key("camDistance", i), offset.z);
    store->SetFloat(Key("camTilt", i), tilt);
    Features::SetVector3Setting(Key("camRelativePos", i), relativePos);
    Features::SetVector3Setting(Key("camWorldPos", i), worldPos);
    auto saveTarget = [&](const engine::Ref<VyrObject>& target, const char* squad, const char* wing) {
        VyrObject* t = target.Get();
        const VyrAircraft* a = t ? t->AsAircraft() : nullptr;
        // Keys from an earlier save stay in the store, so the next load can bring back that former
        // aircraft.
        if (!a) return;
        store->SetInt(Key(squad, i), a->squadronId);
        store->SetInt(Key(wing, i), a->placeInSquad);
    };
    saveTarget(posTarget, "camPosTargetSquad", "camPosTargetWing");
    saveTarget(dirTarget, "camDirTargetSquad", "camDirTargetWing");
    store->Save();
}

void SubCam::SetTarget(VyrObject* position, VyrObject* direction)
{
    posTarget = position;
    dirTarget = direction;
}

VyrObject* SubCam::LoadAircraft(const std::string& squadTag, const std::string& wingTag)
{
    CameraSubject* s = PlayerCamera::subject;
    if (!s) return nullptr;
    const engine::SettingsStore* store = Features::Store();
    // Any integer is accepted, because the subject decides whether the pair names an aircraft; if
    // not, the first aircraft is taken.
    const int squad = ReadInt(store, squadTag, 0, kAnyLow, kAnyHigh);
    const int wing = ReadInt(store, wingTag, 0, kAnyLow, kAnyHigh);
    if (VyrObject* a = s->Aircraft(squad, wing)) return a;
    return s->FirstAircraft();
}

} // namespace vyr

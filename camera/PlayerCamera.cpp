/*
 * Drives a two-part rig: the outer object takes the active view's position and rotation, and the
 * child camera sits at the view's offset from it. The static operations pick a SubCam and change
 * the shared target rotation and inputs. LateUpdate turns that state into a pose: it catches up
 * with an origin shift, moves the player if the view shows another aircraft, then rotates, flies,
 * places and publishes. Awake must reset the shared state before Start binds the subject and
 * resets the view. The free view's position is kept in map space, so that a shift of the world
 * does not move it over the ground.
 */
#include "camera/PlayerCamera.h"

#include "camera/CamInputs.h"
#include "camera/CameraOriginSync.h"
#include "camera/CameraFov.h"
#include "camera/CameraSubject.h"
#include "camera/RangeByAltitude.h"
#include "core/FloatingOrigin.h"
#include "core/Mathv.h"
#include "core/TimeManager.h"
#include "core/VyrLayers.h"
#include "core/VyrObject.h"
#include "crew/BasicSeat.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/scene/Debug.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/Game.h"
#include "game/MapTool.h"

#include <algorithm>
#include <cmath>

namespace vyr {

using engine::Quaternion;
using engine::Vector3;

namespace {

using Pos = SubCam::CamPosition;
using Dir = SubCam::CamDirection;
using PlayerIs = SubCam::PlayerIs;

// True implies that subject is set, which is why Rotate can use subject after this test without a
// null check.
bool IsSeat(CameraSubject::Seat seat)
{
    return PlayerCamera::subject && PlayerCamera::subject->SeatKind() == seat;
}

} // namespace

// ---- state -------------------------------------------------------------------

void PlayerCamera::ResetState()
{
    external = SubCam(Pos::ObjectRelative, Dir::Game, true, PlayerIs::Auto, true);
    firstPerson = SubCam(Pos::FirstPerson, Dir::Game, true, PlayerIs::Auto, true);
    free = SubCam(Pos::Free, Dir::Free, false, PlayerIs::None, true);
    bombSight = SubCam(Pos::Bombsight, Dir::Bombsight, true, PlayerIs::Auto, false);
    // Freeing the custom views may destroy the one subCam points at, so subCam is set again right
    // after, before Publish reads it.
    for (auto& c : customs) c.reset();
    subCam = &external;
    freeFlight = FreeFlight();
    inputs = Inputs();
    dynamic = true;
    wasCockpit = false;
    viewMode = 0;
    lookAround = false;
    camTarget = engine::kIdentityRotation;
    directionInput = engine::kForward;
    rotations = engine::Vector2(0.0f);
    lastRotations = engine::Vector2(0.0f);
    smoothSpeed = 5.0f;
    camPos = Vector3(0.0f);
    lastRefPos = Game::refPos;
    Publish();
}

engine::Transform* PlayerCamera::Tr() { return current ? current->tr_ : nullptr; }
engine::Transform* PlayerCamera::CamTr() { return current ? current->camTr_ : nullptr; }
engine::Camera* PlayerCamera::Cam() { return current ? current->cam_ : nullptr; }

// Without a map object, refPos is the map's origin in the world: with refPos.x = -5000, local x 10
// is world x -4990. WorldToMap is the inverse.
Vector3 PlayerCamera::MapToWorld(const Vector3& local)
{
    if (const engine::Transform* map = Game::MapTr()) return map->TransformPoint(local);
    return local + Game::refPos;
}

Vector3 PlayerCamera::WorldToMap(const Vector3& world)
{
    if (const engine::Transform* map = Game::MapTr()) return map->InverseTransformPoint(world);
    return world - Game::refPos;
}

Vector3 PlayerCamera::MapDirectionToWorld(const Vector3& local)
{
    if (const engine::Transform* map = Game::MapTr()) return map->TransformVector(local);
    return local;
}

void PlayerCamera::FollowOriginShift()
{
    // Adding just the change since the last call makes a second call in the same frame add
    // nothing: when refPos.x goes from 0 to -1000, camPos.x drops by 1000 once.
    camPos += Game::refPos - lastRefPos;
    lastRefPos = Game::refPos;
}

void PlayerCamera::Publish()
{
    Game::cameraDirectionMode = int(subCam->dir);
    Game::cameraDirection = directionInput;
    Game::cameraDynamic = dynamic;
    Game::cameraFreeLook = lookAround;
}

// ---- operations ----------------------------------------------------------------

SubCam& PlayerCamera::CamByViewMode(int vm)
{
    switch (vm) {
    case 0: return external;
    case 1: return firstPerson;
    case 2: return free;
    case 3: return bombSight;
    default: break;
    }
    if (vm < 0 && vm >= kMinView) {
        // View -1 uses slot 0 and view -2 slot 1. A custom view is made on first use and kept
        // until ResetState.
        std::unique_ptr<SubCam>& slot = customs[size_t(-vm - 1)];
        if (!slot) slot = std::make_unique<SubCam>(-vm);
        return *slot;
    }
    engine::Debug::LogError("camera view " + std::to_string(vm) + " does not exist: the external view is used");
    return external;
}

void PlayerCamera::SetView(int vm)
{
    if (vm < kMinView || vm > kMaxView) {
        engine::Debug::LogError("camera view " + std::to_string(vm) + " does not exist: ignored");
        return;
    }
    // A bombardier is held to the bombsight, and requests for another view are dropped without a
    // report. OnSeatChange can leave view 3 because the seat has changed by then.
    if (vm != 3 && IsSeat(CameraSubject::Seat::Bombardier)) return;

    const int old = viewMode;
    viewMode = vm;
    subCam = &CamByViewMode(vm);
    subCam->Initialize();
    // Only the two game views are remembered: leaving the bombsight returns to the
    // one chosen last.
    if (vm == 0 || vm == 1) wasCockpit = vm == 1;
    // The free view starts where the camera is (the photo mode flies it from there).
    if (vm == 2 && old != 2)
        if (const engine::Transform* cam = CamTr()) free.worldPos = WorldToMap(cam->Position());

    if ((vm == 0 || vm == 1) && old != 0 && old != 1) TimeManager::SetPause(TimeManager::paused, Game::GameUI::Game);
    // Entering or leaving a custom view or the bombsight starts from the default rotation.
    // Switching among 0, 1 and 2 skips this, so the direction carries over.
    if (old < 0 || old == 3 || vm < 0 || vm == 3) ResetView(true);
    Publish();
}

void PlayerCamera::ResetView(bool instant)
{
    external.offset = subject ? subject->ExternalViewPoint() : Vector3(0.0f, 2.0f, -12.0f);
    if (!engine::IsFinite(external.offset)) external.offset = Vector3(0.0f, 2.0f, -12.0f);
    camTarget = subCam->DefaultRotation();
    // Without instant just the target changes, and Rotate turns a smooth view there over the next
    // frames.
    if (instant)
        if (engine::Transform* rig = Tr()) rig->SetRotation(camTarget);
    rotations = engine::Vector2(0.0f);
}

void PlayerCamera::ToggleDynamic()
{
    dynamic = !dynamic;
    external.relativeRotation = dynamic;
    Publish();
}

void PlayerCamera::ToggleLookAround(bool on)
{
    lookAround = on;
    if (on) {
        lastRotations = rotations;
    } else {
        // Rotate leaves directionInput alone during free look, apart from a pilot's pitch input,
        // so it still holds the direction to return to. The rotations saved at the press come back
        // with it: (10, 5) is (10, 5) again after looking round to (80, 20).
        camTarget = engine::LookRotation(directionInput, subCam->Up());
        rotations = lastRotations;
    }
    Publish();
}

void PlayerCamera::OnSeatChange()
{
    if (IsSeat(CameraSubject::Seat::Bombardier)) {
        if (viewMode != 3) SetView(3);
    } else if (viewMode == 3) {
        SetView(wasCockpit ? 1 : 0);
    } else {
        ResetView(true);
    }
}

// ---- the rig -------------------------------------------------------------------

engine::SceneObject* PlayerCamera::CreateRig(engine::Scene& scene)
{
    engine::SceneObject* rig = scene.CreateObject("PlayerCamera");
    engine::SceneObject* camera = scene.CreateObject("Camera", &rig->GetTransform());
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    camera->AddComponent<CameraFov>();
    camera->AddComponent<RangeByAltitude>();
    camera->AddComponent<FloatingOrigin>();
    camera->AddComponent<CameraOriginSync>();
    // Added last, so that the child Camera already exists when Awake looks for it.
    rig->AddComponent<PlayerCamera>();
    return rig;
}

void PlayerCamera::SetMapTool(MapTool* tool) { mapTool_ = tool; }

void PlayerCamera::Awake()
{
    current = this;
    ResetState();
    CamInputs::Load();
    tr_ = &GetTransform();
    cam_ = Object().GetComponentInChildren<engine::Camera>(true);
    camTr_ = cam_ ? &cam_->GetTransform() : nullptr;
    // A Camera on the rig itself is refused too, because Place writes the camera's local pose and
    // would overwrite the rig's. With camTr_ null, LateUpdate does nothing.
    if (!cam_ || camTr_ == tr_) {
        engine::Debug::LogError("PlayerCamera: the rig needs a child object with a Camera", Object().Name());
        cam_ = nullptr;
        camTr_ = nullptr;
    }
    lastRefPos = Game::refPos;
    if (camTr_) camPos = camTr_->Position();
    SetView(0);
}

void PlayerCamera::Start()
{
    if (!mapTool_) {
        const std::vector<MapTool*> tools = GetScene().FindObjectsOfType<MapTool>();
        if (!tools.empty()) mapTool_ = tools.front();
    }
    BindSubject();
    ResetView(true);
}

void PlayerCamera::BindSubject()
{
    if (boundSubject_ == subject) return;
    UnbindSubject();
    boundSubject_ = subject;
    if (!subject) return;
    seatEvent_ = subject->SeatChangeEvent();
    if (seatEvent_) seatHandle_ = seatEvent_->Subscribe([] { PlayerCamera::OnSeatChange(); });
}

void PlayerCamera::UnbindSubject()
{
    // A subject that is gone took its event with it (its owner cleared `subject`).
    if (seatEvent_ && boundSubject_ && boundSubject_ == subject) seatEvent_->Unsubscribe(seatHandle_);
    seatEvent_ = nullptr;
    boundSubject_ = nullptr;
}

void PlayerCamera::OnDestroy()
{
    UnbindSubject();
    if (current == this) current = nullptr;
}

void PlayerCamera::LateUpdate()
{
    if (!camTr_ || current != this) return;
    const float dt = GetScene().GetTime().unscaledDeltaTime;
    BindSubject(); // a subject set after Start is followed from now on

    // Normally done right after the shift (CameraOriginSync); the terrain test below
    // compares with camPos, so it must be in today's frame.
    FollowOriginShift();

    if (!engine::IsFinite(inputs.freeMove) || !std::isfinite(inputs.freeVertical) || !std::isfinite(inputs.freeFast)) {
        if (!inputReported_) engine::Debug::LogError("free camera input is not finite: read as zero", Object().Name());
        inputReported_ = true;
        inputs.freeMove = engine::Vector2(0.0f);
        inputs.freeVertical = 0.0f;
        inputs.freeFast = 0.0f;
    }

    // 1. A view that shows another aircraft takes the player there.
    if (subject)
        if (VyrObject* p = subCam->Player(); p && p != subject->PlayerObject()) subject->SetPlayer(*p);

    // The order matters: FlyFree moves along the camera axes that Rotate has just turned, Place
    // reads the position FlyFree has just stored, and Publish copies the new direction.
    Rotate(dt);
    FlyFree(dt);
    Place();
    Publish();
    // The seats read the view: a gunner aims where the camera is steered.
    BasicSeat::cameraView.zoomed = CameraFov::zoomed;
    BasicSeat::cameraView.forward = camTr_->Forward();
    BasicSeat::cameraView.aimingDirection = directionInput;
    // The look input is used up here, so a frame without new input does not turn the camera again.
    // The free flight inputs stay and act until they are written again.
    inputs.look = engine::Vector2(0.0f);
    inputs.pitchStarted = false;
}

void PlayerCamera::Rotate(float dt)
{
    const Quaternion target = subCam->Rotation(rotations, camTarget);
    // A target that is not finite is dropped and the last good one stays in use. Normalizing keeps
    // rounding errors from building up over the frames.
    if (engine::IsFinite(target)) camTarget = engine::Normalized(target);
    if (!subCam->smooth) {
        tr_->SetRotation(camTarget);
    } else {
        const float rate = subCam->pos == Pos::FirstPerson ? 2.0f * smoothSpeed : smoothSpeed;
        tr_->SetRotation(Mathv::Damp(tr_->Rotation(), camTarget, rate, dt));
    }

    if (!lookAround) {
        // Steering follows the target rather than the smoothed rig, so the aim does not lag behind
        // the input.
        directionInput = camTarget * engine::kForward;
    } else if (inputs.pitchStarted && IsSeat(CameraSubject::Seat::Pilot)) {
        // Pulling or pushing while looking around: steer where the nose points.
        if (const VyrObject* p = subject->PlayerObject()) directionInput = p->GetTransform().Forward();
    }
}

void PlayerCamera::FlyFree(float dt)
{
    if (viewMode != 2 || subCam->pos != Pos::Free) return;
    const Vector3 motion = freeFlight.Motion(inputs.freeMove, inputs.freeVertical, inputs.freeFast, camTr_->Forward(),
                                             camTr_->Right(), dt);
    if (engine::SqrMagnitude(motion) == 0.0f) return;
    Vector3 next = MapToWorld(subCam->worldPos) + motion;
    // Flying into the ground stops at it, so that climbing again answers at once.
    next.y = std::max(next.y, std::max(TerrainHeight(next), 0.0f) + kTerrainMargin);
    subCam->worldPos = WorldToMap(next);
}

void PlayerCamera::Place()
{
    const Vector3 p = subCam->Position();
    if (engine::IsFinite(p)) tr_->SetPosition(p);
    if (viewMode == 1) firstPerson.offset = kFirstPersonOffset;
    camTr_->SetLocalPosition(subCam->offset);
    camTr_->SetLocalRotation(engine::kIdentityRotation);
    KeepClearOfTerrain();
    // Stored after the terrain correction: the next frame's KeepClearOfTerrain tests this height.
    camPos = camTr_->Position();
}

float PlayerCamera::TerrainHeight(const Vector3& point) const
{
    const MapTool* tool = mapTool_.Get();
    return tool ? tool->HeightAtPoint(point) : 0.0f;
}

void PlayerCamera::KeepClearOfTerrain()
{
    const Vector3 offset = subCam->offset;
    const Vector3 rig = tr_->Position();
    Vector3 cam = camTr_->Position();
    // The ray is cast just when the ground is within the offset's reach. With the offset (0, 2,
    // -12) that means last frame's camera was less than 2 + 12 = 14 m above the ground under the
    // new position.
    if (camPos.y - TerrainHeight(cam) < offset.y + std::abs(offset.z)) {
        const Vector3 toCam = cam - rig;
        const float length = engine::Magnitude(toCam);
        if (length > 1e-4f) {
            const Vector3 d = toCam / length;
            // The margin grows as the camera rises above the rig: 5 m on a level line, about 25 m
            // at d.y = 0.5, 80 m straight up, and about 0.3 m at d.y = -0.5.
            const float m = 5.0f * std::pow(1.0f + d.y, 4.0f);
            const engine::LayerMask mask = engine::Layers::Bit(VyrLayers::kTerrain) |
                                           engine::Layers::Bit(VyrLayers::kDefault) |
                                           engine::Layers::Bit(VyrLayers::kWater);
            // The followed aircraft's own hull lies on the view line behind the seat:
            // only the world counts. And however near the hit, never pull past the rig.
            const VyrObject* followed = subCam->Player();
            // The ray runs m past the camera, so that an obstacle just behind it also pulls it in.
            engine::Physics::RaycastAll(GetScene(), rig, d, length + m, mask, false, viewLineHits_);
            // The first hit outside the followed object decides, so this depends on the hits
            // running from near to far.
            for (const engine::RaycastHit& hit : viewLineHits_) {
                if (followed && hit.collider && hit.collider->Object().GetTransform().IsChildOf(followed->GetTransform()))
                    continue;
                // On a level line a hit at 10 m puts the camera 5 m from the rig, and one at 3 m
                // puts it at the rig. As no hit lies beyond length + m, the camera is not pushed
                // outwards.
                cam = rig + d * std::max(hit.distance - m, 0.0f);
                camTr_->SetPosition(cam);
                break;
            }
        }
    }
    // Whatever the view, never below the ground or the sea.
    const float floor = std::max(TerrainHeight(cam), 0.0f) + kTerrainMargin;
    if (cam.y < floor) {
        cam.y = floor;
        camTr_->SetPosition(cam);
    }
}

} // namespace vyr

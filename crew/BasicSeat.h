#pragma once
// BasicSeat: the base of every crew station — the per-frame and per-step hooks a
// crew member calls on its current seat, the view points, the hand and foot
// anchors of the crew animation and the occupant's head direction.
//
// Who drives a seat: its crew member (CrewMember::Update / FixedUpdate) calls
// PlayerUpdate / PlayerFixed while the player occupies it, else AiUpdate / AiFixed.
// A seat never runs its hooks by itself.
//
// Camera seam: the player camera writes `cameraView` after each frame (whether it
// is zoomed, its forward and its aiming direction input); the seats read it for the
// player's head direction and eye point. Until a camera exists it keeps its
// defaults (not zoomed, looking along world forward).
//
// Frames: positions and directions are world space, metres; `externalViewPoint` is
// seat-relative.

#include "core/VyrComponent.h"
#include "crew/SeatInterface.h"

#include "engine/math/Types.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

#include <string>

namespace engine {
class SceneObject;
}

namespace vyr {

class CrewMember;
class FootRest;
class HandGrip;

class BasicSeat : public VyrComponent {
public:
    /// What the player camera reports, written by the camera after each frame.
    struct CameraView {
        bool zoomed = false;                        ///< the player zooms
        engine::Vector3 forward{0.0f, 0.0f, 1.0f};  ///< the main camera's forward, world unit vector
        engine::Vector3 aimingDirection{0.0f, 0.0f, 1.0f}; ///< the camera's direction input (gunners), world
    };
    static CameraView cameraView;

    /// m: the fallback eye point above the seat when the eye transform is torn off.
    static constexpr float fallbackEyeHeight = 0.75f;

    // Template settings.
    engine::Vector3 externalViewPoint{0.0f, 2.0f, -12.0f}; ///< seat-relative point of the external camera reset. unit: m
    float audioCockpitRatio = 0.0f;
    engine::SceneObject* defaultPOV = nullptr; ///< eye point of the seat
    engine::SceneObject* zoomedPOV = nullptr;  ///< eye point while zoomed; defaultPOV when unset
    HandGrip* rightHandGrip = nullptr;         ///< where the right hand is now
    HandGrip* leftHandGrip = nullptr;
    FootRest* rightFootRest = nullptr;
    FootRest* leftFootRest = nullptr;
    /// Where the occupant sits — his hips, below and behind the eye (the seat node itself
    /// is at the crew member's head) — facing its forward; the seat's own transform when
    /// unset.
    engine::SceneObject* seatPoint = nullptr;

    // Run-time state.
    engine::Vector3 headLookDirection{1.0f, 0.0f, 0.0f}; ///< world direction the occupant looks
    bool handsBusy = false;                    ///< working a magazine or bolt
    HandGrip* defaultRightHand = nullptr;      ///< where the hands rest: the grips at first initialization
    HandGrip* defaultLeftHand = nullptr;

    /// Cockpit-sound share for the listener, 0…1; 0 here.
    virtual float CockpitAudio() const { return 0.0f; }
    /// How urgently an artificial occupant wants this seat; the highest wins. 0 here.
    virtual int Priority() const { return 0; }
    /// World eye point: zoomedPOV (player zooming) or defaultPOV while it is still on
    /// the seat's root object, else the seat + 0.75 m along the object's up.
    virtual engine::Vector3 HeadPosition(bool player) const;
    /// Where the occupant sits and which way he faces: seatPoint while it is aboard, else
    /// the seat's own transform.
    const engine::Transform& SeatTransform() const;
    /// World: where the occupant's hips rest.
    engine::Vector3 SeatPosition() const;
    /// Status label; "Inactive" here.
    virtual std::string Action() const { return "Inactive"; }
    virtual SeatInterface SeatUI() const { return SeatInterface::Empty; }
    /// Back to the seat's resting state when the player enters or leaves it; nothing here.
    virtual void ResetSeat() {}
    /// The player's per-frame handler: the head follows the camera (its aiming input
    /// for a gunner seat, else its forward).
    virtual void PlayerUpdate(CrewMember& crew);
    /// The player's per-step handler; nothing here.
    virtual void PlayerFixed(CrewMember& crew);
    /// The artificial occupant's per-frame handler: looks along defaultPOV's forward.
    virtual void AiUpdate(CrewMember& crew);
    /// The artificial occupant's per-step handler; nothing here.
    virtual void AiFixed(CrewMember& crew);

    /// Base set-up; the default hands are the grips as authored.
    void InitializeFirstTime(VyrObject* vyrObj) override;
    /// Sets both current grips (either may be null: the hand goes to its rest).
    void NewGrips(HandGrip* right, HandGrip* left);
    /// The current right (left) grip while it exists: a grip set through NewGrips or the
    /// template is watched, so one destroyed with its debris answers null.
    HandGrip* CurrentGrip(bool right) const;

    /// Template fields: externalViewPoint, audioCockpitRatio, defaultPOV, zoomedPOV, the grips,
    /// foot rests and seatPoint (paths from the template root).
    static void DeclareFields(engine::FieldList& f);

protected:
    /// The eye transform for `player` (zoomedPOV when zooming, else defaultPOV), or null.
    engine::SceneObject* EyeObject(bool player) const;
    /// The eye point of `eye` if it is still on this seat's root object, else the fallback.
    engine::Vector3 EyePoint(const engine::SceneObject* eye) const;
    /// Both transforms hang under the same root object (nothing between them was torn off).
    static bool SameRoot(const engine::Transform& a, const engine::Transform& b);

    // The eye points as set up, watched: a cockpit torn off ends with its debris.
    engine::Ref<engine::SceneObject> defaultEye_;
    engine::Ref<engine::SceneObject> zoomedEye_;
    engine::Ref<engine::SceneObject> seatPoint_;
    engine::Ref<HandGrip> rightGrip_, leftGrip_; // the current grips, watched
};

inline BasicSeat::CameraView BasicSeat::cameraView;

} // namespace vyr

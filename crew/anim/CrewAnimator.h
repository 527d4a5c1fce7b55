#pragma once
// CrewAnimator: the visible body of a crew member — it sits in the crew member's
// current seat, leans when the seat's head point comes close to its seat point, holds
// the seat's grips, rests its feet, turns its head where the occupant looks, sways with
// the aircraft's accelerations and slumps when the crew member is dead.
//
// Each frame (Update, before the body's animator poses it):
//   1. Model: for the player's own crew member seen from inside (VR, or the camera in
//      its first-person position) the head-less mesh is drawn, and nothing at all when
//      the stored "FirstPersonModel" is 0; everyone else shows the full mesh.
//   2. Unless paused, the body is placed: its root (just below the eyes) moves towards
//      the seat's head point — the headset in VR — through a critically damped spring of
//      0.2 s at no more than 1 m/s, pushed by sudden changes of load (the sway below), and
//      turns so that its up runs from the seat point to the head and it faces the seat's
//      forward.
// The animator's inverse-kinematics pass then sets the targets: "Leaning" from the
// head-to-seat distance (upright at 0.88 m, bent over at 0.68 m), the hands on the
// seat's grips (the VR rig's hands for the VR player; the resting grip for a grip that
// is gone or left with a part torn off), the feet on the seat's foot rests or the
// standing feet, and the look-at: the seat's look direction with only 35 % of its pitch
// and never backwards — or, dead, forward and down.
//
// Sway: v = the aircraft's acceleration over the vertical gravity (its vertical part
// halved, world axes) + (aircraft up − world up) × 4; the compensation follows v at 2
// units per second, never longer than v, and the head is moved by (v − compensation) /
// 50 m: a sudden pull pushes it down, and it recovers as the compensation catches up.
// Only crew on the player's own aircraft sway, and never the VR player.
//
// Frames: the body is a child of its crew member's node; its local position is in that
// node's frame; every target handed to the animator is world space.

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <memory>

namespace engine {
class FieldList;
class HumanoidAnimator;
class Mesh;
class SettingsStore;
class MeshRenderer;
}

namespace vyr {

class BasicSeat;
struct CrewBody;
class CrewHand;
class CrewMember;
class FootRest;
class HandGrip;

class CrewAnimator : public engine::Component {
public:
    static constexpr float standingButtHead = 0.88f; ///< m: upright
    static constexpr float leaningButtHead = 0.68f;  ///< m: bent over
    static constexpr float headMoveSpeed = 1.0f;     ///< m/s
    static constexpr float smoothTime = 0.2f;        ///< s
    static constexpr float headDrop = 0.05f;         ///< m: the body's root below the head point
    static constexpr float pitchShare = 0.35f;       ///< of the look's pitch the head follows
    static constexpr float swayRecovery = 2.0f;      ///< compensation units per second
    static constexpr float swayScale = 1.0f / 50.0f; ///< m per unit of uncompensated sway

    // Set by the body builder.
    std::shared_ptr<engine::Mesh> headLessModel; ///< the body without head and helmet
    std::shared_ptr<engine::Mesh> defaultModel;  ///< the full body: the renderer's mesh at creation
    engine::MeshRenderer* meshRend = nullptr;   ///< the body's (skinned) renderer; found below the body when unset
    engine::HumanoidAnimator* animator = nullptr;
    HandGrip* restingGrip = nullptr;             ///< where idle hands go

    // Found at creation.
    CrewMember* crew = nullptr;                  ///< whose body this is
    CrewHand* rightHand = nullptr;
    CrewHand* leftHand = nullptr;
    FootRest* standingRightFoot = nullptr;
    FootRest* standingLeftFoot = nullptr;

    // Run-time state.
    bool noHead = false;    ///< the head-less mesh is on
    bool disabled = false;  ///< the body is hidden
    bool firstPersonModel = true; ///< stored "FirstPersonModel" = 1
    engine::Vector3 accelerationCompensation{0.0f};
    engine::Vector3 vel{0.0f}; ///< the spring's velocity, m/s

    /// The model rule: hidden and head-less for this crew member now.
    struct Model {
        bool hidden = false;
        bool noHead = false;
    };
    static Model ChooseModel(bool playerCrew, bool inside, bool firstPersonModel);
    /// "Leaning" for a head this far from its seat point (m).
    static float Leaning(float headToSeat);
    /// The body's rotation: up from the seat point to the head, facing the seat's forward.
    static engine::Quaternion BodyRotation(const engine::Vector3& head, const engine::Vector3& seat,
                                           const engine::Vector3& upHint);
    /// The sway vector v of an aircraft: its acceleration (its own axes, m/s²) over the
    /// vertical gravity, the vertical part halved, in world axes, + (up − world up) × 4.
    static engine::Vector3 SwayTarget(const engine::Vector3& localAcceleration, float gravityY,
                                      const engine::Quaternion& aircraftRotation);
    /// The compensation one frame on: towards v by 2 × dt, then no longer than v.
    static engine::Vector3 Compensate(const engine::Vector3& compensation, const engine::Vector3& v, float dt);
    /// The head's look, × 100 m, from a seat's look direction and forward, in the frame of
    /// the body (`bodyRotation`); dead, forward − up × 2 of that frame.
    static engine::Vector3 HeadLook(const engine::Vector3& lookDirection, const engine::Vector3& seatForward,
                                    const engine::Quaternion& bodyRotation, bool dead);

    /// Animates a body made by BuildCrewBody for `crew`: a CrewHand on each hand marker (with
    /// its finger animator), a resting grip where the seated pose holds the hands, and the
    /// CrewAnimator on the body's root. Null when the body has no root or animator.
    static CrewAnimator* Animate(CrewMember& crew, const CrewBody& body);
    /// Every body AddCrewBody makes from now on is animated (the game's set-up calls it).
    static void Install();

    /// Reads "FirstPersonModel" (1 unless stored 0; a value other than 0 or 1 is reported
    /// and read as 1).
    void ReadSettings(const engine::SettingsStore& store);

    /// The references of the body: crew member (the node's), animator, renderer, hands and
    /// standing feet (markers among the children), the setting; hooks the IK pass. The
    /// default mesh is the renderer's when the model is first chosen.
    void Awake() override;
    void Update() override;

    /// The targets of the inverse-kinematics pass (called by the animator).
    void OnIkPass();

    /// The seat the body sits in: the crew member's current one, or null.
    BasicSeat* CurrentSeat() const;

    static void DeclareFields(engine::FieldList&) {}

private:
    void ApplyModel();
    void PlaceBody(float dt);
    HandGrip* UsableGrip(HandGrip* grip) const;

    int leaningId_ = -1;
};

} // namespace vyr

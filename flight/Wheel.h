#pragma once
// Wheel: a wheel of the undercarriage, a module (it can be shot and torn off)
// that carries the aircraft on the ground through the engine's wheel contact
// (`wheel`: suspension, tyre friction, spin). Each fixed step it reads the
// contact's spin and ground contact, steers (steering wheels, see Steering),
// brakes (braked wheels) and breaks off under excessive load; each frame it
// follows the gear (main wheels) and turns its node with its spin.
//
// Main wheels are the ones off the centre line (rootPos.x ≠ 0) of an aircraft
// with gear: below a gear state of 0.8 they are retracted (contact radius 0, no
// brake). Tail and nose wheels never retract this way. High above the terrain
// (noContactHeight) every contact is set to radius 0 too: it casts no ray there.
//
// Brakes: fully on when parked (ground speed below parkingSpeed with the engines
// off or destroyed, or the throttle below parkingThrottle); otherwise the
// aircraft's `brake`, or the differential braking, whichever is more: the toe
// brakes' own input (the wheel on the side pressed), or with splitBraking (brakes
// worked through the rudder bar, as the Spitfire's) the rudder's (the wheel on the
// side the nose turns to). The brake acts through the tyre's grip alone: its
// moment on the body comes from the ground's force at the contact.
//
// Rolling resistance: every grounded wheel resists its rolling by rollingResistance
// × the load on it, a torque that the contact turns into a force against the roll.
//
// Breaking off: when the suspension load (N) exceeds the spring rate × 1 m (the
// force that would compress the spring by a metre), the wheel is ripped: torn off
// as debris spinning at its rpm, its contact destroyed, its own collider (off
// until then: the contact carries the wheel) switched on, solid, so the piece
// rolls and the aircraft comes down on its other colliders.
//
// Layout: the contact sits on an object of its own, not below the wheel's node nor
// its parent (the wheel node spins with the rpm and its parent turns with the
// steering; a contact below either would turn with them). Without `wheel` set, the
// first contact on the wheel's object or below it is taken.
//
// Frames: rootPos in the aircraft root's frame (m); steer angles in degrees.

#include "core/VyrModule.h"

#include "engine/math/Types.h"
#include "engine/scene/Ref.h"

#include <string>

namespace engine {
class Collider;
class WheelCollider;
}

namespace vyr {

class WheelHost;

class Wheel : public VyrModule {
public:
    /// Below this ground speed the parked aircraft holds its brakes. unit: m/s
    static constexpr float parkingSpeed = 2.0f;
    /// Throttle below which a slow aircraft counts as parked.
    static constexpr float parkingThrottle = 0.05f;
    /// Gear state below which main wheels are retracted.
    static constexpr float gearDownState = 0.8f;
    /// The load that breaks a wheel is the spring rate times this compression. unit: m
    static constexpr float breakCompression = 1.0f;
    /// Spin decay of a retracted wheel. unit: rpm/s
    static constexpr float retractedSpinDecay = 10.0f;
    /// Height of the aircraft above the terrain from which no wheel can touch it: the contact
    /// casts no ray (its radius is 0) above it. unit: m
    static constexpr float noContactHeight = 100.0f;

    // Template settings.
    bool brake = false;                ///< the wheel has a brake
    bool splitBraking = false;         ///< differential braking with the rudder (brakes worked through the rudder bar)
    float rollingResistance = 0.04f;   ///< rolling force over the load: 0.02 hard runway … 0.05-0.1 grass
    float brakeTorque = 600.0f;        ///< at full brake. unit: N·m
    bool steering = false;             ///< the wheel steers
    float maxSteerAngle = 30.0f;       ///< unit: degrees
    float maxSteerSpeed = 16.666668f;  ///< ground speed from which it no longer steers (60 km/h). unit: m/s
    std::string brakeEffect;           ///< effect id shown while braking on the ground
    engine::WheelCollider* wheel = nullptr; ///< the wheel contact (null: found on the object or below)

    // Run-time state.
    float brakeInput = 0.0f;           ///< 0…1
    float steeringInput = 0.0f;        ///< commanded steer angle. unit: degrees
    float radius = 0.0f;               ///< the contact's radius at start. unit: m
    engine::Quaternion defaultLocalRot{1.0f, 0.0f, 0.0f, 0.0f}; ///< the parent node's rest rotation
    engine::Vector3 defaultLocalPos{0.0f}; ///< the wheel node's rest position (parent frame). unit: m
    engine::Vector3 rootPos{0.0f};     ///< position in the aircraft root's frame. unit: m
    engine::Collider* meshCollider = nullptr; ///< the wheel's own collider, switched off until ripped
    bool isGrounded = false;
    float rpm = 0.0f;                  ///< spin, positive rolling forward
    bool wheelDisabled = false;        ///< retracted with the gear

    bool Detachable() const override { return true; }
    MergeRole MeshMergeRole() const override { return MergeRole::Mobile; }

    /// Module references, then the aircraft's WheelHost (none off an aircraft).
    void SetReferences(VyrObject* vyrObj) override;
    /// Module set-up, the contact and collider, the brake effect, the rest poses.
    void InitializeFirstTime(VyrObject* vyrObj) override;
    /// Torn off (once): see the banner. The component stays on the piece, inert.
    void Rip() override;

    /// Suspension load above which the wheel breaks. unit: N
    float BreakingLoad() const;

    void FixedUpdate() override;
    void Update() override;

    /// Template fields: VyrModule's, brake, splitBraking, rollingResistance, brakeTorque, steering,
    /// maxSteerAngle, maxSteerSpeed, brakeEffect, wheel.
    static void DeclareFields(engine::FieldList& f);

private:
    /// The brake command now (0…1; 0 without a brake).
    float BrakeCommand(float groundSpeed) const;
    void FollowGear();
    /// The contact's radius: 0 while retracted or aloft, else the wheel's.
    void ApplyRadius();

    const WheelHost* host_ = nullptr;       // the aircraft; null on a piece torn off
    engine::Ref<engine::SceneObject> effect_; // the brake effect instance
    bool effectPlaying_ = false;
    bool aloft_ = false; // above noContactHeight
};

} // namespace vyr

#pragma once
// The wheel contact: a suspension ray, a spring and damper, and tyre friction
// along and across the wheel. It has no shape of its own; each physics step it
// casts a ray from `center` down the object's -y axis over suspensionDistance +
// radius against the colliders its layer collides with (not its own body's, not
// triggers), and while it touches the ground it pushes its body at the contact:
//   suspension force = spring × compression + damper × compression speed (>= 0),
//     pushing along the ground's normal,
//     compression = suspensionDistance + radius − hit distance (m);
//   forward and sideways friction from the slips through the two friction curves,
//     never more than brings the slip to rest within the step.
// The wheel spins with its own inertia (½ mass radius²) under motor and brake
// torque and the ground's friction. A radius of 0 or less never touches.
//
// Frame: the wheel's object frame, forward = z turned by steerAngle about y.
// Settings and inputs are plain fields; the state is read through methods. A
// wheel with no body (AttachedRigidbody() null) does nothing.

#include "engine/math/Types.h"
#include "engine/physics/Collider.h"
#include "engine/physics/WheelFrictionCurve.h"

namespace engine {

/// The largest tyre radius and strut travel a wheel contact takes (m): the suspension
/// ray is at most their sum long, however the settings were made (a longer ray
/// makes Bullet walk a height field cell by cell).
inline constexpr float kMaxWheelRadius = 5.0f;
inline constexpr float kMaxSuspensionDistance = 5.0f;

struct SuspensionSpring {
    float spring = 35000.0f;   ///< N/m
    float damper = 4500.0f;    ///< N·s/m
    /// 0..1 along the travel; kept for content, the rest position follows the load.
    float targetPosition = 0.5f;
};

template <>
struct FieldCodec<SuspensionSpring> {
    static const char* TypeName() { return "spring {spring, damper, targetPosition}"; }
    static bool Read(const nlohmann::json& j, SuspensionSpring& s, const FieldContext& ctx, std::string& error);
    static nlohmann::json Write(const SuspensionSpring& s, const FieldContext& ctx);
};

/// The ground under a wheel, from the last physics step.
struct WheelHit {
    Vector3 point{0.0f};         ///< world space, m
    Vector3 normal{0.0f};        ///< world space, unit
    Vector3 forwardDir{0.0f};    ///< world space, unit: rolling direction on the ground
    Vector3 sidewaysDir{0.0f};   ///< world space, unit: to the wheel's right on the ground
    float force = 0.0f;          ///< N, the suspension force (the wheel's load)
    /// (rim speed − ground speed) / max(|ground speed|, 1 m/s) along forwardDir:
    /// positive when spinning, -1 when locked and sliding forward.
    float forwardSlip = 0.0f;
    /// Ground speed across / max(|ground speed along|, 1 m/s): positive sliding right.
    float sidewaysSlip = 0.0f;
    float distance = 0.0f;       ///< m from the wheel's centre to the point, along the ray
    Collider* collider = nullptr;
};

class WheelCollider : public Collider {
public:
    // Settings.
    float mass = 20.0f;                 ///< kg, of the wheel (its spin inertia)
    float radius = 0.5f;                ///< m
    float wheelDampingRate = 0.25f;     ///< N·m·s: spin damping torque per rad/s
    float suspensionDistance = 0.3f;    ///< m of travel below `center`
    /// m above the contact point, along the suspension, where the forces act.
    float forceAppPointDistance = 0.0f;
    SuspensionSpring suspensionSpring;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction = WheelFrictionCurve::Sideways();

    // Inputs, read every step.
    float motorTorque = 0.0f;           ///< N·m, positive drives forward
    float brakeTorque = 0.0f;           ///< N·m, >= 0
    float steerAngle = 0.0f;            ///< degrees about the object's y, positive turns right

    // State.
    bool IsGrounded() const { return grounded_; }
    /// The ground under the wheel; false (hit untouched) when airborne.
    bool GetGroundHit(WheelHit& hit) const;
    /// Revolutions per minute, positive rolling forward.
    float Rpm() const;
    /// rad/s.
    float AngularVelocity() const { return omega_; }
    /// Where the wheel's visual centre and rotation are (suspension and spin applied).
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;

    /// Template fields: mass, radius, wheelDampingRate, suspensionDistance,
    /// forceAppPointDistance, center, suspensionSpring, forwardFriction,
    /// sidewaysFriction, motorTorque, brakeTorque, steerAngle.
    static void DeclareFields(FieldList& f);

    Shape BuildShape(const Vector3& scale) override;
    bool HasShape() const override { return false; }

    /// Internal, called by the physics world each step: the suspension ray and
    /// force (returns the load, N), then the tyre forces with this wheel's share of
    /// its body's mass (kg) for the no-overshoot limit.
    float CastSuspension(float dt);
    void ApplyFriction(float dt, float bodyMassShare);

private:
    void SpinFree(float dt);

    bool grounded_ = false;
    WheelHit hit_;
    float omega_ = 0.0f;        ///< rad/s
    float spinAngle_ = 0.0f;    ///< degrees, for drawing
    float load_ = 0.0f;         ///< N
    float suspensionLength_ = 0.0f; ///< m from center to the wheel's centre
    Rigidbody* groundBody_ = nullptr;
    bool badInputReported_ = false;
};

} // namespace engine

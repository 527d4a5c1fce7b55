#include "engine/physics/WheelCollider.h"

#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/ColliderState.h"
#include "engine/physics/internal/RigidbodyImpl.h"
#include "engine/physics/internal/WorldImpl.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Debug.h"
#include "engine/scene/DebugDraw.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Below this ground speed (m/s) slips are measured against it instead, so that
// they stay finite and gentle when the aircraft stands still.
constexpr float kSlipSpeedFloor = 1.0f;

// Debug drawing of the suspension ray: grey reaching nothing, yellow to the ground,
// the ground's push in orange.
constexpr Vector4 kRayMissColor{0.6f, 0.6f, 0.6f, 1.0f};
constexpr Vector4 kRayHitColor{1.0f, 0.9f, 0.2f, 1.0f};
constexpr Vector4 kRayForceColor{1.0f, 0.5f, 0.1f, 1.0f};

bool Fix(float& v, float fallback)
{
    if (std::isfinite(v)) return false;
    v = fallback;
    return true;
}

// A length the suspension ray may not exceed, whatever code or content set.
bool Bound(float& v, float max)
{
    if (v <= max) return false;
    v = max;
    return true;
}

float SignOrZero(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

// The mass a push along `dir` at `point` meets: the body's mass less what its turning
// gives way (1 / (1/m + (r × d) · I⁻¹ (r × d))). Far below a light-rolling body's centre
// it is a fraction of the whole mass.
float EffectiveMass(const btRigidBody& body, const Vector3& point, const Vector3& dir)
{
    const btVector3 rxd = (physics::ToBt(point) - body.getCenterOfMassPosition()).cross(physics::ToBt(dir));
    const float inverse = float(body.getInvMass() + rxd.dot(body.getInvInertiaTensorWorld() * rxd));
    return inverse > 0.0f ? 1.0f / inverse : 0.0f;
}

} // namespace

bool FieldCodec<SuspensionSpring>::Read(const nlohmann::json& j, SuspensionSpring& s, const FieldContext&,
                                        std::string& error)
{
    if (!j.is_object()) return error = "expected an object {spring, damper, targetPosition}", false;
    SuspensionSpring out = s;
    for (auto it = j.begin(); it != j.end(); ++it) {
        // N/m (never 0: the strut would give way to any load), N·s/m, a fraction of the travel.
        const bool ok = it.key() == "spring"           ? ReadPart(*it, it.key(), out.spring, FieldRange::Positive(1e8), error)
                        : it.key() == "damper"         ? ReadPart(*it, it.key(), out.damper, FieldRange::NonNegative(1e7), error)
                        : it.key() == "targetPosition" ? ReadPart(*it, it.key(), out.targetPosition, FieldRange::Fraction(), error)
                                                       : (error = "unknown key \"" + it.key() + "\"", false);
        if (!ok) return false;
    }
    s = out;
    return true;
}

nlohmann::json FieldCodec<SuspensionSpring>::Write(const SuspensionSpring& s, const FieldContext&)
{
    return {{"spring", s.spring}, {"damper", s.damper}, {"targetPosition", s.targetPosition}};
}

void WheelCollider::DeclareFields(FieldList& f)
{
    f.Add("center", &WheelCollider::center_, FieldRange::Signed(100));
    f.Add("mass", &WheelCollider::mass, FieldRange::Positive(1e4));
    f.Add("radius", &WheelCollider::radius, FieldRange::Positive(kMaxWheelRadius));
    f.Add("wheelDampingRate", &WheelCollider::wheelDampingRate, FieldRange::NonNegative(1e4));
    f.Add("suspensionDistance", &WheelCollider::suspensionDistance, FieldRange::NonNegative(kMaxSuspensionDistance));
    f.Add("forceAppPointDistance", &WheelCollider::forceAppPointDistance, FieldRange::Signed(10));
    f.Add("suspensionSpring", &WheelCollider::suspensionSpring);
    f.Add("forwardFriction", &WheelCollider::forwardFriction);
    f.Add("sidewaysFriction", &WheelCollider::sidewaysFriction);
    f.Add("motorTorque", &WheelCollider::motorTorque, FieldRange::Signed(1e6));
    f.Add("brakeTorque", &WheelCollider::brakeTorque, FieldRange::NonNegative(1e6));
    f.Add("steerAngle", &WheelCollider::steerAngle, FieldRange::Signed(90));
}

Collider::Shape WheelCollider::BuildShape(const Vector3&) { return {}; }

bool WheelCollider::GetGroundHit(WheelHit& hit) const
{
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

float WheelCollider::Rpm() const { return omega_ * 60.0f / (2.0f * kPi); }

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const
{
    const Transform& t = GetTransform();
    position = t.TransformPoint(center_) - t.Up() * suspensionLength_;
    rotation = t.Rotation() * AngleAxis(steerAngle, kUp) * AngleAxis(spinAngle_, kRight);
}

float WheelCollider::CastSuspension(float dt)
{
    // Settings and inputs come from content and game code each step: a bad value is
    // reported once and replaced, so the body never sees it.
    bool bad = false;
    bad |= Fix(mass, 20.0f);
    bad |= Fix(radius, 0.5f);
    bad |= Fix(wheelDampingRate, 0.25f);
    bad |= Fix(suspensionDistance, 0.3f);
    bad |= Fix(forceAppPointDistance, 0.0f);
    bad |= Fix(suspensionSpring.spring, 35000.0f);
    bad |= Fix(suspensionSpring.damper, 4500.0f);
    bad |= Fix(motorTorque, 0.0f);
    bad |= Fix(brakeTorque, 0.0f);
    bad |= Fix(steerAngle, 0.0f);
    if (!physics::Finite(center_)) {
        center_ = Vector3(0.0f);
        bad = true;
    }
    bad |= Bound(radius, kMaxWheelRadius);
    bad |= Bound(suspensionDistance, kMaxSuspensionDistance);
    if (bad && !badInputReported_) {
        badInputReported_ = true;
        Debug::LogError("WheelCollider refused a non-finite or out-of-range setting or input; it was replaced", Name());
    }

    grounded_ = false;
    load_ = 0.0f;
    groundBody_ = nullptr;
    hit_ = WheelHit{};
    const float travel = std::max(suspensionDistance, 0.0f);
    suspensionLength_ = travel;

    const State& s = Internal();
    Rigidbody* rb = s.body;
    if (!rb || !s.world || rb->IsKinematic() || !(radius > 0.0f)) {
        SpinFree(dt);
        return 0.0f;
    }
    const Transform& t = GetTransform();
    const Vector3 up = t.Up();
    const Vector3 origin = t.TransformPoint(center_);
    const float length = travel + radius;
    RaycastHit h;
    DebugDraw& draw = DebugDraw::Shared();
    if (!s.world->Internal().CastWheelRay(physics::ToBt(origin), physics::ToBt(origin - up * length),
                                          Physics::CollisionMask(Object().Layer()), rb, h)) {
        if (draw.On()) draw.AddLine(origin, origin - up * length, kRayMissColor);
        SpinFree(dt);
        return 0.0f;
    }

    grounded_ = true;
    groundBody_ = h.rigidbody;
    const float compression = length - h.distance;
    Vector3 relative = rb->GetPointVelocity(origin);
    if (groundBody_) relative -= groundBody_->GetPointVelocity(h.point);
    // The hit distance along the ray changes as the wheel's origin moves across the
    // ground's normal, not along the strut: rolling forward with the strut tilted (a
    // tail-dragger standing nose up) must not read as compressing.
    const float compressionSpeed = -Dot(relative, h.normal) / std::max(Dot(up, h.normal), 0.1f);
    const float force =
        std::max(suspensionSpring.spring * compression + suspensionSpring.damper * compressionSpeed, 0.0f);
    load_ = force;
    suspensionLength_ = std::max(h.distance - radius, 0.0f);

    if (draw.On()) {
        // The ray to the ground, and the ground's push at 1 m per 10 kN.
        draw.AddLine(origin, h.point, kRayHitColor);
        draw.AddLine(h.point, h.point + h.normal * (force * 1e-4f), kRayForceColor);
    }

    hit_.point = h.point;
    hit_.normal = h.normal;
    hit_.force = force;
    hit_.distance = h.distance;
    hit_.collider = h.collider;

    // The ground pushes back along its normal: along a tilted strut (a tail-dragger
    // standing nose up) the spring would also push the body sideways over the ground,
    // a steady force the rest-seeking tyre friction could only answer with a creep.
    const Vector3 at = h.point + up * forceAppPointDistance;
    const Vector3 push = h.normal * force;
    rb->AddForceAtPosition(push, at);
    if (groundBody_ && !groundBody_->IsKinematic()) groundBody_->AddForceAtPosition(-push, h.point);
    return force;
}

void WheelCollider::SpinFree(float dt)
{
    const float inertia = std::max(0.5f * std::fabs(mass) * radius * radius, 1e-4f);
    omega_ += motorTorque / inertia * dt;
    const float brake = std::max(brakeTorque, 0.0f) / inertia * dt;
    omega_ = std::fabs(omega_) <= brake ? 0.0f : omega_ - SignOrZero(omega_) * brake;
    omega_ -= omega_ * std::min(1.0f, std::max(wheelDampingRate, 0.0f) / inertia * dt);
    spinAngle_ = std::fmod(spinAngle_ + omega_ * dt * Rad2Deg, 360.0f);
}

void WheelCollider::ApplyFriction(float dt, float bodyMassShare)
{
    Rigidbody* rb = Internal().body;
    if (!grounded_ || !rb || !(dt > 0.0f)) return;
    const Transform& t = GetTransform();
    const Vector3 up = t.Up();
    const Vector3 n = hit_.normal;

    // The rolling direction on the ground, turned by the steering.
    const Vector3 heading = AngleAxis(steerAngle, up) * t.Forward();
    Vector3 forward = heading - n * Dot(heading, n);
    if (SqrMagnitude(forward) < 1e-12f) forward = Cross(t.Right(), n);
    forward = Normalized(forward);
    const Vector3 sideways = Cross(n, forward);

    Vector3 v = rb->GetPointVelocity(hit_.point);
    if (groundBody_) v -= groundBody_->GetPointVelocity(hit_.point);
    const float vf = Dot(v, forward);
    const float vs = Dot(v, sideways);
    const float load = load_;
    const float r = radius;
    const float inertia = std::max(0.5f * std::fabs(mass) * r * r, 1e-4f);
    const float reference = std::max(std::fabs(vf), kSlipSpeedFloor);
    // The most that brings the contact to rest along a direction within this step,
    // for this wheel's share of the body: friction never reverses the motion. The share
    // is of the mass the contact point meets along that direction (its load's part of it):
    // the whole mass would overshoot wherever turning gives way, and the wheels would
    // chatter sideways under a body that rolls easily.
    const float massFraction = rb->Mass() > 0.0f ? bodyMassShare / rb->Mass() : 0.0f;
    const btRigidBody* body = rb->Internal().body.get();
    auto share = [&](const Vector3& dir) {
        return body ? std::min(bodyMassShare, massFraction * EffectiveMass(*body, hit_.point, dir)) : bodyMassShare;
    };
    auto stopping = [&](float speed, float mass) { return mass > 0.0f ? mass * std::fabs(speed) / dt : 0.0f; };

    // Along the wheel: rolling while the torques need less than the peak grip,
    // locked when the brake asks for more, spinning when the motor does.
    const float peak = forwardFriction.extremumValue * forwardFriction.stiffness * load;
    const float drive = motorTorque / r;
    const float resist = std::max(brakeTorque, 0.0f) / r + std::max(wheelDampingRate, 0.0f) * std::fabs(vf) / (r * r);
    const float forwardMass = share(forward);
    const float want = drive - SignOrZero(vf) * std::min(resist, stopping(vf, forwardMass));
    float fx, slip;
    if (std::fabs(want) <= peak) {
        fx = want;
        omega_ = vf / r;
        slip = peak > 0.0f ? forwardFriction.extremumSlip * want / peak : 0.0f;
    } else if (brakeTorque > 0.0f && want * vf < 0.0f) {
        omega_ = 0.0f;
        slip = -vf / reference;
        fx = -SignOrZero(vf) * std::min(forwardFriction.Evaluate(slip) * load, stopping(vf, forwardMass));
    } else {
        // Wheel spin: the motor beats the grip and the rim runs ahead of the ground.
        const float dir = SignOrZero(want);
        if ((omega_ * r - vf) * dir < 0.0f) omega_ = vf / r;
        slip = (omega_ * r - vf) / reference;
        fx = SignOrZero(slip) * forwardFriction.Evaluate(slip) * load;
        omega_ += (motorTorque - fx * r) / inertia * dt;
        if ((omega_ * r - vf) * dir < 0.0f) omega_ = vf / r; // gripped again
    }

    // Across the wheel.
    const float sideSlip = vs / reference;
    float fs = -SignOrZero(vs) * std::min(sidewaysFriction.Evaluate(sideSlip) * load, stopping(vs, share(sideways)));

    // Both directions share one grip.
    const float cap = std::max(peak, sidewaysFriction.extremumValue * sidewaysFriction.stiffness * load);
    const float total = std::sqrt(fx * fx + fs * fs);
    if (total > cap && total > 0.0f) {
        fx *= cap / total;
        fs *= cap / total;
    }

    const Vector3 force = forward * fx + sideways * fs;
    const Vector3 at = hit_.point + up * forceAppPointDistance;
    rb->AddForceAtPosition(force, at);
    if (groundBody_ && !groundBody_->IsKinematic()) groundBody_->AddForceAtPosition(-force, hit_.point);

    hit_.forwardDir = forward;
    hit_.sidewaysDir = sideways;
    hit_.forwardSlip = slip;
    hit_.sidewaysSlip = sideSlip;
    spinAngle_ = std::fmod(spinAngle_ + omega_ * dt * Rad2Deg, 360.0f);
}

} // namespace engine

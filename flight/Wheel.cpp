#include "flight/Wheel.h"

#include "core/AircraftSystem.h"
#include "core/ContentLimits.h"
#include "core/EffectLibrary.h"
#include "core/ObjectData.h"
#include "core/VyrComplex.h"
#include "flight/Steering.h"
#include "flight/WheelHost.h"

#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Debug.h"
#include "engine/scene/Profiler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace vyr {

namespace {

// The brake effect is drawn only up close.
constexpr int kBrakeEffectMaxLod = 2;

float Sign(float x) { return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f); }

} // namespace

void Wheel::SetReferences(VyrObject* vyrObj)
{
    VyrModule::SetReferences(vyrObj);
    host_ = dynamic_cast<const WheelHost*>(complex);
}

void Wheel::InitializeFirstTime(VyrObject* vyrObj)
{
    VyrModule::InitializeFirstTime(vyrObj);
    engine::Transform& t = GetTransform();
    if (!wheel) wheel = Object().GetComponentInChildren<engine::WheelCollider>();
    if (!wheel) engine::Debug::LogError(Name() + ": Wheel has no wheel contact (WheelCollider); it carries nothing", Name());
    meshCollider = nullptr;
    for (const auto& c : Object().Components())
        if (auto* col = dynamic_cast<engine::Collider*>(c.get()); col && col->HasShape() && !col->Destroyed()) {
            meshCollider = col;
            break;
        }
    radius = wheel ? wheel->radius : 0.0f;
    if (brake && !brakeEffect.empty())
        if (engine::SceneObject* e = EffectLibrary::Spawn(GetScene(), brakeEffect, engine::Vector3(0.0f),
                                                          engine::kIdentityRotation, &t)) {
            e->SetActive(false);
            effect_ = e;
        }
    if (const engine::Transform* parent = t.Parent()) defaultLocalRot = parent->LocalRotation();
    defaultLocalPos = t.LocalPosition();
    if (vyrObject) rootPos = vyrObject->GetTransform().InverseTransformPoint(t.Position());
    // Until it is torn off, the contact carries the wheel, not its shape; the shape stays
    // switched off rather than a trigger, which would follow the wheel every step for nothing.
    if (meshCollider) {
        meshCollider->SetTrigger(false);
        meshCollider->SetEnabled(ripped);
    }
}

float Wheel::BreakingLoad() const { return wheel ? wheel->suspensionSpring.spring * breakCompression : 0.0f; }

void Wheel::FixedUpdate()
{
    VYR_PROFILE_SCOPE("wheels");
    const engine::Time& time = GetScene().GetTime();
    if (!wheel || !(time.timeScale > 0.0f)) return;
    const float dt = time.fixedDeltaTime;
    // High above the terrain the contact cannot reach anything: it casts no ray up there.
    const bool aloft = data && data->relativeAltitude.Get() > noContactHeight;
    if (aloft != aloft_) {
        aloft_ = aloft;
        ApplyRadius();
    }
    rpm = wheelDisabled ? engine::MoveTowards(rpm, 0.0f, retractedSpinDecay * dt) : wheel->Rpm();
    isGrounded = wheel->IsGrounded();
    const float gsp = host_ ? (data ? data->gsp.Get() : host_->GroundSpeed()) : 0.0f;
    if (steering && host_)
        steeringInput = Steering::Steer(*wheel, Steering::SteeredNode(*this), defaultLocalRot, host_->ControlInput().y,
                                        gsp, maxSteerAngle, maxSteerSpeed, rootPos.z, dt);
    // A grounded wheel with no torque at all would settle and stop reporting its spin.
    wheel->motorTorque = isGrounded ? 1.0f : 0.0f;
    if (!isGrounded) return;
    engine::WheelHit hit;
    const bool hitRead = wheel->GetGroundHit(hit);
    if (hitRead && hit.force > BreakingLoad()) {
        Rip();
        return;
    }
    brakeInput = BrakeCommand(gsp);
    // The tyre's rolling resistance resists the roll as a brake would, at the load it carries.
    const float rolling = hitRead ? rollingResistance * std::max(hit.force, 0.0f) * wheel->radius : 0.0f;
    wheel->brakeTorque = brakeTorque * brakeInput + (std::isfinite(rolling) ? rolling : 0.0f);
}

float Wheel::BrakeCommand(float groundSpeed) const
{
    if (!brake || !host_ || !(wheel->radius > 0.0f)) return 0.0f; // no brake, or retracted
    const bool parked = groundSpeed < parkingSpeed &&
                        (host_->EnginesOff() || host_->ThrottleInput() < parkingThrottle);
    if (parked) return 1.0f;
    // The wheel on the side pressed, or on the side the nose turns to when the rudder bar
    // works the brakes; one on the centre line has no side.
    const float side = rootPos.x == 0.0f ? 0.0f : Sign(rootPos.x);
    const float split = splitBraking ? -side * host_->ControlInput().y : side * host_->DifferentialBrakeInput();
    const float command = std::max(host_->BrakeInput(), split);
    return command > 0.0f ? std::min(command, 1.0f) : 0.0f; // a NaN command brakes nothing
}

void Wheel::FollowGear()
{
    if (!wheel || !host_ || !host_->Gear() || rootPos.x == 0.0f) return;
    const bool retracted = host_->Gear()->State() < gearDownState;
    if (retracted == wheelDisabled) return;
    wheelDisabled = retracted;
    ApplyRadius();
}

void Wheel::ApplyRadius()
{
    if (wheel) wheel->radius = wheelDisabled || aloft_ ? 0.0f : radius;
}

void Wheel::Update()
{
    FollowGear();
    const float dt = GetScene().GetTime().deltaTime;
    engine::Transform& t = GetTransform();
    // A torn-off wheel spins as a body of its own.
    if (!ripped && rpm > 1.0f && host_) {
        const float dir = engine::Dot(t.Right(), complex->GetTransform().Right()) < 0.0f ? -1.0f : 1.0f;
        t.SetLocalRotation(t.LocalRotation() * engine::AngleAxis(rpm * 6.0f * dt * dir, engine::kRight));
    }
    if (engine::SceneObject* e = effect_.Get(); e && brake && host_) {
        // The level of detail arrives with the detail manager; until then every aircraft is close.
        const int lod = 0;
        const bool play = !ripped && brakeInput > 0.1f && isGrounded && lod < kBrakeEffectMaxLod;
        if (play != effectPlaying_) {
            e->SetActive(play);
            effectPlaying_ = play;
        }
    }
}

void Wheel::Rip()
{
    if (ripped) return;
    VyrModule::Rip();
    const float spin = rpm * engine::kPi / 30.0f;
    // On the piece the contact would go on carrying it like a wheel.
    if (wheel) GetScene().DestroyImmediate(wheel);
    wheel = nullptr;
    isGrounded = false;
    brakeInput = 0.0f;
    if (engine::SceneObject* e = effect_.Get()) e->SetActive(false);
    effectPlaying_ = false;
    if (meshCollider) {
        meshCollider->SetTrigger(false);
        meshCollider->SetEnabled(true);
    }
    // The component itself stays, inert, on the piece: the piece's lists hold it, and the
    // piece is removed as a whole when its time is up.
    if (!complex || &complex->Object() == &Object()) return;
    Detach();
    if (rb) rb->SetAngularVelocity(GetTransform().Right() * spin);
}

void Wheel::DeclareFields(engine::FieldList& f)
{
    VyrModule::DeclareFields(f);
    f.Add("brake", &Wheel::brake);
    f.Add("splitBraking", &Wheel::splitBraking);
    f.Add("rollingResistance", &Wheel::rollingResistance, engine::FieldRange::Between(0, 1));
    f.Add("brakeTorque", &Wheel::brakeTorque, engine::FieldRange::NonNegative(1e6));
    f.Add("steering", &Wheel::steering);
    f.Add("maxSteerAngle", &Wheel::maxSteerAngle, engine::FieldRange::Between(0, 90));
    f.Add("maxSteerSpeed", &Wheel::maxSteerSpeed, engine::FieldRange::NonNegative(kMaxAirspeed));
    f.Add("brakeEffect", &Wheel::brakeEffect);
    f.Add("wheel", &Wheel::wheel);
}

} // namespace vyr

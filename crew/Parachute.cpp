#include "crew/Parachute.h"

#include "core/Aerodynamics.h"
#include "core/ObjectData.h"
#include "crew/CrewMember.h"
#include "crew/CrewSeat.h"

#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Debug.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Profiler.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <cmath>
#include <numbers>

namespace vyr {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The drag coefficient is set so that a canopy of `radius` falls at about the
// terminal velocity: 1600 ≈ 2 m g for the jumper and his gear, 59.01208 = ρ₀ × 7².
constexpr float kDragNumerator = 1600.0f;
constexpr float kTerminalDynamicFactor = 59.01208f;

} // namespace

void Parachute::TriggerParachute(VyrComplex& aircraft, CrewMember& crew)
{
    if (!seat) {
        engine::Debug::LogError("Parachute has no seat: the jumper stays aboard", Name());
        GetScene().Destroy(&Object(), 0.0f);
        return;
    }
    const engine::Vector3 up = aircraft.tr ? aircraft.tr->Up() : engine::kUp;
    startVelocity = (aircraft.rb ? aircraft.rb->Velocity() : engine::Vector3(0.0f)) + up * jumpSpeed;
    startTag = aircraft.Object().Tag();
    seat->ResetSeat();

    engine::Transform* seatParent = seat->GetTransform().Parent();
    crew.GetTransform().SetParent(seatParent ? seatParent : &GetTransform(), true);
    crew.seats.assign(1, seat);
    crew.currentSeat = 0;
    jumper = &crew;

    heldColliders_.clear();
    for (engine::Collider* c : Object().GetComponentsInChildren<engine::Collider>())
        if (c->Enabled()) {
            c->SetEnabled(false);
            heldColliders_.push_back(c);
        }
    clearCount_ = clearTime;

    Initialize();
    if (crew.IsPlayer() && playerJumped) playerJumped(crew);
    aircraft.OnPartDetach(this);
}

void Parachute::Initialize()
{
    if (!(radius > 0.0f) || !std::isfinite(radius)) {
        engine::Debug::LogError("Parachute radius must be a positive number; 3 m used", Name());
        radius = 3.0f;
    }
    VyrComplex::Initialize();
    if (!initialized) return;

    engine::Random& random = engine::Random::Shared();
    rotationSpeed = random.Range(-2.0f, 2.0f);
    dragCoeff = random.Range(0.9f, 1.1f) * kDragNumerator / (radius * radius * kTerminalDynamicFactor * kPi);
    const float v = random.Range(0.8f, 1.2f);
    if (rb) {
        rb->SetCenterOfMass(engine::Vector3(0.0f));
        rb->SetAngularDrag(1.0f);
        rb->SetInertiaTensor(engine::Vector3(100.0f, v * 400.0f, 100.0f));
        rb->SetVelocity(startVelocity);
    }
    if (data) data->ResetVelocityHistory();
    trueRadius = 0.0f;
    landed = false;
    grounded = swimming = false;
    Object().SetTag(startTag);
}

void Parachute::FixedUpdate()
{
    VYR_PROFILE_SCOPE("crew: parachutes");
    const float dt = GetScene().GetTime().fixedDeltaTime;
    if (clearCount_ > 0.0f) {
        clearCount_ -= dt;
        if (clearCount_ <= 0.0f) {
            for (engine::Collider* c : heldColliders_) c->SetEnabled(true);
            heldColliders_.clear();
        }
    }
    if (landed || !rb || !data || !tr) return;

    trueRadius = engine::MoveTowards(trueRadius, radius, openingSpeed * dt);

    const engine::Vector3 point = tr->TransformPoint(dragPoint);
    const engine::Vector3 drag = Aerodynamics::ComputeDrag(rb->GetPointVelocity(point), data->tas.Get(),
                                                           data->density.Get(), kPi * trueRadius * trueRadius,
                                                           dragCoeff, 1.0f);
    rb->AddForceAtPosition(drag, point);

    if (data->relativeAltitude.Get() < -feetGroundOffset) {
        Land();
        return;
    }
    rb->MoveRotation(rb->Rotation() * engine::AngleAxis(rotationSpeed * dt, engine::kUp));
}

void Parachute::Land()
{
    landed = true;
    const float groundHeight = data ? data->altitude.Get() - data->relativeAltitude.Get() : 0.0f;
    const float heading = engine::EulerAngles(tr->Rotation()).y;
    engine::Vector3 position = tr->Position();
    position.y = groundHeight - feetGroundOffset;
    const engine::Quaternion rotation = engine::Euler(0.0f, heading, 0.0f);
    if (rb) {
        // Posed while still dynamic (a teleport), then held where it stands.
        rb->SetVelocity(engine::Vector3(0.0f));
        rb->SetAngularVelocity(engine::Vector3(0.0f));
        rb->MovePosition(position);
        rb->MoveRotation(rotation);
        rb->SetKinematic(true);
        rb->SetCollisionDetection(engine::CollisionDetection::Continuous);
    } else {
        tr->SetPositionAndRotation(position, rotation);
    }
    // Height 0 is the sea.
    grounded = groundHeight != 0.0f;
    swimming = !grounded;
}

void Parachute::DeclareFields(engine::FieldList& f)
{
    VyrComplex::DeclareFields(f);
    f.Add("dragPoint", &Parachute::dragPoint, engine::FieldRange::Signed(100));
    f.Add("feetGroundOffset", &Parachute::feetGroundOffset, engine::FieldRange::Signed(10));
    f.Add("radius", &Parachute::radius, engine::FieldRange::Positive(100));
    f.Add("seat", &Parachute::seat);
}

} // namespace vyr

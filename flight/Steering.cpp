#include "flight/Steering.h"

#include "core/ContentLimits.h"
#include "core/ObjectData.h"
#include "core/VyrComplex.h"
#include "flight/WheelHost.h"

#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Profiler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace vyr {

float Steering::Steer(engine::WheelCollider& contact, engine::Transform* node, const engine::Quaternion& restRotation,
                      float yaw, float groundSpeed, float maxSteerAngle, float maxSteerSpeed, float rootZ, float dt)
{
    const float k = maxSteerSpeed > 0.0f ? engine::Clamp01((maxSteerSpeed - groundSpeed) / maxSteerSpeed) : 0.0f;
    // A contact behind the root turns the other way to turn the nose the same way.
    const float side = rootZ < 0.0f ? -1.0f : 1.0f;
    const float input = -k * yaw * maxSteerAngle * side;
    contact.steerAngle = engine::MoveTowards(contact.steerAngle, input, steerRate * dt);
    if (node) node->SetLocalRotation(restRotation * engine::AngleAxis(contact.steerAngle, engine::kUp));
    return input;
}

engine::Transform* Steering::SteeredNode(const VyrComponent& unit)
{
    engine::Transform* parent = unit.GetTransform().Parent();
    // Turning the aircraft's own root would turn the whole aircraft.
    if (!parent || (unit.vyrObject && parent == &unit.vyrObject->GetTransform())) return nullptr;
    return parent;
}

void Steering::SetReferences(VyrObject* vyrObj)
{
    VyrModule::SetReferences(vyrObj);
    host_ = dynamic_cast<const WheelHost*>(complex);
}

void Steering::InitializeFirstTime(VyrObject* vyrObj)
{
    VyrModule::InitializeFirstTime(vyrObj);
    if (const engine::Transform* parent = GetTransform().Parent()) defaultLocalRot = parent->LocalRotation();
    if (host_) rootPos = complex->GetTransform().InverseTransformPoint(GetTransform().Position());
}

void Steering::FixedUpdate()
{
    VYR_PROFILE_SCOPE("wheels");
    const engine::Time& time = GetScene().GetTime();
    if (!wheel || !(time.timeScale > 0.0f) || !steering || !host_) return;
    const float gsp = data ? data->gsp.Get() : host_->GroundSpeed();
    steeringInput = Steer(*wheel, SteeredNode(*this), defaultLocalRot, host_->ControlInput().y, gsp, maxSteerAngle,
                          maxSteerSpeed, rootPos.z, time.fixedDeltaTime);
}

void Steering::DeclareFields(engine::FieldList& f)
{
    VyrModule::DeclareFields(f);
    f.Add("steering", &Steering::steering);
    f.Add("maxSteerAngle", &Steering::maxSteerAngle, engine::FieldRange::Between(0, 90));
    f.Add("maxSteerSpeed", &Steering::maxSteerSpeed, engine::FieldRange::NonNegative(kMaxAirspeed));
    f.Add("wheel", &Steering::wheel);
}

} // namespace vyr

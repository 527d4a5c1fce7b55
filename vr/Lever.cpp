#include "vr/Lever.h"

#include "aircraft/VyrAircraft.h"
#include "flight/HydraulicSystem.h"

#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace vyr {

namespace {
const engine::Vector3 kRight{1.0f, 0.0f, 0.0f};
const engine::Vector3 kForward{0.0f, 0.0f, 1.0f};

/// The commanded state of a system (a hydraulic one's), else where it is.
float Commanded(const AircraftSystem* s)
{
    if (!s) return 0.0f;
    if (const auto* h = dynamic_cast<const HydraulicSystem*>(s)) return h->stateInput;
    return s->State();
}
} // namespace

void Lever::Start()
{
    input = trueInput = 0.0f;
    controller = Object().GetComponentInParent<VyrAircraft>();
    originalRot_ = GetTransform().LocalRotation();
}

void Lever::Update()
{
    float target = input;
    if (controller) {
        switch (inputType) {
        case LeverInput::Throttle:
        case LeverInput::Mixture: target = controller->throttle; break;
        case LeverInput::Flaps: target = Commanded(controller->flaps); break;
        case LeverInput::Gear: target = Commanded(controller->gear); break;
        case LeverInput::Brake: target = controller->brake; break;
        case LeverInput::PropSpeed: break;
        }
    }
    if (!std::isfinite(target)) target = 0.0f;
    trueInput = engine::MoveTowards(trueInput, target, speed * GetScene().GetTime().deltaTime);
    GetTransform().SetLocalRotation(originalRot_ * engine::AngleAxis(maxAngleOffset * trueInput, kRight));
}

void Lever::DeclareFields(engine::FieldList& f)
{
    f.Add("inputType", &Lever::inputType, engine::FieldRange::Between(0, 5));
    f.Add("maxAngleOffset", &Lever::maxAngleOffset, engine::FieldRange::Signed(180.0));
    f.Add("speed", &Lever::speed, engine::FieldRange::NonNegative(100.0));
}

void Pedal::Start()
{
    controller = Object().GetComponentInParent<VyrAircraft>();
    originalPos_ = GetTransform().LocalPosition();
    originalRot_ = GetTransform().LocalRotation();
}

void Pedal::Update()
{
    const float y = controller && std::isfinite(controller->controlInput.y) ? controller->controlInput.y : 0.0f;
    engine::Transform& t = GetTransform();
    if (offset) t.SetLocalPosition(originalPos_ + kForward * maxOffset * y);
    if (rotation) t.SetLocalRotation(originalRot_ * engine::AngleAxis(maxRotation * y, axis));
}

void Pedal::DeclareFields(engine::FieldList& f)
{
    f.Add("offset", &Pedal::offset);
    f.Add("maxOffset", &Pedal::maxOffset, engine::FieldRange::Signed(1.0));
    f.Add("rotation", &Pedal::rotation);
    f.Add("maxRotation", &Pedal::maxRotation, engine::FieldRange::Signed(90.0));
    f.Add("axis", &Pedal::axis, engine::FieldRange::Signed(1.0));
}

} // namespace vyr

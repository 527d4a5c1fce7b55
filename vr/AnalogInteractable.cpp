#include "vr/AnalogInteractable.h"

#include "core/Mathv.h"
#include "flight/FuelPump.h"
#include "flight/FuelValve.h"
#include "flight/Starter.h"

#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace vyr {

void AnalogInteractable::Setup()
{
    CockpitInteractable::Setup();
    const float travel = mode == Mode::Lever ? std::fabs(angleOn) : glm::length(pushOn);
    animSpeed = travel / std::max(0.001f, animationTime);
    const engine::Vector3 up = GripTransform().Position() - GetTransform().Position();
    const engine::Transform* parent = GetTransform().Parent();
    const engine::Vector3 local = parent ? parent->InverseTransformDirection(up) : up;
    if (glm::length(local) > 1e-5f) defaultUp = engine::Normalized(local);
    valve_ = Object().GetComponent<FuelValve>();
    pump_ = Object().GetComponent<FuelPump>();
    starter_ = Object().GetComponent<Starter>();
    shownInput = input;
}

void AnalogInteractable::VRInteraction(const engine::Vector3& gripPos, const engine::Quaternion& gripRot)
{
    gripPosition = gripPos;
    gripRotation = gripRot;
    const engine::Transform& t = GetTransform();
    const engine::Transform* parent = t.Parent();
    switch (mode) {
    case Mode::Lever: {
        // The rest pose's up: the lever's own turn is not counted twice.
        const engine::Vector3 up = parent ? parent->TransformDirection(defaultUp) : defaultUp;
        const float angle = Mathv::OptimalLeverRotation(t, gripPos, axis, up);
        input = std::fabs(angleOn) > 1e-4f ? std::clamp(angle / angleOn, 0.0f, 1.0f) : 0.0f;
        break;
    }
    case Mode::Push: {
        const engine::Vector3 local = parent ? parent->InverseTransformPoint(gripPos) : gripPos;
        input = std::clamp(Mathv::InverseLerpVec3(defaultPos, defaultPos + pushOn, local), 0.0f, 1.0f);
        break;
    }
    case Mode::Knob: break;
    }
    if (switchInput && clicking) Snap();
    Send();
}

void AnalogInteractable::Snap() { input = input > 0.5f ? 1.0f : 0.0f; }

void AnalogInteractable::OnRelease()
{
    if (switchInput) {
        Snap();
        Send();
    }
}

void AnalogInteractable::Send()
{
    if (valve_) valve_->Interact(input);
    if (pump_) pump_->Interact(input);
    if (starter_) starter_->activated = input > 0.7f;
}

float AnalogInteractable::Shown()
{
    if (valve_ && !Held()) return valve_->ShownOpen() ? 1.0f : 0.0f;
    return input;
}

void AnalogInteractable::Animate(float x)
{
    x = std::isfinite(x) ? std::clamp(x, 0.0f, 1.0f) : 0.0f;
    const float dt = GetScene().GetTime().deltaTime;
    engine::Transform& t = GetTransform();
    if (mode == Mode::Lever) {
        const float range = std::fabs(angleOn) > 1e-4f ? std::fabs(angleOn) : 1.0f;
        shownInput = engine::MoveTowards(shownInput, x, animSpeed * dt / range);
        t.SetLocalRotation(defaultRot * engine::AngleAxis(angleOn * shownInput, axis));
    } else if (mode == Mode::Push) {
        const float range = std::max(glm::length(pushOn), 1e-6f);
        shownInput = engine::MoveTowards(shownInput, x, animSpeed * dt / range);
        t.SetLocalPosition(defaultPos + pushOn * shownInput);
    }
}

void AnalogInteractable::Update()
{
    CockpitInteractableUpdate();
    if (group && linked && Held()) linked->VRInteraction(gripPosition, gripRotation);
    Animate(Shown());
}

void AnalogInteractable::DeclareFields(engine::FieldList& f)
{
    CockpitInteractable::DeclareFields(f);
    f.Add("animationTime", &AnalogInteractable::animationTime, engine::FieldRange::NonNegative(60.0));
    f.Add("switchInput", &AnalogInteractable::switchInput);
    f.Add("clicking", &AnalogInteractable::clicking);
    f.Add("mode", &AnalogInteractable::mode, engine::FieldRange::Between(0, 2));
    f.Add("axis", &AnalogInteractable::axis, engine::FieldRange::Signed(1.0));
    f.Add("angleOn", &AnalogInteractable::angleOn, engine::FieldRange::Signed(180.0));
    f.Add("pushOn", &AnalogInteractable::pushOn, engine::FieldRange::Signed(1.0));
    f.Add("group", &AnalogInteractable::group);
    f.Add("linked", &AnalogInteractable::linked);
    f.Add("input", &AnalogInteractable::input, engine::FieldRange::Fraction());
}

} // namespace vyr

#include "vr/Stick.h"

#include "vr/VyrVrRig.h"

#include "aircraft/VyrAircraft.h"
#include "core/GameState.h"
#include "core/Mathv.h"
#include "player/PlayerFlightControls.h"

#include "engine/math/Rotation.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace vyr {

void Stick::Setup()
{
    CockpitInteractable::Setup();
    if (!pitch) pitch = &Object();
    if (!roll) roll = pitch;
    pitchRest_ = pitch->GetTransform().LocalRotation();
    rollRest_ = roll->GetTransform().LocalRotation();
}

void Stick::VRInteraction(const engine::Vector3& gripPos, const engine::Quaternion&)
{
    // The gimbals' rest poses give "up": the current turn is not measured twice.
    auto angle = [&](engine::SceneObject* node, const engine::Quaternion& rest, const engine::Vector3& axis) {
        const engine::Transform& t = node->GetTransform();
        const engine::Transform* parent = t.Parent();
        const engine::Quaternion restWorld = parent ? parent->Rotation() * rest : rest;
        return Mathv::OptimalLeverRotation(t, gripPos, axis, restWorld * engine::Vector3(0.0f, 1.0f, 0.0f));
    };
    const float p = angle(pitch, pitchRest_, pitchAxis);
    const float r = angle(roll, rollRest_, rollAxis);
    const VyrVrRig* rig = VyrVrRig::instance;
    const engine::Vector2 thumb = rig ? rig->Stick(this) : engine::Vector2(0.0f);
    command = engine::Vector3(std::clamp(-p / maxPitch, -1.0f, 1.0f), -thumb.x, std::clamp(-r / maxRoll, -1.0f, 1.0f));
    PlayerFlightControls::handStick = command;
    sending_ = true;
    if (!aircraft || !aircraft->IsPlayer()) return;
    PlayerFlightControls::handBrake = std::clamp(thumb.y, 0.0f, 1.0f);
    if (GameState::device == GameState::Device::VR) aircraft->brake = PlayerFlightControls::handBrake;
    const float trigger = rig ? rig->Trigger(this) : 0.0f;
    if (trigger > 0.1f) VyrAircraft::FirePrimaries(*aircraft);
    if (trigger > 0.9f || (rig && rig->PrimaryButton(this))) VyrAircraft::FireSecondaries(*aircraft);
}

void Stick::OnRelease()
{
    if (sending_) {
        PlayerFlightControls::handStick.reset();
        PlayerFlightControls::handBrake = 0.0f;
    }
    sending_ = false;
}

void Stick::DisableVR()
{
    CockpitInteractable::DisableVR();
    OnRelease();
}

void Stick::OnDestroy() { OnRelease(); }

void Stick::FixedUpdate()
{
    // In VR the crew member runs no seat handlers for the player: the stick flies itself.
    if (!sending_ || !aircraft || !aircraft->IsPlayer() || GameState::device != GameState::Device::VR) return;
    PlayerFlightControls::FlyStick(*aircraft, command);
}

void Stick::Update()
{
    CockpitInteractableUpdate();
    if (!aircraft) return;
    // The gimbals show what the aircraft does with the commands (smoothed), whoever sent them.
    const engine::Vector3 c = aircraft->controlInput;
    pitch->GetTransform().SetLocalRotation(pitchRest_ * engine::AngleAxis(-c.x * maxPitch, pitchAxis));
    if (roll != pitch)
        roll->GetTransform().SetLocalRotation(rollRest_ * engine::AngleAxis(-c.z * maxRoll, rollAxis));
}

void Stick::DeclareFields(engine::FieldList& f)
{
    CockpitInteractable::DeclareFields(f);
    f.Add("pitch", &Stick::pitch);
    f.Add("roll", &Stick::roll);
    f.Add("maxPitch", &Stick::maxPitch, engine::FieldRange::Positive(90.0));
    f.Add("maxRoll", &Stick::maxRoll, engine::FieldRange::Positive(90.0));
    f.Add("pitchAxis", &Stick::pitchAxis, engine::FieldRange::Signed(1.0));
    f.Add("rollAxis", &Stick::rollAxis, engine::FieldRange::Signed(1.0));
}

} // namespace vyr

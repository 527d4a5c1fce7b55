#include "crew/anim/CrewHand.h"

#include "engine/anim/HumanoidAnimator.h"
#include "engine/anim/PoseAnimator.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace vyr {

engine::AvatarIKGoal CrewHand::IkGoal() const
{
    return rightHand ? engine::AvatarIKGoal::RightHand : engine::AvatarIKGoal::LeftHand;
}

void CrewHand::SetFingerAnimator(engine::PoseAnimator* fingers)
{
    animator = fingers;
    const char* names[4] = {"ThumbDown", "ThumbIn", "Grip", "Trigger"};
    for (int i = 0; i < 4; ++i) fingerIds_[size_t(i)] = fingers ? fingers->ParameterId(names[i]) : -1;
}

void CrewHand::SetHandPose(engine::HumanoidAnimator& body, const HandGrip& target, float dt)
{
    if (StepFingers(target, dt) && animator) {
        const float poses[4] = {thumbDown, thumbIn, grip, trigger};
        for (int i = 0; i < 4; ++i) animator->SetFloat(fingerIds_[size_t(i)], poses[i]);
        animator->Advance(dt);
    }

    // Kept in the body's frame: a hand on its grip stays there as the aircraft moves.
    const engine::Transform& frame = body.GetTransform();
    const HandGrip::Pose world = target.Target(rightHand);
    const engine::Quaternion frameRot = frame.Rotation();
    StepTowards({frame.InverseTransformPoint(world.position), engine::Inverse(frameRot) * world.rotation}, dt);

    const engine::AvatarIKGoal goal = IkGoal();
    body.SetIKPosition(goal, frame.TransformPoint(handPos));
    body.SetIKPositionWeight(goal, 1.0f);
    body.SetIKRotation(goal, frameRot * handRot);
    body.SetIKRotationWeight(goal, 1.0f);
    body.SetIKHintPosition(goal, target.Hint(rightHand));
    body.SetIKHintPositionWeight(goal, 1.0f);
}

bool CrewHand::StepFingers(const HandGrip& target, float dt)
{
    const float step = fingerSpeed * dt;
    bool changed = false;
    auto move = [&](float& pose, float to) {
        const float next = engine::MoveTowards(pose, to, step);
        changed |= next != pose;
        pose = next;
    };
    move(thumbDown, target.thumbDown);
    move(thumbIn, target.thumbIn);
    move(grip, target.grip);
    move(trigger, target.trigger);
    return changed;
}

void CrewHand::StepTowards(const HandGrip::Pose& local, float dt)
{
    if (!placed) {
        handPos = local.position;
        handRot = local.rotation;
        placed = true;
        return;
    }
    handPos = engine::MoveTowards(handPos, local.position, handSpeed * dt);
    handRot = engine::RotateTowards(handRot, local.rotation, handRotSpeed * dt);
}

} // namespace vyr

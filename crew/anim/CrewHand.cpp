#include "crew/anim/CrewHand.h"

#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"

namespace vyr {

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

#include "crew/FootRest.h"

#include "engine/anim/HumanoidAnimator.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace vyr {

void FootRest::SetFootPose(engine::HumanoidAnimator& animator, engine::AvatarIKGoal foot) const
{
    const engine::Transform& t = GetTransform();
    animator.SetIKPositionWeight(foot, 1.0f);
    animator.SetIKRotationWeight(foot, 1.0f);
    animator.SetIKPosition(foot, t.Position());
    animator.SetIKRotation(foot, t.Rotation());
}

} // namespace vyr

#pragma once
// FootRest: a named place where a foot rests (rudder pedal, floor, or a standing
// body's own foot marker). Its transform is the foot's goal for the crew animation:
// the foot sits there, sole along its axes (toes forward, sole down).

#include "engine/scene/Component.h"

namespace engine {
class FieldList;
class HumanoidAnimator;
enum class AvatarIKGoal;
}

namespace vyr {

class FootRest : public engine::Component {
public:
    /// The foot's goal on `animator`: this rest's position and rotation, both at weight 1.
    void SetFootPose(engine::HumanoidAnimator& animator, engine::AvatarIKGoal foot) const;

    /// No template fields: the transform says it all.
    static void DeclareFields(engine::FieldList&) {}
};

} // namespace vyr

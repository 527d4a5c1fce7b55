#pragma once
// GripControllerPose: the hand-pose reader of a free VR hand. Each frame it sets the
// hand's HandGrip from its controller: grip = the grip value; trigger = 0.55 × touched
// + 0.45 × the trigger value; thumb in = the thumb on the stick or the inner button;
// thumb down = the thumb on any button or the stick × lerp(0.7, 1, trigger value).

#include "engine/scene/Component.h"

namespace vyr {

class HandGrip;

class GripControllerPose : public engine::Component {
public:
    int hand = 1;               ///< 0 left, 1 right
    HandGrip* handGrip = nullptr; ///< on the same object, found before the first frame

    void Start() override;
    void Update() override;
};

} // namespace vyr

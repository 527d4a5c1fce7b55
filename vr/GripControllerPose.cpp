#include "vr/GripControllerPose.h"

#include "vr/VyrVrRig.h"

#include "crew/HandGrip.h"

#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace vyr {

void GripControllerPose::Start() { handGrip = Object().GetComponent<HandGrip>(); }

void GripControllerPose::Update()
{
    const VyrVrRig* rig = VyrVrRig::instance;
    if (!handGrip || !rig || !rig->device || hand < 0 || hand > 1) return;
    const engine::XrHandState& s = rig->device->Frame().hands[size_t(hand)];
    const float triggerValue = std::isfinite(s.trigger) ? std::clamp(s.trigger, 0.0f, 1.0f) : 0.0f;
    const float thumbInTouched = s.stickTouched || s.buttonIn ? 1.0f : 0.0f;
    const float thumbOutTouched = s.buttonOut ? 1.0f : 0.0f;
    handGrip->SetGrip(s.grip);
    handGrip->SetTrigger(0.55f * (s.triggerTouched ? 1.0f : 0.0f) + 0.45f * triggerValue);
    handGrip->SetThumbIn(thumbInTouched);
    handGrip->SetThumbDown(std::clamp(thumbInTouched + thumbOutTouched, 0.0f, 1.0f) * (0.7f + 0.3f * triggerValue));
}

} // namespace vyr

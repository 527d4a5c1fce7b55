#include "weapons/GunTrigger.h"

#include "weapons/Gun.h"

#include "engine/scene/Scene.h"

namespace vyr {

void GunTrigger::TriggerThisFrame()
{
    if (stage == TriggerStage::Off) {
        stage = TriggerStage::On;
        if (gun) gun->OnTriggerEvent.Invoke();
    }
    triggeredThisFrame = true;
}

void GunTrigger::Update()
{
    const long step = GetScene().GetTime().fixedStepCount;
    if (step == lastStep_) return; // no step since the last frame: a pull still counts
    lastStep_ = step;
    if (!triggeredThisFrame) stage = TriggerStage::Off;
    triggeredThisFrame = false;
}

} // namespace vyr

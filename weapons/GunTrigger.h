#pragma once
// GunTrigger: a gun's trigger with its single-fire interlock. Holding the trigger
// means pulling it (TriggerThisFrame) every frame; the first frame without a pull
// that follows a fixed step releases it. (Counting only frames after a step keeps a
// pilot that pulls from fixed steps from releasing the trigger in the frames that
// hold no step, which would make a single-shot gun fire again.)
//
// Stages: Off → On on a pull (the gun's OnTriggerEvent); On → Off after the release
// above; On → WaitingForReset when a single-shot gun ejects (LockForSingleFire),
// which ignores pulls until the trigger has been released.

#include "engine/scene/Component.h"

namespace vyr {

class Gun;

class GunTrigger : public engine::Component {
public:
    enum class TriggerStage { Off = 0, On = 1, WaitingForReset = 2 };

    bool fullAuto = true;
    TriggerStage stage = TriggerStage::Off;
    bool triggeredThisFrame = false;
    Gun* gun = nullptr;

    bool On() const { return stage == TriggerStage::On; }
    /// A pull for this frame: from Off to On (raising the gun's OnTriggerEvent).
    void TriggerThisFrame();
    void LockForSingleFire() { stage = TriggerStage::WaitingForReset; }
    /// Lets go at once (a turret whose line of fire has closed): Off, unless a single-shot
    /// gun waits for its reset.
    void Release()
    {
        if (stage == TriggerStage::On) stage = TriggerStage::Off;
        triggeredThisFrame = false;
    }

    /// Releases the trigger after a frame without a pull (see the banner).
    void Update() override;

private:
    long lastStep_ = -1; // fixed step count at the previous frame
};

} // namespace vyr

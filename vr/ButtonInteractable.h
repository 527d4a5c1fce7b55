#pragma once
// ButtonInteractable: a push button or switch with edge flags: `activated` when the
// last interaction crossed 0.7 going in, `stopped` when it crossed 0.3 coming out.
// A spring button returns when let go: it is shown at `input` only while held.

#include "vr/AnalogInteractable.h"

namespace vyr {

class ButtonInteractable : public AnalogInteractable {
public:
    bool spring = true;
    bool activated = false;
    bool stopped = false;
    float previousInput = 0.0f;

    void VRInteraction(const engine::Vector3& gripPos, const engine::Quaternion& gripRot) override;

    /// Template fields: AnalogInteractable's and spring.
    static void DeclareFields(engine::FieldList& f);

protected:
    float Shown() override;
    void OnRelease() override;
};

} // namespace vyr

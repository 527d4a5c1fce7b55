#include "vr/ButtonInteractable.h"

#include "engine/scene/ComponentRegistry.h"

namespace vyr {

void ButtonInteractable::VRInteraction(const engine::Vector3& gripPos, const engine::Quaternion& gripRot)
{
    AnalogInteractable::VRInteraction(gripPos, gripRot);
    activated = input > 0.7f && previousInput < 0.7f;
    stopped = input < 0.3f && previousInput > 0.3f;
    previousInput = input;
}

void ButtonInteractable::OnRelease()
{
    AnalogInteractable::OnRelease();
    if (spring) {
        // The spring pushes it back out: what it works sees the release.
        input = 0.0f;
        previousInput = 0.0f;
        Send();
    }
}

float ButtonInteractable::Shown() { return spring && !Held() ? 0.0f : AnalogInteractable::Shown(); }

void ButtonInteractable::DeclareFields(engine::FieldList& f)
{
    AnalogInteractable::DeclareFields(f);
    f.Add("spring", &ButtonInteractable::spring);
}

} // namespace vyr

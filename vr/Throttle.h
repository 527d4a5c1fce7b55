#pragma once
// Throttle: the throttle lever. Held, its position is every engine's throttle lever
// (VyrAircraft::SetThrottle); not held, it shows the aircraft's throttle, so a key or
// the artificial pilot moves it too.

#include "vr/AnalogInteractable.h"

namespace vyr {

class Throttle : public AnalogInteractable {
public:
    /// Template fields: AnalogInteractable's.
    static void DeclareFields(engine::FieldList& f) { AnalogInteractable::DeclareFields(f); }

protected:
    void Send() override;
    float Shown() override;
};

} // namespace vyr

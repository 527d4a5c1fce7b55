#pragma once
// HandGrip: a named place in the cockpit where a hand holds on (stick, throttle,
// gun handle, magazine). For now a marker whose transform is the hand's target;
// the crew animation gives it its finger poses later.

#include "engine/scene/Component.h"

namespace engine {
class FieldList;
}

namespace vyr {

class HandGrip : public engine::Component {
public:
    /// No template fields yet.
    static void DeclareFields(engine::FieldList&) {}
};

} // namespace vyr

#pragma once
// FootRest: a named place where a foot rests (rudder pedal, floor). For now a
// marker whose transform is the foot's target for the crew animation.

#include "engine/scene/Component.h"

namespace engine {
class FieldList;
}

namespace vyr {

class FootRest : public engine::Component {
public:
    /// No template fields yet.
    static void DeclareFields(engine::FieldList&) {}
};

} // namespace vyr

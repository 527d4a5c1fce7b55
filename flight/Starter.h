#pragma once
// Starter: the cockpit's starter button. Each frame, when the button has just
// been pressed (the edge of `activated`), it asks the engine to ignite; the
// engine starts only if switched on, primed, operational and nearly stopped.

#include "engine/scene/Component.h"

namespace engine {
class FieldList;
}

namespace vyr {

class PistonEngine;

class Starter : public engine::Component {
public:
    ::engine::Ref<PistonEngine> engine; ///< template setting: the engine it starts, or null (or torn off and gone)
    bool activated = false;         ///< the button is held (set by the cockpit controls)

    void Update() override;

    /// Template fields: engine.
    static void DeclareFields(engine::FieldList& f);

private:
    bool wasActivated_ = false;
};

} // namespace vyr

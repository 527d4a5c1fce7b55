#pragma once
// FuelValve: the cockpit's fuel cock. Opening it (input > 0.5) switches the
// engine on — without starting it — and closing it switches it off. It shows the
// engine's on state, or its own input when it has no engine.

#include "engine/scene/Component.h"

namespace engine {
class FieldList;
}

namespace vyr {

class PistonEngine;

class FuelValve : public engine::Component {
public:
    ::engine::Ref<PistonEngine> engine; ///< template setting: the engine it feeds, or null (or torn off and gone)

    /// The valve is at `input` (0 closed … 1 open; a NaN is ignored).
    void Interact(float input);
    /// Whether the valve is shown open.
    bool ShownOpen() const;

    /// Template fields: engine.
    static void DeclareFields(engine::FieldList& f);

private:
    bool ownInput_ = false;
};

} // namespace vyr

#pragma once
// FuelPump: the cockpit's priming pump. Each stroke of the handle toward 0 adds
// its travel; when the travel × 1.2 exceeds pumpActions the engine is primed and
// further strokes do nothing. The hand mechanics (grab, travel 1 → 0) belong to
// the cockpit controls, which call Interact with the handle position.

#include "engine/scene/Component.h"

namespace engine {
class FieldList;
}

namespace vyr {

class PistonEngine;

class FuelPump : public engine::Component {
public:
    ::engine::Ref<PistonEngine> engine; ///< template setting: the engine it primes, or null (or torn off and gone)
    int pumpActions = 3;            ///< template setting: strokes needed
    float pumped = 0.0f;            ///< stroke travel so far (strokes)
    float previousInput = 1.0f;     ///< handle position at the previous interaction, 0…1 (1 out)

    /// The handle is at `input` (0…1; a NaN is ignored).
    void Interact(float input);
    /// The engine is primed (false without an engine).
    bool Primed() const;

    /// Template fields: engine, pumpActions.
    static void DeclareFields(engine::FieldList& f);
};

} // namespace vyr

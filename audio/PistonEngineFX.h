#pragma once
// PistonEngineFX: what an overheating piston engine lets out: while it works above
// its maximum temperature, a backfire pop (one of the preset's pop clips, at 0.4 on
// the persistent emitter) every random(0.7, 1.5) / ((temperature − maximum) × 0.3 + 2)
// seconds: the hotter, the more often. The ignition, boost and overheat particle
// effects have no templates yet: only the pops are made. One per engine, on the
// aircraft's AVM object; `engine` and `avm` are set by whoever adds it.

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace vyr {

class AVM;
class Engine;

class PistonEngineFX : public engine::Component {
public:
    engine::Ref<Engine> engine;
    AVM* avm = nullptr;
    std::vector<engine::ClipRef> pops;
    float popCooldown = 0.0f; ///< s

    /// s to the next pop at `excess` °C over the maximum, for a draw u in 0.7…1.5.
    static float Cooldown(float u, float excess) { return u / (excess * 0.3f + 2.0f); }

    void Start() override;
    void Update() override;
};

} // namespace vyr

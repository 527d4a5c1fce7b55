#pragma once
// EngineSynth: an engine's sounds made from its build. A piston engine is heard as
// its cylinders' exhaust pulses: each firing (in the recipe's firing order, evenly
// over two crank turns) is a thump at the stack plus a burst at the stack's pipe
// resonance and, under load, the crackle of the flame at the stack's mouth; each
// cylinder and each firing varies a little (from the recipe's seed), which gives
// the crank-order roughness. Over that: the supercharger's impeller whine (crank
// speed × gear ratio × vanes, stronger at full power) and the propeller's
// blade-pass tone (crank speed × reduction gear × blades). The firing frequency,
// the fundamental of the sound, is rpm × cylinders / 120 Hz.
//
// Loops are rendered at a reference shaft speed (idle or full) over a whole number
// of engine cycles, so that a sound played at pitch p is the engine at p × the
// reference speed. Cockpit clips are heard through the firewall (low-passed, more
// whine); the distant drone is the outside full clip low-passed by the air.

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class JsonReader;
}

namespace vyr {

/// How an engine type sounds beyond its preset: content/sounds/<id>.json, kind "engine".
struct EngineSoundRecipe {
    std::string source, notes;
    std::vector<int> firingOrder;  ///< cylinder numbers 1…n; empty: 1, 2, … n
    int exhaustStacks = 12;        ///< stacks (or collector pipes), cylinders shared out in order
    float stackLength = 0.35f;     ///< m: pipe length; resonance ≈ 500 m/s / (4 × length)
    float superchargerRatio = 8.0f; ///< impeller speed / crank speed (0: none)
    int impellerVanes = 16;
    float crackle = 1.0f;          ///< 0…2: how hard the stacks crack under load
    uint64_t seed = 1;

    static EngineSoundRecipe Load(const engine::JsonReader& r);
};

/// What the synth takes from the engine and its propeller.
struct EngineSoundInput {
    int cylinders = 12;
    float idleRPS = 62.83f;   ///< rad/s
    float fullRPS = 314.16f;  ///< rad/s: the full-power reference
    bool jet = false;
    int blades = 3;           ///< 0: no propeller
    float reductionGear = 0.477f;
};

class EngineSynth {
public:
    enum class Role { IdleCockpit, FullCockpit, IdleExternal, FullExternal, Spatial, StartUp, ShutDown, Pop };

    /// The role named in a clip id ("idleCockpit", "fullAudioExtSelf", "startUp", "pop2", …);
    /// false when none matches. `variant` gets the number after "pop" (1 when none).
    static bool RoleOf(std::string_view name, Role& role, int& variant);
    /// Hz: the firing frequency at `rps` rad/s.
    static float FiringFrequency(int cylinders, float rps);

    static engine::ClipRef Render(Role role, int variant, const EngineSoundRecipe& recipe, const EngineSoundInput& in,
                                  std::string name);
};

} // namespace vyr

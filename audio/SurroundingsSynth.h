#pragma once
// SurroundingsSynth: the sounds that are not engines or guns, from a few numbers
// each: the air around the aircraft (wind by airspeed, the howl of overspeed
// outside and its rattle inside), the airframe creaking under load, the country
// below (a field's wind and its birds; long enough to be streamed), explosions by
// size, hits on the airframe, and a dive siren (a rotor whose ports chop the air:
// its tone is rotor speed × ports).

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class JsonReader;
}

namespace vyr {

/// content/sounds/<id>.json of kind "surroundings" or "siren".
struct SurroundingsRecipe {
    std::string source, notes;
    uint64_t seed = 1;
    int sirenPorts = 8;       ///< openings around the siren's rotor
    float sirenRotorHz = 50.0f; ///< rev/s of the rotor at pitch 1

    static SurroundingsRecipe Load(const engine::JsonReader& r);
};

class SurroundingsSynth {
public:
    enum class Role { Wind, Bending, OverSpeed, OverSpeedCockpit, Rural, ExplosionSmall, ExplosionLarge, Hit, Siren };

    /// The role named in a clip id ("wind", "hit2", "siren", …); false when none matches.
    static bool RoleOf(std::string_view name, Role& role, int& variant);
    static bool Looped(Role role);
    static engine::ClipRef Render(Role role, int variant, const SurroundingsRecipe& recipe, std::string name);
};

} // namespace vyr

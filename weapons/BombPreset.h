#pragma once
// BombPreset: one bomb type (content/ordnance/*.json), shared read-only by every
// load that carries it: its whole mass, its shape (for the look and the collider)
// and its charge.
//
//   { "designation": "SC 250", "source": "…", "notes": "…",
//     "mass": kg (the whole bomb), "length": m, "diameter": m (body),
//     "filler": { "mass": kg, "explosive": "explosives/…", "fx": "effects/…" } }

#include "weapons/ExplosiveFiller.h"

#include <string>

namespace engine {
class JsonReader;
}

namespace vyr {

struct BombPreset {
    std::string designation = "Bomb";
    std::string source, notes;
    float mass = 50.0f;     ///< kg: the whole bomb
    float length = 1.1f;    ///< m, nose to fins
    float diameter = 0.2f;  ///< m: the body
    ExplosiveFiller filler; ///< its charge

    /// Problems are reported with the field; a charge heavier than the bomb is cut to it.
    static BombPreset Load(const engine::JsonReader& r);
};

} // namespace vyr

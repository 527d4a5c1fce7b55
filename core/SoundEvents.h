#pragma once
// SoundEvents: what the simulation tells the sound about, without knowing it. A
// hit on an aircraft and an explosion (a shell's burst, a bomb's filler) call these;
// the sound layer installs the handlers, which play the sound once it has had time
// to reach the listener. Unset (no sound layer), nothing happens.

#include "engine/math/Types.h"

#include <functional>
#include <span>
#include <string>

namespace vyr {

struct SoundEvents {
    /// A round struck an aircraft at `position` (world, m); `clips`: ids to choose from
    /// (empty: the game's own hit sounds).
    static inline std::function<void(const engine::Vector3& position, std::span<const std::string> clips)> onHit;
    /// Something exploded with `tnt` kg of TNT at `position` (world, m).
    static inline std::function<void(const engine::Vector3& position, float tnt, std::span<const std::string> clips)>
        onExplosion;

    static void Hit(const engine::Vector3& position, std::span<const std::string> clips = {})
    {
        if (onHit) onHit(position, clips);
    }
    static void Explosion(const engine::Vector3& position, float tnt, std::span<const std::string> clips = {})
    {
        if (onExplosion) onExplosion(position, tnt, clips);
    }
};

} // namespace vyr

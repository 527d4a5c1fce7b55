#pragma once
// BulletHits: the hit effects of one ammunition type — what a round's impact looks
// like on mud, sand, stone, wood, metal and water, on an aircraft (a flash, an
// incendiary flash, a bullet hole, flying fragments). Effects are content ids
// spawned through the EffectLibrary; an empty id shows nothing. Short-lived effects
// are removed after effectLifetime seconds; bullet holes stay with their part.
// Sound clips are left to the sound system (the hooks are the clip-id lists).
//
// In an ammunition file: "hits": { "mudHit": "effects/hit_dirt", …, "debrisChance": 1 }.

#include "engine/math/Types.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class JsonReader;
class Scene;
class Transform;
}

namespace vyr {

class BulletHits {
public:
    static constexpr float effectLifetime = 10.0f; ///< s

    std::string mudHit, sandHit, stoneHit, woodHit, metalHit, waterHit, explosiveHit, incendiaryHit;
    std::string debris;      ///< fragments thrown off an aircraft hit
    std::string bulletHole;  ///< left on the part hit, for good
    float debrisChance = 1.0f; ///< expected number of debris effects per aircraft hit
    std::string explosion;   ///< the burst of this ammunition's explosive rounds (ExplosiveFiller::Detonate shows it)
    std::vector<std::string> metalClips, explosionClips; ///< sound clip ids (for the sound system)

    /// The effect id for a surface material name (" (Instance)" removed): Wood, Sand, Mud,
    /// Stone, Metal, Water, Wheel (wood); any other or an empty name gives the wood effect
    /// and logs an error naming the material.
    const std::string& EffectByMat(std::string_view material) const;
    /// The surface effect of `material` at a world pose (child of parent when given), removed
    /// after effectLifetime.
    void CreateHit(engine::Scene& scene, std::string_view material, const engine::Vector3& position,
                   const engine::Quaternion& rotation, engine::Transform* parent = nullptr) const;
    /// An aircraft hit at `position` (world) on a surface of outward `normal`: the (incendiary)
    /// flash and the hole as children of `parent`, debris effects on their own.
    void AircraftHit(engine::Scene& scene, bool incendiary, const engine::Vector3& position,
                     const engine::Vector3& normal, engine::Transform* parent) const;

    static BulletHits Load(const engine::JsonReader& r);

private:
    static void Spawn(engine::Scene& scene, const std::string& id, const engine::Vector3& position,
                      const engine::Quaternion& rotation, engine::Transform* parent, bool permanent);
};

} // namespace vyr

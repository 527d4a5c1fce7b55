#pragma once
// Scattered cumulus: a field of clouds placed once from a seed over the map, each a
// heap of soft camera-facing puffs (a flat-bottomed dome) drawn through a pool of
// particle systems given to the clouds nearest the camera; farther ones are lost in
// the haze. Aircraft fly through and behind them: puffs are depth-tested against
// the aircraft and fade out as the camera enters them.
//
// The same clouds hide aircraft from the artificial pilots: a line of sight through
// a cloud's core (the inner three quarters of its ellipsoid) for more than
// kSeeThrough metres is blocked (SightObstruction).
//
// Sizes: s = uniform^powerSizeChance, radius = lerp(minCloudSize, maxCloudSize, s),
// so large clouds are rare; stretched along x by up to maxStretch; the base at a
// height in [minAltitude, maxAltitude]; placed uniformly within ±spread of the
// object's origin. `amount` clouds, or as many as give `cover` (0…1, the fraction
// of the sky covered) when cover is positive.
//
// Colours follow the sky (SetLighting): the sun side and tops lit, bases shaded.

#include "core/SightObstruction.h"
#include "environment/SkyLighting.h"

#include "engine/math/Types.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class ParticleSystem;
}

namespace vyr::environment {

class Clouds : public engine::Component, public SightObstruction {
public:
    static constexpr float kSeeThrough = 150.0f; ///< m of cloud a pilot still sees through

    struct Cloud {
        engine::Vector3 center{0.0f}; ///< the layer's frame, m: middle of the base
        float radiusX = 500.0f, radiusZ = 500.0f, height = 300.0f;
        uint32_t puffSeed = 0;
    };

    int amount = 30;
    float cover = 0.0f;
    float minAltitude = 1600.0f, maxAltitude = 2000.0f;
    float minCloudSize = 300.0f, maxCloudSize = 1000.0f;
    float powerSizeChance = 3.0f;
    float maxStretch = 2.0f;
    /// Height over radius of a cloud's dome.
    float heightRatio = 0.55f;
    /// m: clouds lie within ±spread of the origin along x and z.
    float spread = 38400.0f;
    uint64_t seed = 1940;
    /// m: clouds farther from the camera are not drawn.
    float drawDistance = 22000.0f;
    /// Clouds drawn at once (the pool's size).
    int maxDrawn = 160;

    /// Places the clouds (replacing any) and makes the pool.
    void Generate();
    const std::vector<Cloud>& All() const { return clouds_; }
    void SetLighting(const SkyLighting& light, const engine::Vector3& towardSun);

    bool Blocks(const engine::Vector3& from, const engine::Vector3& to) const override;
    /// 0 clear air … 1 deep inside a cloud, at a world point.
    float Inside(const engine::Vector3& world) const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Slot {
        engine::ParticleSystem* system = nullptr;
        int cloud = -1;
    };
    void Assign(Slot& slot, int cloud);
    void Shade(Slot& slot, const engine::Vector3& cameraLocal);

    std::vector<Cloud> clouds_;
    std::vector<Slot> slots_;
    std::vector<std::pair<float, int>> nearest_;
    std::vector<bool> taken_, shown_;
    std::vector<float> puffHeight_; // 0 base … 1 top, per puff of each slot, by slot × kMaxPuffs
    std::shared_ptr<engine::Material> material_;
    SkyLighting light_;
    engine::Vector3 towardSun_{0.0f, 1.0f, 0.0f};
    engine::Vector3 lastChoice_{1e30f};
    float sinceChoice_ = 1e9f;
};

} // namespace vyr::environment

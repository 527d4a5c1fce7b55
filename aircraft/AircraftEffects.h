#pragma once
// AircraftEffects: what the engine and the air do to an aircraft's looks, each frame:
// a puff of smoke from the exhausts while the engine fires up (and a thin trail at
// full throttle and boost, the rich mixture), exhaust flames when the sun is low or
// down, and condensation trails from the wing tips high up. Particle systems on the
// engine and at the tips, each with its own seed; drawing only.

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace engine {
class DirectionalLight;
class ParticleSystem;
class Transform;
}

namespace vyr {

class Engine;
class VyrAircraft;

class AircraftEffects : public engine::Component {
public:
    static constexpr int kExecutionOrder = 1600;
    static constexpr float kContrailAltitude = 7500.0f; ///< m: above it the tips leave trails
    /// Sun elevation below which exhaust flames show. unit: degrees
    static constexpr float kFlameSunElevation = 8.0f;

    /// Sets up the systems: exhausts at `exhaust` (root frame, right side, mirrored), trails
    /// at the wing tips ±tipX (root frame, at tipZ, tipY).
    void Build(const engine::Vector3& exhaust, float tipX, float tipY, float tipZ);
    void LateUpdate() override;

    bool Smoking() const { return smoking_; }
    bool Flaming() const { return flaming_; }
    bool Trailing() const { return trailing_; }

private:
    struct Exhaust {
        engine::ParticleSystem* smoke = nullptr;
        engine::ParticleSystem* flame = nullptr;
    };
    VyrAircraft* aircraft_ = nullptr;
    std::vector<Exhaust> exhausts_;
    std::vector<engine::ParticleSystem*> trails_;
    engine::Ref<engine::DirectionalLight> sun_;
    bool lookedForSun_ = false;
    bool smoking_ = false, flaming_ = false, trailing_ = false;
    float smokeTimer_ = 0.0f;
};

} // namespace vyr

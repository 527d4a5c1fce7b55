#pragma once
// The sky around the camera and the light of the hour: each frame it reads the sun's
// and the moon's places (Sun) and sets, from SkyLighting, the sun light's colour and
// strength, the ambient light and fog (RenderSettings), the clouds' colours, the
// dome's gradient (rebuilt when the sun has moved) and the stars' brightness. The
// moon is the second directional light: at night it is the brighter one, so the
// dome draws its disc. The dome and the stars stay centred on the camera.

#include "environment/SkyLighting.h"

#include "engine/math/Types.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

#include <memory>

namespace engine {
class DirectionalLight;
class MeshRenderer;
class RenderSettings;
} // namespace engine

namespace vyr::environment {

class Clouds;
class Sun;

class Sky : public engine::Component {
public:
    static constexpr int kExecutionOrder = 2000; // after the camera has placed itself

    Sun* sun = nullptr;
    engine::DirectionalLight* sunLight = nullptr;
    engine::DirectionalLight* moonLight = nullptr;
    engine::RenderSettings* settings = nullptr;
    Clouds* clouds = nullptr;
    engine::MeshRenderer* dome = nullptr;
    std::shared_ptr<engine::Material> starMaterial;
    /// Fog density by day; thinner at night is not physical but keeps the moonlit land in view.
    float fogDensity = 0.000055f;

    /// Makes the dome and star meshes under this object.
    void Build();
    /// Applies the lighting of the sun's current place (LateUpdate does it each frame).
    void Apply();
    const SkyLighting& Lighting() const { return lighting_; }

    void LateUpdate() override;

private:
    SkyLighting lighting_;
    engine::Vector3 domeSun_{0.0f};
    float domeAltitude_ = -1000.0f;
};

} // namespace vyr::environment

#pragma once
// The lighting surroundings of a scene: ambient light and distance fog. The
// renderer uses the first enabled RenderSettings of the scene it draws, and these
// defaults (a hazy summer day) when there is none. The weather and time of day
// change the fields at run time.
//
// Fog blends a surface toward fogColor by its distance d from the camera (m):
//   Linear              f = clamp01((end − d) / (end − start))
//   Exponential         f = exp(−density × d)
//   ExponentialSquared  f = exp(−(density × d)²)
// where f is the fraction of the surface's own colour that remains. The sky turns
// to fogColor toward the horizon so that distant terrain melts into it.

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class Scene;
namespace internal {
template <typename T>
class Registry;
}

class RenderSettings : public Component {
public:
    enum class FogMode { Off, Linear, Exponential, ExponentialSquared };

    FogMode fogMode = FogMode::ExponentialSquared;
    /// RGB 0…1.
    Vector3 fogColor{0.72f, 0.80f, 0.88f};
    /// 1/m, for the exponential modes.
    float fogDensity = 0.00006f;
    /// m, for the linear mode.
    float fogStartDistance = 500.0f;
    float fogEndDistance = 25000.0f;
    /// How much the fog towards the sun takes the sun light's colour (0: none; the
    /// haze glows around a low sun as the sky does).
    float fogSunGlow = 0.0f;

    /// RGB 0…1: ambient light from above and from below (blended by the surface's slope).
    Vector3 ambientSkyColor{0.42f, 0.48f, 0.58f};
    Vector3 ambientGroundColor{0.26f, 0.24f, 0.20f};
    float ambientIntensity = 1.0f;

    /// Degrees: apparent diameter of the sun's disc in the sky.
    float sunSize = 1.2f;

    /// The first enabled settings of the scene, or null.
    static RenderSettings* Of(const Scene& scene);

    void OnEnable() override;
    void OnDisable() override;
    static void DeclareFields(FieldList& f);

private:
    friend class internal::Registry<RenderSettings>;
    int registrySlot_ = -1;
};

} // namespace engine

#pragma once
// The colours of the sky and of the light for a height of the sun: bright blue day,
// orange dawn and dusk, blue twilight, a dark night lit by the moon. One function of
// the sun's and the moon's altitude, so that light, fog, ambient, the sky dome and
// the clouds always agree. RGB 0…1.

#include "engine/math/Types.h"
#include "engine/render/MeshBuilder.h"

namespace vyr::environment {

struct SkyLighting {
    engine::Vector3 sunColor{1.0f};
    /// Multiplies the sun light's own fade (SunPosition::LightIntensity).
    float sunStrength = 1.0f;
    engine::Vector3 moonColor{0.6f, 0.66f, 0.8f};
    engine::Vector3 ambientSky{0.42f, 0.48f, 0.58f};
    engine::Vector3 ambientGround{0.26f, 0.24f, 0.20f};
    engine::Vector3 fogColor{0.70f, 0.78f, 0.87f};
    /// How much the haze towards the sun takes its colour (RenderSettings::fogSunGlow).
    float fogSunGlow = 0.15f;
    engine::MeshBuilder::SkyColors dome;
    /// 0…1: how much the stars show.
    float stars = 0.0f;
    /// Lit and shaded sides of a cloud.
    engine::Vector3 cloudLit{1.0f}, cloudShade{0.7f};

    /// Degrees above the horizon; moonLight 0…1 the moon's light reaching the ground.
    static SkyLighting For(float sunAltitudeDegrees, float moonLight);
};

} // namespace vyr::environment

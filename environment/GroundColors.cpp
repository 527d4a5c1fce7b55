#include "environment/GroundColors.h"

#include "game/LandUse.h"

#include <algorithm>
#include <array>

namespace vyr::environment {

namespace {

using engine::Vector3;

struct Shade {
    Vector3 summer, winter;
};

// By LandUse value.
const std::array<Shade, kLandUseCount> kShades{{
    {{0.50f, 0.47f, 0.36f}, {0.46f, 0.44f, 0.36f}}, // sea floor
    {{0.72f, 0.67f, 0.52f}, {0.66f, 0.62f, 0.52f}}, // beach
    {{0.80f, 0.80f, 0.74f}, {0.76f, 0.76f, 0.72f}}, // chalk cliff
    {{0.30f, 0.44f, 0.18f}, {0.34f, 0.38f, 0.22f}}, // pasture
    {{0.58f, 0.54f, 0.30f}, {0.42f, 0.36f, 0.24f}}, // wheat (stubble in winter)
    {{0.40f, 0.32f, 0.22f}, {0.38f, 0.30f, 0.22f}}, // ploughed
    {{0.38f, 0.52f, 0.20f}, {0.32f, 0.40f, 0.22f}}, // green crops
    {{0.15f, 0.25f, 0.10f}, {0.24f, 0.22f, 0.17f}}, // woods (bare in winter)
    {{0.52f, 0.45f, 0.40f}, {0.50f, 0.45f, 0.42f}}, // town roofs and streets
    {{0.48f, 0.54f, 0.28f}, {0.46f, 0.48f, 0.32f}}, // chalk downs
    {{0.40f, 0.36f, 0.24f}, {0.38f, 0.33f, 0.26f}}, // heath
    {{0.36f, 0.50f, 0.22f}, {0.36f, 0.42f, 0.25f}}, // airfield grass
}};

} // namespace

engine::Vector4 GroundColor(uint8_t landUse, float height, float normalUp, float variation, bool winter)
{
    const Shade& shade = kShades[landUse < kLandUseCount ? landUse : uint8_t(LandUse::Pasture)];
    Vector3 c = winter ? shade.winter : shade.summer;
    variation = std::clamp(variation, 0.0f, 1.0f);
    c *= 0.88f + 0.24f * variation;
    // Steep ground: chalk on the downs and cliffs, rock elsewhere.
    const float steep = std::clamp((0.86f - normalUp) / 0.12f, 0.0f, 1.0f);
    const bool chalk = landUse == uint8_t(LandUse::Downs) || landUse == uint8_t(LandUse::Cliff);
    const Vector3 face = chalk ? Vector3(0.82f, 0.82f, 0.76f) : Vector3(0.46f, 0.43f, 0.38f);
    if (landUse != uint8_t(LandUse::Sea)) c += (face - c) * steep;
    // Winter frost on the highest ground.
    if (winter && height > 350.0f) c += (Vector3(0.88f, 0.9f, 0.93f) - c) * std::clamp((height - 350.0f) / 250.0f, 0.0f, 0.7f);
    return {c, 1.0f};
}

} // namespace vyr::environment

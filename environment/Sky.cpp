/*
 * Works out the light of the moment and hands it to whatever shows it. Build makes the dome and
 * stars once; each frame LateUpdate moves this object to the camera and calls Apply, which derives
 * a SkyLighting from the sun's altitude and the moon light's strength and passes it to the lights,
 * fog, stars, clouds and dome. The targets are optional pointers, and one left null is skipped.
 */
#include "environment/Sky.h"

#include "environment/Clouds.h"
#include "environment/Sun.h"

#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Random.h"
#include "engine/scene/Profiler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace vyr::environment {

namespace {

constexpr float kDeg = 57.29577951f;
constexpr float kStarRadius = 30000.0f;

// Small quads on a sphere facing its centre, brighter ones rarer.
engine::Mesh StarField(int count, uint64_t seed)
{
    engine::Random random(seed);
    std::vector<engine::Vector3> v, n;
    std::vector<engine::Vector4> c;
    std::vector<uint32_t> idx;
    for (int i = 0; i < count; ++i) {
        engine::Vector3 d = random.OnUnitSphere();
        // Directions well below the horizon are mirrored upwards, so few quads are spent where
        // they would not be seen, while a band just under the horizon keeps its stars.
        if (d.y < -0.2f) d.y = -d.y;
        d = glm::normalize(d);
        // Near the vertical the cross product with up would shrink towards zero and could not be
        // normalised, so forward takes its place.
        const engine::Vector3 side = glm::normalize(glm::cross(d, std::abs(d.y) > 0.9f ? engine::kForward : engine::kUp));
        const engine::Vector3 up = glm::cross(side, d);
        // Cubing makes bright stars rare: a draw of 0.5 gives b = 0.125, hence a half-width of
        // about 24 m at 30 km and an alpha of about 0.34.
        const float b = std::pow(random.Value(), 3.0f);
        const float size = kStarRadius * (0.0007f + 0.0009f * b);
        const engine::Vector3 p = d * kStarRadius;
        const engine::Vector4 color(0.75f + 0.25f * random.Value(), 0.8f, 0.75f + 0.25f * random.Value(), 0.25f + 0.75f * b);
        const uint32_t first = uint32_t(v.size());
        for (const engine::Vector2 k : {engine::Vector2(-1, -1), engine::Vector2(1, -1), engine::Vector2(1, 1), engine::Vector2(-1, 1)}) {
            v.push_back(p + (side * k.x + up * k.y) * size);
            n.push_back(-d);
            c.push_back(color);
        }
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(first + k);
    }
    engine::Mesh mesh("Stars");
    mesh.SetVertices(std::move(v));
    mesh.SetNormals(std::move(n));
    mesh.SetColors(std::move(c));
    mesh.SetIndices(std::move(idx));
    return mesh;
}

} // namespace

void Sky::Build()
{
    // The checks on dome and starMaterial let Build run again without making second copies.
    if (!dome) {
        engine::SceneObject* o = GetScene().CreateObject("Sky Dome", &GetTransform());
        dome = o->AddComponent<engine::MeshRenderer>();
        dome->SetSharedMaterial(engine::Material::Create("Sky", engine::Material::Shader::Sky));
    }
    if (!starMaterial) {
        engine::SceneObject* o = GetScene().CreateObject("Stars", &GetTransform());
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = std::make_shared<engine::Mesh>(StarField(1600, 77));
        starMaterial = engine::Material::Create("Stars", engine::Material::Shader::Unlit);
        starMaterial->blend = engine::Material::Blend::Additive;
        starMaterial->fog = false;
        starMaterial->doubleSided = true;
        starMaterial->renderQueue = -10;
        // Alpha is the stars' brightness and starts at zero; Apply sets it from the lighting.
        starMaterial->color = engine::Vector4(1.0f, 1.0f, 1.0f, 0.0f);
        r->SetSharedMaterial(starMaterial);
    }
    // No sun can stand at this altitude, so the Apply that follows is bound to build the dome's
    // mesh.
    domeAltitude_ = -1000.0f;
    Apply();
}

void Sky::Apply()
{
    // Without a sun the sky is lit as if it stood 30 degrees up.
    const float sunAltitude = sun ? float(sun->SunInSky().altitude) * kDeg : 30.0f;
    // An intensity of 0.09 gives a glow of 0.5, and anything from 0.18 up counts as full.
    const float moonGlow = moonLight ? std::min(1.0f, moonLight->intensity / 0.18f) : 0.0f;
    lighting_ = SkyLighting::For(sunAltitude, moonGlow);
    if (sunLight) {
        sunLight->color = lighting_.sunColor;
        sunLight->intensity = SunPosition::LightIntensity(sunAltitude) * lighting_.sunStrength;
    }
    if (moonLight) moonLight->color = lighting_.moonColor;
    if (settings) {
        settings->ambientSkyColor = lighting_.ambientSky;
        settings->ambientGroundColor = lighting_.ambientGround;
        // Inside a cloud the world is lost in its grey-white.
        const engine::Camera* cam = engine::Camera::Main(GetScene());
        // Zero without clouds or a camera, which leaves the fog values below at their clear-air
        // settings.
        const float inside = clouds && cam ? clouds->Inside(cam->GetTransform().Position()) : 0.0f;
        const engine::Vector3 cloud = (lighting_.cloudLit + lighting_.cloudShade) * 0.5f;
        settings->fogColor = lighting_.fogColor + (cloud - lighting_.fogColor) * inside;
        // The blend is linear: halfway in, the default density rises from 0.000055 to about 0.003,
        // and the sun's glow in the fog is halved.
        settings->fogDensity = fogDensity + (0.006f - fogDensity) * inside;
        settings->fogSunGlow = lighting_.fogSunGlow * (1.0f - inside);
    }
    if (starMaterial) starMaterial->color.a = lighting_.stars;
    const engine::Vector3 towardSun = sun ? SunPosition::DirectionTo(sun->SunInSky()) : engine::kUp;
    if (clouds) clouds->SetLighting(lighting_, towardSun);
    // The dome's gradient is baked into its vertices: rebuilt when the sun has moved.
    if (dome && (std::abs(sunAltitude - domeAltitude_) > 0.3f || glm::dot(towardSun, domeSun_) < 0.99998f)) {
        domeAltitude_ = sunAltitude;
        domeSun_ = towardSun;
        dome->mesh = std::make_shared<engine::Mesh>(engine::MeshBuilder::SkyDome(lighting_.dome, -towardSun));
    }
}

void Sky::LateUpdate()
{
    VYR_PROFILE_SCOPE("sky");
    // With no camera the sky stays where it was, but the lighting is still brought up to date.
    if (const engine::Camera* cam = engine::Camera::Main(GetScene())) GetTransform().SetPosition(cam->GetTransform().Position());
    Apply();
}

} // namespace vyr::environment

#include "weapons/OrdnanceMeshes.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

#include <cmath>
#include <map>
#include <utility>

namespace vyr {

namespace {

using engine::MeshBuilder;

// Radius share of the body at a share of the length, nose (0) to tail (1).
std::shared_ptr<engine::Mesh> Lofted(float length, float diameter, const std::vector<std::pair<float, float>>& profile)
{
    MeshBuilder::Loft loft;
    loft.color = engine::Vector4(0.32f, 0.34f, 0.26f, 1.0f);
    for (const auto& [at, radius] : profile) {
        MeshBuilder::LoftSection s;
        s.center = engine::Vector3(0.0f, 0.0f, (0.5f - at) * length);
        const float d = std::max(radius * diameter, 0.002f);
        s.outline = MeshBuilder::Ellipse(d, d, 12);
        loft.sections.push_back(std::move(s));
    }
    return std::make_shared<engine::Mesh>(MeshBuilder::LoftedBody(loft));
}

using Key = std::pair<float, float>;

} // namespace

std::shared_ptr<engine::Mesh> OrdnanceMeshes::Bomb(float length, float diameter)
{
    static std::map<Key, std::shared_ptr<engine::Mesh>> cache;
    auto& m = cache[{length, diameter}];
    if (!m)
        m = Lofted(length, diameter,
                   {{0.0f, 0.05f}, {0.06f, 0.7f}, {0.15f, 1.0f}, {0.6f, 1.0f}, {0.85f, 0.55f}, {1.0f, 0.45f}});
    return m;
}

std::shared_ptr<engine::Mesh> OrdnanceMeshes::Rocket(float length, float diameter)
{
    static std::map<Key, std::shared_ptr<engine::Mesh>> cache;
    auto& m = cache[{length, diameter}];
    if (!m) m = Lofted(length, diameter, {{0.0f, 0.05f}, {0.12f, 1.0f}, {1.0f, 1.0f}});
    return m;
}

std::shared_ptr<engine::Material> OrdnanceMeshes::Paint()
{
    static const std::shared_ptr<engine::Material> paint =
        engine::Material::Create("Ordnance", engine::Material::Shader::SimpleLit);
    return paint;
}

void OrdnanceMeshes::AddLook(engine::SceneObject& object, std::shared_ptr<engine::Mesh> mesh)
{
    auto* r = object.AddComponent<engine::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetSharedMaterial(Paint());
}

} // namespace vyr

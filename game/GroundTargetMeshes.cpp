#include "game/GroundTargetMeshes.h"

#include "aircraft/AircraftMeshes.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace vyr {

namespace {

using engine::Matrix4;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

Matrix4 At(const Vector3& p) { return glm::translate(Matrix4(1.0f), p); }

Mesh Combined(const std::vector<std::pair<Mesh, Matrix4>>& parts)
{
    std::vector<engine::CombineInstance> instances;
    for (const auto& [m, t] : parts) instances.push_back({&m, t, -1});
    Mesh out("Ground Target");
    out.CombineMeshes(instances);
    return out;
}

// An outline swept along z from −length/2 to +length/2.
Mesh Prism(std::vector<Vector2> outline, float length, const Vector4& color)
{
    MeshBuilder::Loft loft;
    loft.color = color;
    for (float z : {-0.5f * length, 0.5f * length}) loft.sections.push_back({Vector3(0.0f, 0.0f, z), outline});
    return MeshBuilder::LoftedBody(loft);
}

Mesh Hangar(const Vector3& s, const Vector4& color)
{
    std::vector<Vector2> arch;
    constexpr int n = 12;
    for (int i = 0; i <= n; ++i) {
        const float a = 3.14159265f * float(i) / float(n);
        arch.emplace_back(0.5f * s.x * std::cos(a), s.y * std::sin(a));
    }
    return Prism(arch, s.z, color);
}

Mesh Tank(const Vector3& s, const Vector4& color)
{
    MeshBuilder::Loft drum;
    drum.color = color;
    drum.axis = engine::kUp;
    drum.right = engine::kRight;
    for (float y : {0.0f, s.y}) drum.sections.push_back({Vector3(0.0f, y, 0.0f), MeshBuilder::Ellipse(s.x, s.x, 20)});
    MeshBuilder::Loft bank = drum;
    bank.color = Vector4(0.33f, 0.36f, 0.22f, 1.0f);
    bank.sections = {{Vector3(0.0f), MeshBuilder::Ellipse(s.x * 1.6f, s.x * 1.6f, 20)},
                     {Vector3(0.0f, 0.35f * s.y, 0.0f), MeshBuilder::Ellipse(s.x * 1.15f, s.x * 1.15f, 20)}};
    return Combined({{MeshBuilder::LoftedBody(drum), Matrix4(1.0f)}, {MeshBuilder::LoftedBody(bank), Matrix4(1.0f)}});
}

Mesh Hut(const Vector3& s, const Vector4& color)
{
    const float wall = 0.7f * s.y;
    const std::vector<Vector2> roof{{-0.55f * s.x, 0.0f}, {0.55f * s.x, 0.0f}, {0.0f, s.y - wall}};
    return Combined({{MeshBuilder::Box(Vector3(s.x, wall, s.z), color), At(Vector3(0.0f, 0.5f * wall, 0.0f))},
                     {Prism(roof, s.z * 1.05f, Vector4(0.25f, 0.22f, 0.2f, 1.0f)), At(Vector3(0.0f, wall, 0.0f))}});
}

Mesh Parked(const Vector3& s, const Vector4& color)
{
    const AircraftMeshes::Placeholder p = AircraftMeshes::PlaceholderFighter(color, Vector4(0.6f, 0.63f, 0.62f, 1.0f));
    // The placeholder is drawn about its centre; parked, its wheels stand on the ground.
    return Combined({{*p.airframe, At(Vector3(0.0f, 0.45f * s.y, 0.0f))}, {*p.propeller, At(Vector3(0.0f, 0.45f * s.y, 4.0f))}});
}

} // namespace

std::shared_ptr<Mesh> GroundTargetMeshes::Intact(const std::string& shape, const Vector3& size, const Vector4& color)
{
    using Key = std::tuple<std::string, float, float, float, float, float, float>;
    static std::map<Key, std::shared_ptr<Mesh>> cache;
    auto& m = cache[Key{shape, size.x, size.y, size.z, color.x, color.y, color.z}];
    if (m) return m;
    if (shape == "hangar") m = std::make_shared<Mesh>(Hangar(size, color));
    else if (shape == "tank") m = std::make_shared<Mesh>(Tank(size, color));
    else if (shape == "hut") m = std::make_shared<Mesh>(Hut(size, color));
    else if (shape == "aircraft") m = std::make_shared<Mesh>(Parked(size, color));
    else m = std::make_shared<Mesh>(Combined({{MeshBuilder::Box(size, color), At(Vector3(0.0f, 0.5f * size.y, 0.0f))}}));
    return m;
}

std::shared_ptr<Mesh> GroundTargetMeshes::Wreck(const Vector3& size)
{
    static std::map<std::tuple<float, float, float>, std::shared_ptr<Mesh>> cache;
    auto& m = cache[{size.x, size.y, size.z}];
    if (!m) {
        const float h = std::max(0.15f * size.y, 0.4f);
        const Vector4 soot(0.08f, 0.07f, 0.06f, 1.0f);
        m = std::make_shared<Mesh>(Combined({{MeshBuilder::Box(Vector3(size.x, h, size.z), soot), At(Vector3(0.0f, 0.5f * h, 0.0f))},
                                             {MeshBuilder::Box(Vector3(0.4f * size.x, 2.0f * h, 0.3f * size.z), soot),
                                              At(Vector3(0.1f * size.x, h, -0.2f * size.z))}}));
    }
    return m;
}

} // namespace vyr

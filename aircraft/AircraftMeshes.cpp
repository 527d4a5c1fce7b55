#include "aircraft/AircraftMeshes.h"

#include "engine/math/Scalar.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

namespace vyr {

using engine::Mesh;
using engine::MeshBuilder;
using engine::Vector3;
using engine::Vector4;

namespace {

Vector3 SafeNormalize(const Vector3& v, const Vector3& fallback)
{
    const float len = glm::length(v);
    return (len > 1e-12f && std::isfinite(len)) ? v / len : fallback;
}

// The top side's colour above a slightly downward normal, the under side's below it.
void Paint(Mesh& mesh, const Vector4& top, const Vector4& bottom)
{
    std::vector<Vector4> colors(mesh.VertexCount());
    for (size_t i = 0; i < colors.size(); ++i) colors[i] = mesh.Normals()[i].y > -0.15f ? top : bottom;
    mesh.SetColors(std::move(colors));
}

Mesh Mirrored(const Mesh& m)
{
    Mesh out;
    const engine::CombineInstance ci{&m, glm::scale(engine::Matrix4(1.0f), Vector3(-1.0f, 1.0f, 1.0f)), -1};
    out.CombineMeshes({&ci, 1});
    return out;
}

} // namespace

float AircraftMeshes::NacaThickness(float x, float thicknessRatio)
{
    x = engine::Clamp01(x);
    // Half-thickness polynomial, last coefficient −0.1036 for a closed trailing edge.
    const float half = 5.0f * thicknessRatio *
                       (0.2969f * std::sqrt(x) - 0.1260f * x - 0.3516f * x * x + 0.2843f * x * x * x -
                        0.1036f * x * x * x * x);
    return std::max(0.0f, 2.0f * half);
}

MeshBuilder::ThicknessProfile AircraftMeshes::Naca4(float thicknessRatio)
{
    return [thicknessRatio](float x) { return NacaThickness(x, thicknessRatio); };
}

Mesh AircraftMeshes::Wing(const Panel& p)
{
    MeshBuilder::ProfiledSurface s;
    s.stations = MeshBuilder::PanelStations(p.rootLeading, p.rootTrailing, p.tipLeading, p.tipTrailing, p.up,
                                            p.spanSegments);
    s.thickness = p.thickness ? p.thickness : Naca4(0.12f);
    s.chordSegments = p.chordSegments;
    s.closeRoot = p.closeRoot;
    s.closeTip = p.closeTip;
    s.color = p.color;
    s.name = "Airfoil";
    return MeshBuilder::Surface(s);
}

Mesh AircraftMeshes::PropellerBlades(const PropellerShape& shape)
{
    const int blades = std::clamp(shape.blades, 1, 16);
    const float radius = std::isfinite(shape.radius) ? std::max(shape.radius, 0.01f) : 1.0f;
    const float hub = std::isfinite(shape.hubRadius) ? std::clamp(shape.hubRadius, 0.0f, radius * 0.9f) : 0.0f;
    const int spans = std::clamp(shape.spanSegments, 1, 64);
    const float angle75 =
        std::clamp(std::isfinite(shape.bladeAngle) ? shape.bladeAngle : 25.0f, 0.0f, 85.0f) * engine::Deg2Rad;
    // Constant geometric pitch: tan(beta(r)) × 2πr is the same at every radius.
    const float pitch = 2.0f * engine::kPi * 0.75f * radius * std::tan(angle75);
    std::vector<Mesh> meshes;
    for (int k = 0; k < blades; ++k) {
        const float phi = 2.0f * engine::kPi * float(k) / float(blades);
        const Vector3 radial(std::cos(phi), std::sin(phi), 0.0f);
        const Vector3 tangential = glm::cross(engine::kForward, radial);
        MeshBuilder::ProfiledSurface blade;
        for (int j = 0; j <= spans; ++j) {
            const float t = float(j) / float(spans);
            const float r = hub + (radius - hub) * t;
            // Rounded tip: the chord closes over the outer tenth of the blade.
            const float tipRound = std::sqrt(std::max(0.0f, 1.0f - std::pow(std::max(0.0f, (t - 0.9f) / 0.1f), 2.0f)));
            const float chord = (shape.rootChord + (shape.tipChord - shape.rootChord) * t) * std::max(tipRound, 0.25f);
            const float beta = std::atan2(pitch, 2.0f * engine::kPi * std::max(r, 1e-3f));
            const Vector3 leadDir = tangential * std::cos(beta) + engine::kForward * std::sin(beta);
            const Vector3 axisPoint = radial * r;
            MeshBuilder::SurfaceStation st;
            st.leading = axisPoint + leadDir * (0.35f * chord);
            st.trailing = axisPoint - leadDir * (0.65f * chord);
            Vector3 up = SafeNormalize(glm::cross(radial, st.trailing - st.leading), engine::kForward);
            if (glm::dot(up, engine::kForward) < 0.0f) up = -up;
            st.up = up;
            blade.stations.push_back(st);
        }
        blade.thickness = Naca4(shape.thicknessRatio);
        blade.chordSegments = shape.chordSegments;
        blade.color = shape.color;
        blade.name = "Blade";
        meshes.push_back(MeshBuilder::Surface(blade));
    }
    std::vector<engine::CombineInstance> parts;
    for (const Mesh& m : meshes) parts.push_back({&m, engine::Matrix4(1.0f), -1});
    Mesh out("Propeller");
    out.CombineMeshes(parts);
    return out;
}

Mesh AircraftMeshes::Clustered(const Mesh& mesh, float cell)
{
    const auto& v = mesh.Vertices();
    if (!(cell > 0.0f) || v.empty()) return mesh;
    std::map<std::tuple<int, int, int>, uint32_t> cells;
    std::vector<uint32_t> remap(v.size());
    std::vector<Vector3> pos, nor;
    std::vector<Vector4> col;
    std::vector<engine::Vector2> uv;
    std::vector<int> count;
    for (size_t i = 0; i < v.size(); ++i) {
        const auto key = std::make_tuple(int(std::floor(v[i].x / cell)), int(std::floor(v[i].y / cell)),
                                         int(std::floor(v[i].z / cell)));
        auto [it, added] = cells.emplace(key, uint32_t(pos.size()));
        if (added) {
            pos.push_back(v[i]);
            nor.push_back(i < mesh.Normals().size() ? mesh.Normals()[i] : engine::kUp);
            col.push_back(i < mesh.Colors().size() ? mesh.Colors()[i] : Vector4(1.0f));
            uv.push_back(i < mesh.Uv().size() ? mesh.Uv()[i] : engine::Vector2(0.0f));
            count.push_back(1);
        } else {
            pos[it->second] += v[i];
            ++count[it->second];
        }
        remap[i] = it->second;
    }
    for (size_t k = 0; k < pos.size(); ++k) pos[k] /= float(count[k]);
    std::vector<uint32_t> idx;
    const auto& in = mesh.Indices();
    for (size_t t = 0; t + 2 < in.size(); t += 3) {
        const uint32_t a = remap[in[t]], b = remap[in[t + 1]], c = remap[in[t + 2]];
        if (a != b && b != c && a != c) idx.insert(idx.end(), {a, b, c});
    }
    Mesh out(mesh.name + " Far");
    out.Set(std::move(pos), std::move(nor), std::move(col), std::move(uv), std::move(idx));
    return out;
}

AircraftMeshes::Placeholder AircraftMeshes::PlaceholderFighter(const Vector4& top, const Vector4& bottom)
{
    struct S {
        float z, w, h, y;
    };
    MeshBuilder::Loft body;
    const S sections[] = {{-5.2f, 0.10f, 0.30f, 0.30f}, {-4.0f, 0.38f, 0.60f, 0.18f}, {-2.0f, 0.78f, 1.02f, 0.06f},
                          {0.0f, 1.00f, 1.30f, 0.0f},   {1.5f, 1.05f, 1.32f, 0.0f},   {3.0f, 1.00f, 1.15f, -0.05f},
                          {3.9f, 0.86f, 0.95f, -0.05f}, {4.3f, 0.72f, 0.76f, -0.05f}};
    for (const S& s : sections) body.sections.push_back({{0.0f, s.y, s.z}, MeshBuilder::Ellipse(s.w, s.h, 20)});
    Mesh fuselage = MeshBuilder::LoftedBody(body);
    Paint(fuselage, top, bottom);

    MeshBuilder::Loft hood;
    const S canopySections[] = {{-0.7f, 0.10f, 0.10f, 0.62f}, {0.0f, 0.56f, 0.52f, 0.62f}, {1.2f, 0.60f, 0.56f, 0.62f},
                                {1.8f, 0.20f, 0.16f, 0.58f}};
    for (const S& s : canopySections) hood.sections.push_back({{0.0f, s.y, s.z}, MeshBuilder::Ellipse(s.w, s.h, 16)});
    hood.color = {0.20f, 0.26f, 0.32f, 1.0f};
    const Mesh canopy = MeshBuilder::LoftedBody(hood);

    // One panel per surface: its corners (root leading, root trailing, tip leading, tip
    // trailing), thickness ratio and which side is up.
    auto panel = [](const Vector3& rl, const Vector3& rt, const Vector3& tl, const Vector3& tt, float thickness,
                    const Vector3& up = engine::kUp) {
        Panel p;
        p.rootLeading = rl;
        p.rootTrailing = rt;
        p.tipLeading = tl;
        p.tipTrailing = tt;
        p.thickness = Naca4(thickness);
        p.up = up;
        return p;
    };
    Panel wing = panel({0.45f, -0.35f, 1.6f}, {0.45f, -0.35f, -0.7f}, {5.5f, -0.02f, 0.85f}, {5.5f, -0.02f, -0.25f}, 0.14f);
    wing.spanSegments = 3;
    Mesh rightWing = Wing(wing);
    Paint(rightWing, top, bottom);
    Mesh rightTail = Wing(panel({0.15f, 0.25f, -4.05f}, {0.15f, 0.25f, -5.05f}, {2.0f, 0.25f, -4.55f},
                                {2.0f, 0.25f, -5.10f}, 0.10f));
    Paint(rightTail, top, bottom);
    Panel fin = panel({0.0f, 0.40f, -3.85f}, {0.0f, 0.40f, -5.20f}, {0.0f, 1.90f, -4.80f}, {0.0f, 1.90f, -5.30f}, 0.10f,
                      engine::kRight);
    fin.color = top;
    const Mesh finMesh = Wing(fin);

    const Mesh leftWing = Mirrored(rightWing), leftTail = Mirrored(rightTail);
    const Mesh* parts[] = {&fuselage, &canopy, &rightWing, &leftWing, &rightTail, &leftTail, &finMesh};
    std::vector<engine::CombineInstance> instances;
    for (const Mesh* m : parts) instances.push_back({m, engine::Matrix4(1.0f), -1});
    Placeholder out;
    out.airframe = std::make_shared<Mesh>("Airframe");
    out.airframe->CombineMeshes(instances);

    PropellerShape prop;
    prop.radius = 1.6f;
    const Mesh blades = PropellerBlades(prop);
    MeshBuilder::Loft cone;
    cone.sections.push_back({{0.0f, 0.0f, -0.25f}, MeshBuilder::Ellipse(0.62f, 0.62f, 16)});
    cone.sections.push_back({{0.0f, 0.0f, 0.25f}, MeshBuilder::Ellipse(0.45f, 0.45f, 16)});
    cone.sections.push_back({{0.0f, 0.0f, 0.60f}, MeshBuilder::Ellipse(0.05f, 0.05f, 16)});
    cone.color = {0.75f, 0.12f, 0.10f, 1.0f};
    const Mesh spinner = MeshBuilder::LoftedBody(cone);
    const engine::CombineInstance propParts[] = {{&blades, engine::Matrix4(1.0f), -1},
                                                 {&spinner, engine::Matrix4(1.0f), -1}};
    out.propeller = std::make_shared<Mesh>("Propeller");
    out.propeller->CombineMeshes(propParts);
    return out;
}

} // namespace vyr

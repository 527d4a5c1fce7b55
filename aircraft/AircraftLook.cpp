#include "aircraft/AircraftLook.h"

#include "aircraft/AircraftAnimator.h"
#include "crew/CrewBody.h"
#include "aircraft/AircraftCockpit.h"
#include "aircraft/AircraftEffects.h"
#include "aircraft/AircraftMeshes.h"
#include "aircraft/AircraftPaint.h"
#include "aircraft/VyrAircraft.h"
#include "core/ObjectLOD.h"
#include "core/ObjectMaterials.h"
#include "crew/CrewMember.h"
#include "flight/BoundedAirframe.h"
#include "flight/Engine.h"
#include "flight/ControlSurface.h"
#include "flight/Flap.h"
#include "flight/Fuselage.h"
#include "flight/HydraulicSystem.h"
#include "flight/Propeller.h"
#include "flight/ShapedAirframe.h"
#include "flight/Slat.h"
#include "flight/Wheel.h"

#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Debug.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <map>

namespace vyr {

using engine::Matrix4;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using Finish = AircraftShape::Finish;
using Role = AircraftLook::Role;

namespace {

constexpr Vector4 kTyre{0.09f, 0.09f, 0.09f, 1.0f};
constexpr Vector4 kHub{0.55f, 0.56f, 0.58f, 1.0f};
constexpr Vector4 kLeg{0.62f, 0.63f, 0.65f, 1.0f};
constexpr Vector4 kDark{0.10f, 0.10f, 0.10f, 1.0f};
constexpr Vector4 kMetal{0.55f, 0.55f, 0.57f, 1.0f};
constexpr int kRing = 24; // points around a fuselage station

Vector3 SafeNormalize(const Vector3& v, const Vector3& fallback)
{
    const float len = glm::length(v);
    return (len > 1e-9f && std::isfinite(len)) ? v / len : fallback;
}

// The superellipse outline of a station, centred between its top and bottom.
std::vector<Vector2> Outline(const AircraftShape::Section& s, int points = kRing)
{
    std::vector<Vector2> out(static_cast<size_t>(points));
    const float e = 2.0f / std::max(s.squareness, 1.0f);
    const float hw = std::max(s.width, 1e-3f) * 0.5f, hh = std::max(s.top - s.bottom, 1e-3f) * 0.5f;
    for (int i = 0; i < points; ++i) {
        const float a = 2.0f * engine::kPi * float(i) / float(points);
        const float c = std::cos(a), sn = std::sin(a);
        out[size_t(i)] = {hw * std::copysign(std::pow(std::fabs(c), e), c), hh * std::copysign(std::pow(std::fabs(sn), e), sn)};
    }
    return out;
}

AircraftShape::Section Lerp(const AircraftShape::Section& a, const AircraftShape::Section& b, float z)
{
    const float t = std::fabs(b.z - a.z) > 1e-6f ? (z - a.z) / (b.z - a.z) : 0.0f;
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    return {z, mix(a.width, b.width), mix(a.top, b.top), mix(a.bottom, b.bottom), mix(a.squareness, b.squareness),
            mix(a.x, b.x)};
}

Mesh LoftOf(const std::vector<AircraftShape::Section>& sections, const Vector4& color, bool capStart = true,
            bool capEnd = true)
{
    MeshBuilder::Loft loft;
    for (const auto& s : sections)
        loft.sections.push_back({{s.x, 0.5f * (s.top + s.bottom), s.z}, Outline(s)});
    loft.color = color;
    loft.capStart = capStart;
    loft.capEnd = capEnd;
    return MeshBuilder::LoftedBody(loft);
}

Mesh Tube(const Vector3& from, const Vector3& to, float radius, const Vector4& color, int points = 10)
{
    MeshBuilder::Loft loft;
    loft.axis = SafeNormalize(to - from, engine::kForward);
    loft.right = std::fabs(loft.axis.x) < 0.9f ? engine::kRight : engine::kUp;
    loft.sections.push_back({from, MeshBuilder::Ellipse(2.0f * radius, 2.0f * radius, points)});
    loft.sections.push_back({to, MeshBuilder::Ellipse(2.0f * radius, 2.0f * radius, points)});
    loft.color = color;
    return MeshBuilder::LoftedBody(loft);
}

Mesh Placed(const Mesh& m, const Matrix4& transform)
{
    Mesh out(m.name);
    const engine::CombineInstance ci{&m, transform, -1};
    out.CombineMeshes({&ci, 1});
    return out;
}

Mesh Mirrored(const Mesh& m) { return Placed(m, glm::scale(Matrix4(1.0f), Vector3(-1.0f, 1.0f, 1.0f))); }

Mesh Combined(const std::vector<Mesh>& meshes, const char* name)
{
    std::vector<engine::CombineInstance> parts;
    for (const Mesh& m : meshes)
        if (m.VertexCount() > 0) parts.push_back({&m, Matrix4(1.0f), -1});
    Mesh out(name);
    out.CombineMeshes(parts);
    return out;
}

// A tyre with its hub: a short loft across x, radius r, width w, centred on the origin.
Mesh WheelMesh(float r, float w)
{
    MeshBuilder::Loft tyre;
    tyre.axis = engine::kRight;
    tyre.right = engine::kForward;
    const float rows[][2] = {{-0.5f, 0.62f}, {-0.42f, 0.93f}, {-0.2f, 1.0f}, {0.2f, 1.0f}, {0.42f, 0.93f}, {0.5f, 0.62f}};
    for (const auto& row : rows)
        tyre.sections.push_back({engine::kRight * (row[0] * w), MeshBuilder::Ellipse(2.0f * r * row[1], 2.0f * r * row[1], 20)});
    tyre.color = kTyre;
    Mesh hub = Tube(engine::kRight * (-0.52f * w), engine::kRight * (0.52f * w), 0.6f * r, kHub, 14);
    return Combined({MeshBuilder::LoftedBody(tyre), hub}, "Wheel");
}

Vector4 FinishColour(Finish f, const Vector4& colour)
{
    switch (f) {
    case Finish::Dark: return kDark;
    case Finish::Metal: return kMetal;
    case Finish::Colour: return colour;
    default: return Vector4(1.0f);
    }
}

// How a lifting surface's section is shared between a fixed part and the moving part cut
// out of it: chord fractions of each along the whole section, and the whole section's
// quarter-chord line the tip rounds toward.
struct SectionGroup {
    Vector3 leRoot, leTip, teRoot, teTip; // root frame, whole section
};

struct SurfaceInput {
    const ShapedAirframe* part = nullptr;
    Vector3 lb, tb, lt, tt; // root frame
};

float ChordFraction(const SectionGroup& g, const Vector3& p, float t)
{
    const Vector3 le = g.leRoot + (g.leTip - g.leRoot) * t, te = g.teRoot + (g.teTip - g.teRoot) * t;
    const Vector3 chord = te - le;
    const float len2 = glm::dot(chord, chord);
    return len2 > 1e-9f ? engine::Clamp01(glm::dot(p - le, chord) / len2) : 0.0f;
}

// The span fraction 0…1 of point p along the group's leading edge.
float SpanFraction(const SectionGroup& g, const Vector3& p)
{
    const Vector3 span = (g.leTip + g.teTip - g.leRoot - g.teRoot) * 0.5f;
    const float len2 = glm::dot(span, span);
    return len2 > 1e-9f ? engine::Clamp01(glm::dot(p - (g.leRoot + g.teRoot) * 0.5f, span) / len2) : 0.0f;
}

Mesh SurfaceMesh(const SurfaceInput& in, const SectionGroup& g, const AircraftShape::Surface& settings, bool bothEnds,
                 const Vector3& upSide, bool moving)
{
    // Chord share of this part in the whole section, at its root.
    const float f0 = ChordFraction(g, in.lb, 0.0f), f1 = std::max(ChordFraction(g, in.tb, 0.0f), f0 + 0.02f);
    const float ratio = settings.thickness;
    const float share = f1 - f0;
    MeshBuilder::ThicknessProfile profile = [f0, share, ratio](float x) {
        return AircraftMeshes::NacaThickness(f0 + x * share, ratio) / share;
    };
    const bool round = settings.tipRound > 0.0f;
    const int spans = round ? 10 : 2;
    auto stations = MeshBuilder::PanelStations(in.lb, in.tb, in.lt, in.tt, upSide, spans);
    if (round) {
        const float r = settings.tipRound;
        for (auto& st : stations) {
            const float t = SpanFraction(g, (st.leading + st.trailing) * 0.5f);
            const float outer = bothEnds ? std::fabs(2.0f * t - 1.0f) : t;
            const float u = (outer - (1.0f - r)) / r;
            const float factor = u > 0.0f ? std::max(0.12f, std::sqrt(std::max(0.0f, 1.0f - u * u))) : 1.0f;
            const Vector3 le = g.leRoot + (g.leTip - g.leRoot) * t, te = g.teRoot + (g.teTip - g.teRoot) * t;
            const Vector3 q = le + (te - le) * 0.3f;
            st.leading = q + (st.leading - q) * factor;
            st.trailing = q + (st.trailing - q) * factor;
        }
    }
    MeshBuilder::ProfiledSurface s;
    s.stations = std::move(stations);
    s.thickness = profile;
    s.chordSegments = moving ? 6 : 12;
    s.name = "Surface";
    return MeshBuilder::Surface(s);
}

// Node path under the root, "/"-separated ("" for the root).
std::string PathOf(const engine::Transform& node, const engine::Transform& root)
{
    std::string path;
    for (const engine::Transform* t = &node; t && t != &root; t = t->Parent())
        path = path.empty() ? t->Object().Name() : t->Object().Name() + "/" + path;
    return path;
}

const engine::Transform* NodeAt(const engine::Transform& root, const std::string& path)
{
    return path.empty() ? &root : root.Find(path);
}

Matrix4 RootToNode(const engine::Transform& node, const engine::Transform& root)
{
    return node.WorldToLocalMatrix() * root.LocalToWorldMatrix();
}

// Gives every triangle the atlas view its face looks along: shared corners of
// triangles of different views are split.
void ApplyAtlas(Mesh& mesh, bool painted, const Vector3& min, const Vector3& max)
{
    const auto& v = mesh.Vertices();
    if (!painted) {
        mesh.SetUv(std::vector<Vector2>(v.size(), Vector2(AircraftLook::kWhiteU, AircraftLook::kWhiteV)));
        return;
    }
    std::vector<Vector3> pos = v, nor = mesh.Normals();
    std::vector<Vector4> col = mesh.Colors();
    if (col.size() != pos.size()) col.assign(pos.size(), Vector4(1.0f));
    if (nor.size() != pos.size()) nor.assign(pos.size(), engine::kUp);
    std::vector<uint32_t> idx = mesh.Indices();
    std::vector<int> viewOf(pos.size(), -1);
    std::vector<Vector2> uv(pos.size());
    std::map<std::pair<uint32_t, int>, uint32_t> split;
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        const Vector3 n = glm::cross(pos[idx[t + 1]] - pos[idx[t]], pos[idx[t + 2]] - pos[idx[t]]);
        const Vector3 nn = SafeNormalize(n, engine::kUp);
        const int view = std::fabs(nn.x) > 0.7f ? (nn.x < 0.0f ? 2 : 3) : (nn.y >= -0.25f ? 0 : 1);
        for (int k = 0; k < 3; ++k) {
            uint32_t& i = idx[t + size_t(k)];
            if (viewOf[i] == -1 || viewOf[i] == view) {
                viewOf[i] = view;
                uv[i] = AircraftLook::AtlasUv(pos[i], view, min, max);
                continue;
            }
            const auto key = std::make_pair(i, view);
            auto it = split.find(key);
            if (it == split.end()) {
                const uint32_t j = uint32_t(pos.size());
                pos.push_back(pos[i]);
                nor.push_back(nor[i]);
                col.push_back(col[i]);
                uv.push_back(AircraftLook::AtlasUv(pos[i], view, min, max));
                viewOf.push_back(view);
                it = split.emplace(key, j).first;
            }
            i = it->second;
        }
    }
    mesh.Set(std::move(pos), std::move(nor), std::move(col), std::move(uv), std::move(idx));
}

// Drops the triangles `gone` picks (by their corners).
template <class Pick>
void CutAway(Mesh& mesh, Pick gone)
{
    const auto& v = mesh.Vertices();
    std::vector<uint32_t> kept;
    const auto& in = mesh.Indices();
    kept.reserve(in.size());
    for (size_t i = 0; i + 2 < in.size(); i += 3)
        if (!gone(v[in[i]], v[in[i + 1]], v[in[i + 2]])) kept.insert(kept.end(), {in[i], in[i + 1], in[i + 2]});
    mesh.SetIndices(std::move(kept));
}

void TurnInsideOut(Mesh& mesh)
{
    std::vector<uint32_t> idx = mesh.Indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) std::swap(idx[i + 1], idx[i + 2]);
    std::vector<Vector3> normals = mesh.Normals();
    for (Vector3& n : normals) n = -n;
    mesh.SetNormals(std::move(normals));
    mesh.SetIndices(std::move(idx));
}

// The fuselage node that carries the station at z.
std::string NodeHolding(const std::vector<AircraftShape::FuselageNode>& nodes, float z)
{
    for (const auto& n : nodes)
        if (z >= n.from) return n.node;
    return nodes.empty() ? std::string() : nodes.back().node;
}

// The height of the opening's sides at a station: the hood's foot, or a share of the
// station's half-height above its middle.
float SillHeight(const AircraftLook::Cockpit& c, const AircraftShape::Cockpit& data, const AircraftShape::Section& s)
{
    return c.sill > -1e8f ? c.sill : 0.5f * (s.top + s.bottom) + data.sill * 0.5f * (s.top - s.bottom);
}

// The pilot's office from his eye (the first crew member's "Default POV", root frame) and the
// hull's stations: the panel `panelAhead` before the eye, its top on the coaming.
template <class StationAt>
AircraftLook::Cockpit PlaceCockpit(const VyrAircraft& aircraft, const AircraftShape& shape, StationAt at)
{
    AircraftLook::Cockpit c;
    if (aircraft.crew.empty() || !aircraft.crew[0] || shape.fuselage.size() < 2) return c;
    const engine::Transform* pov = aircraft.crew[0]->GetTransform().Find("Default POV");
    if (!pov) return c;
    const AircraftShape::Cockpit& data = shape.cockpit;
    c.present = true;
    c.eye = aircraft.GetTransform().InverseTransformPoint(pov->Position());
    c.panelZ = c.eye.z + data.panelAhead;
    const AircraftShape::Section under = at(c.eye.z);
    const bool withinStations = c.eye.z < shape.fuselage.front().z && c.eye.z > shape.fuselage.back().z;
    c.opened = withinStations && c.eye.y > under.top;
    // The panel stays behind the windscreen: the foot of the first glazing ahead of the eye.
    if (c.opened)
        for (const AircraftShape::Body& b : shape.bodies) {
            if (b.finish != AircraftShape::Finish::Glass || b.kind != AircraftShape::Body::Kind::Loft) continue;
            float front = -1e9f;
            for (const auto& s : b.sections) front = std::max(front, s.z);
            if (front > c.eye.z) c.panelZ = std::min(c.panelZ, front - 0.02f);
            // The hood over the eye sits on the sills.
            float back = 1e9f, foot = 1e9f;
            for (const auto& s : b.sections) {
                back = std::min(back, s.z);
                foot = std::min(foot, s.bottom);
            }
            if (front >= c.eye.z && back <= c.eye.z) c.sill = foot;
        }
    const AircraftShape::Section ahead = at(c.panelZ);
    // Within a glazed nose the panel hangs a little below the eye, clear of the view ahead.
    c.coaming = c.opened ? std::min(ahead.top, c.eye.y - 0.08f) : c.eye.y - 0.15f;
    c.panelWidth = data.panelWidth;
    if (c.opened) {
        // Between the sills: wider, their rims would run across its lower corners.
        float half = 0.0f;
        const float middle = 0.5f * (ahead.top + ahead.bottom);
        for (const Vector2& p : Outline(ahead))
            if (middle + p.y >= SillHeight(c, shape.cockpit, ahead) - 1e-4f) half = std::max(half, std::fabs(p.x));
        c.panelWidth = std::clamp(2.0f * half - 0.01f, 0.2f, data.panelWidth);
    }
    c.panelHeight = data.panelHeight;
    c.openFrom = c.panelZ + 0.01f;
    c.openTo = c.eye.z - data.openingBack;
    return c;
}

// Default stations when the type has no shape file: the fuselage sections' boxes.
void DefaultFuselage(const VyrAircraft& aircraft, AircraftShape& shape)
{
    const engine::Transform& root = aircraft.GetTransform();
    struct Piece {
        std::string node;
        float front, back, width, top, bottom;
    };
    std::vector<Piece> pieces;
    for (const BoundedAirframe* b : aircraft.Object().GetComponentsInChildren<BoundedAirframe>()) {
        if (!dynamic_cast<const Fuselage*>(b)) continue;
        const Matrix4 m = glm::inverse(RootToNode(b->GetTransform(), root));
        const Vector3 c = Vector3(m * Vector4(b->bounds.center, 1.0f));
        const Vector3 s = b->bounds.size;
        pieces.push_back({PathOf(b->GetTransform(), root), c.z + 0.5f * s.z, c.z - 0.5f * s.z, s.x, c.y + 0.5f * s.y,
                          c.y - 0.5f * s.y});
    }
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.front > b.front; });
    shape.fuselage.clear();
    shape.fuselageNodes.clear();
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        const float taperFront = i == 0 ? 0.55f : 1.0f, taperBack = i + 1 == pieces.size() ? 0.25f : 1.0f;
        const float mid = 0.5f * (p.top + p.bottom), half = 0.5f * (p.top - p.bottom);
        shape.fuselage.push_back({p.front, p.width * taperFront, mid + half * taperFront, mid - half * taperFront, 2.4f});
        shape.fuselage.push_back({p.back + 0.01f, p.width * taperBack, mid + half * taperBack, mid - half * taperBack, 2.4f});
        shape.fuselageNodes.push_back({p.node, i + 1 == pieces.size() ? -1e3f : pieces[i + 1].front});
    }
    if (!shape.fuselageNodes.empty()) shape.fuselageNodes.front().from = pieces.size() > 1 ? pieces[1].front : -1e3f;
    std::sort(shape.fuselage.begin(), shape.fuselage.end(),
              [](const AircraftShape::Section& a, const AircraftShape::Section& b) { return a.z > b.z; });
}

// The torn skin round a cut: teeth of bared metal standing out of the outline (root
// frame) along `out`, and a dark face across it.
Mesh BrokenEdge(const std::vector<Vector3>& outline, const Vector3& out, float length)
{
    std::vector<Vector3> v;
    std::vector<Vector4> c;
    std::vector<uint32_t> idx;
    const size_t n = outline.size();
    if (n < 3) return Mesh("Broken Edge");
    Vector3 centre(0.0f);
    for (const Vector3& p : outline) centre += p / float(n);
    const Vector3 dir = SafeNormalize(out, engine::kForward);
    for (size_t k = 0; k < n; ++k) {
        const Vector3 a = outline[k], b = outline[(k + 1) % n];
        const float jag = 0.3f + 0.7f * float((k * 5 + 3) % 7) / 6.0f;
        const Vector3 tip = (a + b) * 0.5f + dir * (length * jag) + (centre - (a + b) * 0.5f) * 0.15f;
        const uint32_t base = uint32_t(v.size());
        v.insert(v.end(), {a, b, tip});
        c.insert(c.end(), {Vector4(0.62f, 0.62f, 0.60f, 1.0f), Vector4(0.62f, 0.62f, 0.60f, 1.0f), Vector4(0.45f, 0.44f, 0.42f, 1.0f)});
        idx.insert(idx.end(), {base, base + 1, base + 2});
    }
    const uint32_t mid = uint32_t(v.size());
    v.push_back(centre + dir * 0.01f);
    c.push_back(Vector4(0.05f, 0.05f, 0.05f, 1.0f));
    for (size_t k = 0; k < n; ++k) {
        v.push_back(outline[k] + dir * 0.01f);
        c.push_back(Vector4(0.08f, 0.08f, 0.08f, 1.0f));
        idx.insert(idx.end(), {mid, mid + 1 + uint32_t(k), mid + 1 + uint32_t((k + 1) % n)});
    }
    Mesh m("Broken Edge");
    m.Set(std::move(v), {}, std::move(c), {}, std::move(idx));
    m.RecalculateNormals();
    return m;
}

// The outline of a lifting surface's root chord: its profile, thickness ratio of the chord.
std::vector<Vector3> ChordOutline(const Vector3& le, const Vector3& te, const Vector3& up, float ratio)
{
    std::vector<Vector3> out;
    const float len = glm::length(te - le);
    const int n = 8;
    for (int i = 0; i <= n; ++i) {
        const float x = float(i) / float(n);
        out.push_back(le + (te - le) * x + up * (0.5f * AircraftMeshes::NacaThickness(x, ratio) * len + 0.004f));
    }
    for (int i = n - 1; i > 0; --i) {
        const float x = float(i) / float(n);
        out.push_back(le + (te - le) * x - up * (0.5f * AircraftMeshes::NacaThickness(x, ratio) * len + 0.004f));
    }
    return out;
}

std::map<std::string, std::shared_ptr<const AircraftLook::TypeLook>>& Cache()
{
    static std::map<std::string, std::shared_ptr<const AircraftLook::TypeLook>> cache;
    return cache;
}

} // namespace

Vector2 AircraftLook::AtlasUv(const Vector3& p, int view, const Vector3& min, const Vector3& max)
{
    const Vector3 size = glm::max(max - min, Vector3(1e-3f));
    // Each view fills its quarter with a 2 % margin; the side views keep their top tenth white.
    auto fit = [](float t) { return 0.01f + 0.48f * engine::Clamp01(t); };
    const float along = (max.z - p.z) / size.z;
    const float across = (p.x - min.x) / size.x;
    const float height = (max.y - p.y) / size.y;
    switch (view) {
    case 0: return {fit(across), fit(along)};
    case 1: return {0.5f + fit(across), fit(along)};
    case 2: return {fit(along), 0.5f + 0.05f + fit(height) * 0.9f};
    default: return {0.5f + fit(along), 0.5f + 0.05f + fit(height) * 0.9f};
    }
}

std::shared_ptr<AircraftLook::TypeLook> AircraftLook::Build(const VyrAircraft& aircraft, const AircraftShape& source)
{
    AircraftShape shape = source;
    if (shape.fuselage.size() < 2 || shape.fuselageNodes.empty()) DefaultFuselage(aircraft, shape);
    const engine::Transform& root = aircraft.GetTransform();
    auto look = std::make_shared<TypeLook>();

    // Everything is built in the root frame first (painted in it), then placed in its node's.
    struct Piece {
        std::string node;
        std::string name;
        Role role = Role::Fixed;
        Finish finish = Finish::Paint;
        Mesh mesh;
        Vector3 pivot{0.0f}, axis{1.0f, 0.0f, 0.0f};
        float angle = 0.0f;
        Vector3 slide{0.0f};
        std::string cutFrom = {};
    };
    std::vector<Piece> pieces;
    auto add = [&](std::string node, Mesh mesh, Finish finish, Role role = Role::Fixed, std::string name = {}) -> Piece& {
        pieces.push_back({std::move(node), std::move(name), role, finish, std::move(mesh)});
        return pieces.back();
    };

    // Fuselage stations, cut among their nodes.
    const auto& st = shape.fuselage;
    const auto& nodes = shape.fuselageNodes;
    auto at = [&](float z) {
        for (size_t i = 0; i + 1 < st.size(); ++i)
            if (z <= st[i].z && z >= st[i + 1].z) return Lerp(st[i], st[i + 1], z);
        return z > st.front().z ? st.front() : st.back();
    };
    look->cockpit = PlaceCockpit(aircraft, shape, at);
    const Cockpit& office = look->cockpit;
    auto sillAt = [&](float z) { return SillHeight(office, shape.cockpit, at(z)); };
    // The opening: the skin between its two end stations above the sills.
    // (`inset`: how far inside the skin the mesh lies.)
    auto open = [&](Mesh& mesh, float inset) {
        if (!office.opened) return;
        const float tol = inset + 1e-4f;
        CutAway(mesh, [&](const Vector3& a, const Vector3& b, const Vector3& c) {
            const float z = (a.z + b.z + c.z) / 3.0f;
            return z < office.openFrom - 1e-4f && z > office.openTo + 1e-4f && a.y >= sillAt(a.z) - tol &&
                   b.y >= sillAt(b.z) - tol && c.y >= sillAt(c.z) - tol;
        });
    };
    auto withStation = [&](std::vector<AircraftShape::Section>& part, float z) {
        for (const auto& s : part)
            if (std::fabs(s.z - z) < 1e-3f) return;
        part.push_back(at(z));
    };
    for (size_t n = 0; n < nodes.size() && st.size() >= 2; ++n) {
        const float hi = n == 0 ? st.front().z + 1.0f : nodes[n - 1].from;
        const float lo = n + 1 < nodes.size() ? nodes[n].from : st.back().z - 1.0f;
        std::vector<AircraftShape::Section> part;
        const float top = std::min(hi, st.front().z), bottom = std::max(lo, st.back().z);
        if (top <= bottom) continue;
        part.push_back(at(top));
        for (const auto& s : st)
            if (s.z < top && s.z > bottom) part.push_back(s);
        part.push_back(at(bottom));
        if (office.opened)
            for (float z : {office.openFrom, office.openTo})
                if (z < top && z > bottom) withStation(part, z);
        std::sort(part.begin(), part.end(), [](const auto& a, const auto& b) { return a.z > b.z; });
        // A node's end within the opening is no bulkhead: the lining closes the hull there.
        auto within = [&](float z) { return office.opened && z < office.openFrom && z > office.openTo; };
        Mesh hull = LoftOf(part, Vector4(1.0f), !within(part.front().z), !within(part.back().z));
        open(hull, 0.0f);
        add(nodes[n].node, std::move(hull), Finish::Paint);
        // The rear fuselage can break off behind the cockpit: its torn front and the stump.
        if (n > 0 && !nodes[n].node.empty() && nodes[n - 1].node.empty()) {
            const AircraftShape::Section cut = part.front();
            std::vector<Vector3> outline;
            const Vector3 c(cut.x, 0.5f * (cut.top + cut.bottom), cut.z);
            for (const Vector2& p : Outline(cut, 16)) outline.push_back(c + Vector3(p * 1.01f, 0.0f));
            add(nodes[n].node, BrokenEdge(outline, engine::kForward, 0.15f), Finish::Metal, Role::BrokenEdge, "Broken Edge");
            Piece& stump = add(nodes[n - 1].node, BrokenEdge(outline, engine::kBack, 0.15f), Finish::Metal, Role::Stump,
                               nodes[n].node + " Stump");
            stump.cutFrom = nodes[n].node;
        }
    }

    // The opening's lining, a little inside the skin and facing inward: the cockpit's walls,
    // floor, the bulkhead under the panel and the one behind the seat.
    if (office.opened) {
        std::vector<AircraftShape::Section> lining;
        for (float z : {office.openFrom, office.openTo}) lining.push_back(at(z));
        for (const auto& s : st)
            if (s.z < office.openFrom && s.z > office.openTo) withStation(lining, s.z);
        std::sort(lining.begin(), lining.end(), [](const auto& a, const auto& b) { return a.z > b.z; });
        for (auto& s : lining) {
            s.width -= 0.03f;
            s.top -= 0.015f;
            s.bottom += 0.015f;
        }
        Mesh inside = LoftOf(lining, kDark);
        TurnInsideOut(inside);
        open(inside, 0.016f);
        add(NodeHolding(nodes, office.eye.z), std::move(inside), Finish::Dark, Role::Fixed, "Cockpit Lining");
    }

    // Lifting surfaces from their quads; a moving part shares its section with the fixed part
    // above it.
    std::map<const ShapedAirframe*, SurfaceInput> inputs;
    for (const ShapedAirframe* a : aircraft.Object().GetComponentsInChildren<ShapedAirframe>()) {
        const std::optional<Quad> q = const_cast<ShapedAirframe*>(a)->CreateQuad();
        if (!q) continue;
        const Matrix4 m = glm::inverse(RootToNode(a->GetTransform(), root));
        auto w = [&](const Vector3& p) { return Vector3(m * Vector4(p, 1.0f)); };
        inputs[a] = {a, w(q->LeadingBot(false)), w(q->TrailingBot(false)), w(q->LeadingTop(false)), w(q->TrailingTop(false))};
    }
    auto isMoving = [](const ShapedAirframe* a) {
        return dynamic_cast<const ControlSurface*>(a) || dynamic_cast<const Flap*>(a) || dynamic_cast<const Slat*>(a);
    };
    for (auto& [part, in] : inputs) {
        const bool moving = isMoving(part);
        // The section: this part's leading edge (or its fixed parent's) to the trailing edge of
        // the moving part behind it (or its own).
        const SurfaceInput* fixed = &in;
        if (moving && !dynamic_cast<const Slat*>(part))
            if (const engine::Transform* up = part->GetTransform().Parent())
                if (const auto* p = up->Object().GetComponent<ShapedAirframe>(); p && inputs.count(p)) fixed = &inputs[p];
        const SurfaceInput* aft = moving ? &in : nullptr;
        if (!moving)
            for (const engine::Transform* child : part->GetTransform().Children())
                if (const auto* c = child->Object().GetComponent<ShapedAirframe>();
                    c && inputs.count(c) && !dynamic_cast<const Slat*>(c)) {
                    aft = &inputs[c];
                    break;
                }
        // Each quad tapers about its own quarter-chord, so a moving part's leading edge leaves
        // its fixed part's trailing edge toward the tip: the drawn part starts at that edge.
        SurfaceInput own = in;
        if (moving && fixed != &in && !dynamic_cast<const Slat*>(part)) {
            own.lb = fixed->tb;
            own.lt = fixed->tt;
        }
        SectionGroup g{fixed->lb, fixed->lt, aft ? aft->tb : fixed->tb, aft ? aft->tt : fixed->tt};
        if (dynamic_cast<const Slat*>(part)) g = {in.lb, in.lt, in.tb, in.tt};
        const Vector3 mid = (in.lb + in.tb) * 0.5f, tip = (in.lt + in.tt) * 0.5f;
        const bool vertical = std::fabs(tip.y - mid.y) > std::fabs(tip.x - mid.x);
        if (!vertical && tip.x > look->rightTip.x) look->rightTip = tip;
        const bool bothEnds = !vertical && mid.x < -0.1f && tip.x > 0.1f;
        const std::string name = part->Object().Name();
        const AircraftShape::Surface& settings =
            moving && fixed != &in ? shape.SurfaceFor(fixed->part->Object().Name()) : shape.SurfaceFor(name);
        Mesh mesh = SurfaceMesh(own, g, settings, bothEnds, vertical ? engine::kRight : engine::kUp, moving);
        Piece& piece = add(PathOf(part->GetTransform(), root), std::move(mesh), Finish::Paint);
        // A fixed panel on another (an outer wing) can be torn off it: its broken root, and
        // the stump it leaves.
        if (!moving)
            if (const engine::Transform* up = part->GetTransform().Parent())
                if (const auto* p = up->Object().GetComponent<ShapedAirframe>(); p && inputs.count(p)) {
                    const Vector3 normal = vertical ? engine::kRight : engine::kUp;
                    const auto outline = ChordOutline(g.leRoot, g.teRoot, normal, settings.thickness);
                    const Vector3 span = (tip - mid);
                    add(PathOf(part->GetTransform(), root), BrokenEdge(outline, -span, 0.12f), Finish::Metal,
                        Role::BrokenEdge, "Broken Edge");
                    Piece& stump = add(PathOf(*up, root), BrokenEdge(outline, span, 0.12f), Finish::Metal, Role::Stump,
                                       name + " Stump");
                    stump.cutFrom = PathOf(part->GetTransform(), root);
                }
        if (dynamic_cast<const ControlSurface*>(part) || dynamic_cast<const Flap*>(part)) {
            piece.role = dynamic_cast<const Flap*>(part) ? Role::Flap : Role::ControlSurface;
            piece.pivot = (own.lb + own.lt) * 0.5f;
            piece.axis = SafeNormalize(own.lt - own.lb, engine::kRight);
            // Positive angles lower the trailing edge.
            const Vector3 te = (in.tb + in.tt) * 0.5f - piece.pivot;
            if (glm::dot(glm::cross(piece.axis, te), engine::kUp) > 0.0f) piece.axis = -piece.axis;
            piece.angle = shape.flapAngle;
        }
    }

    // Wheels, their legs, the tail wheel's.
    const float fold = shape.gear.foldAngle;
    for (const Wheel* w : aircraft.Object().GetComponentsInChildren<Wheel>()) {
        const engine::Transform& node = w->GetTransform();
        const Vector3 c = root.InverseTransformPoint(node.Position());
        float r = w->radius;
        if (!(r > 0.0f))
            if (const auto* sphere = node.Object().GetComponent<engine::SphereCollider>()) r = sphere->Radius();
        r = r > 0.0f ? r : 0.3f;
        const float width = shape.gear.tyreWidth > 0.0f ? shape.gear.tyreWidth : 0.55f * r;
        const bool tail = std::fabs(c.x) < 0.05f;
        const float tyreWidth = tail ? std::min(width, 0.5f * r) : width;
        Piece& wheel = add(PathOf(node, root), Placed(WheelMesh(r, tyreWidth), glm::translate(Matrix4(1.0f), c)),
                           Finish::Colour, tail ? Role::TailWheel : Role::Wheel);
        const engine::Transform* strut = node.Parent();
        if (!strut) continue;
        Vector3 top = shape.gear.legTop;
        if (c.x < 0.0f) top.x = -top.x;
        // The tail wheel trails its fork's upright.
        if (tail) top = c + Vector3(0.0f, shape.gear.tailLeg, 0.6f * shape.gear.tailLeg);
        else top.z = c.z + (top.z - c.z);
        const float side = c.x < 0.0f ? -1.0f : 1.0f;
        const Vector3 hubEnd = c + Vector3(-side * 0.55f * tyreWidth, 0.0f, 0.0f);
        Mesh leg = tail ? Tube(c + Vector3(0, 0.02f, 0), top, shape.gear.legRadius * 0.7f, kLeg)
                        : Combined({Tube(hubEnd, Vector3(hubEnd.x, c.y + 0.1f, c.z), shape.gear.legRadius, kLeg),
                                    Tube(Vector3(hubEnd.x, c.y + 0.05f, c.z), top, shape.gear.legRadius, kLeg)},
                                   "Leg");
        Piece& legPiece = add(PathOf(*strut, root), std::move(leg), Finish::Colour, tail ? Role::TailLeg : Role::GearLeg);
        if (tail) {
            // The fork castors about the upright through its top.
            for (Piece* p : {&legPiece, &wheel}) {
                p->pivot = top;
                p->axis = engine::kUp;
            }
        } else {
            legPiece.pivot = top;
            Vector3 axis = SafeNormalize(shape.gear.foldAxis, engine::kForward);
            if (c.x < 0.0f) axis = Vector3(axis.x, -axis.y, -axis.z); // an axis mirrors as a pseudo-vector
            legPiece.axis = axis;
            legPiece.angle = fold;
            wheel.pivot = top;
            wheel.axis = axis;
            wheel.angle = fold;
        }
    }

    // The propeller: blades and spinner, the disc, the broken stub.
    for (const Propeller* p : aircraft.Object().GetComponentsInChildren<Propeller>()) {
        const engine::Transform& node = p->GetTransform();
        const auto& ps = shape.propeller;
        float radius = ps.radius;
        if (!(radius > 0.0f))
            if (const auto* sphere = node.Object().GetComponent<engine::SphereCollider>()) radius = sphere->Radius();
        radius = radius > 0.0f ? radius : 1.5f;
        AircraftMeshes::PropellerShape blades;
        blades.blades = ps.blades;
        blades.radius = radius;
        blades.hubRadius = ps.spinnerRadius * 0.8f;
        blades.rootChord = ps.rootChord;
        blades.tipChord = ps.tipChord;
        blades.bladeAngle = ps.bladeAngle;
        blades.color = kDark;
        Mesh bladeMesh = AircraftMeshes::PropellerBlades(blades);
        // Yellow tips: the outer 6 % of each blade.
        {
            std::vector<Vector4> colors(bladeMesh.VertexCount(), kDark);
            for (size_t i = 0; i < colors.size(); ++i) {
                const Vector3& v = bladeMesh.Vertices()[i];
                if (std::hypot(v.x, v.y) > 0.94f * radius) colors[i] = ps.tipColor;
            }
            bladeMesh.SetColors(std::move(colors));
        }
        std::vector<AircraftShape::Section> spinner;
        const float L = ps.spinnerLength, R = ps.spinnerRadius;
        for (float t : {0.0f, 0.3f, 0.55f, 0.75f, 0.9f, 1.0f}) {
            const float rr = R * std::sqrt(std::max(0.0f, 1.0f - t * t)) + 0.01f;
            spinner.push_back({L * t, 2.0f * rr, rr, -rr, 2.0f});
        }
        std::reverse(spinner.begin(), spinner.end());
        spinner.insert(spinner.begin() + long(spinner.size()), {-ps.spinnerBack, 2.0f * R, R, -R, 2.0f});
        // Built in the node's frame: these pieces already are (identity placement).
        const Matrix4 toRoot = glm::inverse(RootToNode(node, root));
        const std::string path = PathOf(node, root);
        Mesh hub = LoftOf(spinner, ps.spinnerColor);
        add(path, Placed(Combined({bladeMesh, hub}, "Propeller"), toRoot), Finish::Colour, Role::Propeller, "Blades");
        // The disc: a thin ring of the blades' sweep, drawn translucent while they turn fast.
        MeshBuilder::Loft disc;
        disc.sections.push_back({{0, 0, -0.005f}, MeshBuilder::Ellipse(2.0f * radius, 2.0f * radius, 40)});
        disc.sections.push_back({{0, 0, 0.005f}, MeshBuilder::Ellipse(2.0f * radius, 2.0f * radius, 40)});
        disc.color = Vector4(0.35f, 0.35f, 0.36f, 0.16f);
        add(path, Placed(MeshBuilder::LoftedBody(disc), toRoot), Finish::Colour, Role::Disc, "Disc");
        std::vector<Mesh> stubs;
        for (int k = 0; k < ps.blades; ++k) {
            const float a = 2.0f * engine::kPi * float(k) / float(ps.blades);
            const Vector3 dir(std::cos(a), std::sin(a), 0.0f);
            stubs.push_back(Tube(dir * (R * 0.7f), dir * (radius * 0.35f), 0.06f, kDark, 6));
        }
        stubs.push_back(hub);
        add(path, Placed(Combined(stubs, "Stub"), toRoot), Finish::Colour, Role::Stub, "Stub");
    }

    // The exhausts' outlet: the shape's, or beside the engine.
    look->exhaust = shape.exhaust;
    if (shape.exhaust.y < -99.0f)
        if (const Engine* e = aircraft.engines.empty() ? nullptr : aircraft.engines.front())
            look->exhaust = root.InverseTransformPoint(e->GetTransform().Position()) + Vector3(0.42f, 0.1f, 0.3f);

    // The shape file's bodies, mirrored where asked.
    for (const auto& b : shape.bodies) {
        const Vector4 colour = FinishColour(b.finish, b.color);
        Mesh mesh;
        switch (b.kind) {
        case AircraftShape::Body::Kind::Loft: mesh = LoftOf(b.sections, colour); break;
        case AircraftShape::Body::Kind::Box:
            mesh = Placed(MeshBuilder::Box(b.size, colour), glm::translate(Matrix4(1.0f), b.center));
            break;
        case AircraftShape::Body::Kind::Tube: mesh = Tube(b.from, b.to, b.radius, colour); break;
        }
        const bool canopy = b.node == "Canopy";
        auto opens = [&](Piece& piece) {
            piece.slide = Vector3(0.0f, 0.0f, -shape.canopy.slide);
            piece.pivot = shape.canopy.hingePoint;
            piece.axis = SafeNormalize(shape.canopy.hingeAxis, engine::kForward);
            piece.angle = shape.canopy.hingeAngle;
        };
        // Doors over the wheel wells close once the legs are up.
        const Role role = b.node == "Gear Doors" ? Role::GearDoors : Role::Fixed;
        if (canopy) opens(add(b.node, mesh, b.finish, Role::Canopy));
        else add(b.node, mesh, b.finish, role);
        // The glazing's frames: bars over its upper outline at the given stations.
        if (canopy && b.finish == Finish::Glass && b.kind == AircraftShape::Body::Kind::Loft) {
            std::vector<Mesh> bars;
            for (float z : shape.canopy.frames) {
                const auto& cs = b.sections;
                for (size_t i = 0; i + 1 < cs.size(); ++i) {
                    if (!(z <= cs[i].z && z >= cs[i + 1].z)) continue;
                    AircraftShape::Section at = Lerp(cs[i], cs[i + 1], z);
                    at.width += 0.02f;
                    at.top += 0.01f;
                    const std::vector<Vector2> ring = Outline(at, 16);
                    const Vector3 mid(at.x, 0.5f * (at.top + at.bottom), z);
                    for (size_t k = 0; k < ring.size(); ++k) {
                        const Vector3 p0 = mid + Vector3(ring[k], 0.0f), p1 = mid + Vector3(ring[(k + 1) % ring.size()], 0.0f);
                        if (p0.y > at.bottom + 0.03f && p1.y > at.bottom + 0.03f) bars.push_back(Tube(p0, p1, 0.012f, kDark, 5));
                    }
                    break;
                }
            }
            if (!bars.empty()) opens(add(b.node, Combined(bars, "Frames"), Finish::Dark, Role::Canopy, "Frames"));
        }
        if (!b.mirror.empty()) add(b.mirror, Mirrored(mesh), b.finish, b.mirror == "Gear Doors" ? Role::GearDoors : Role::Fixed);
    }

    // Bounds of the painted parts, then the atlas and each piece's own frame.
    Vector3 lo(1e9f), hi(-1e9f);
    for (const Piece& p : pieces)
        if (p.finish == Finish::Paint)
            for (const Vector3& v : p.mesh.Vertices()) {
                lo = glm::min(lo, v);
                hi = glm::max(hi, v);
            }
    if (lo.x > hi.x) lo = hi = Vector3(0.0f);
    look->boundsMin = lo;
    look->boundsMax = hi;
    look->span = hi - lo;

    // Merge the pieces of one node, finish and role into one mesh.
    std::map<std::tuple<std::string, int, int, std::string>, size_t> slot;
    for (Piece& p : pieces) {
        ApplyAtlas(p.mesh, p.finish == Finish::Paint, lo, hi);
        const auto key = std::make_tuple(p.node, int(p.finish == Finish::Glass), int(p.role), p.name);
        auto it = slot.find(key);
        if (it == slot.end()) {
            PartMesh pm;
            pm.node = p.node;
            pm.role = p.role;
            pm.finish = p.finish == Finish::Glass ? Finish::Glass : Finish::Paint;
            if (p.role == Role::Propeller || p.role == Role::Disc || p.role == Role::Stub) pm.finish = Finish::Colour;
            if (p.role == Role::BrokenEdge || p.role == Role::Stump) pm.finish = Finish::Metal;
            pm.cutFrom = p.cutFrom;
            const engine::Transform* node = NodeAt(root, p.node);
            if (!node) {
                engine::Debug::LogError("shape: no part node \"" + p.node + "\"; its body goes on the root",
                                        aircraft.Name());
                node = &root;
                pm.node.clear();
            }
            const std::string base = pm.node.empty() ? root.Object().Name() : node->Object().Name();
            pm.name = base + " " + (p.name.empty() ? (pm.finish == Finish::Glass ? "Glass" : "Look") : p.name);
            const Matrix4 toNode = RootToNode(*node, root);
            pm.mesh = std::make_shared<Mesh>(Placed(p.mesh, toNode));
            pm.mesh->name = pm.name;
            pm.pivot = Vector3(toNode * Vector4(p.pivot, 1.0f));
            pm.axis = SafeNormalize(Vector3(toNode * Vector4(p.axis, 0.0f)), engine::kRight);
            pm.angle = p.angle;
            pm.slide = Vector3(toNode * Vector4(p.slide, 0.0f));
            look->parts.push_back(std::move(pm));
            slot[key] = look->parts.size() - 1;
        } else {
            PartMesh& pm = look->parts[it->second];
            const Matrix4 toNode = RootToNode(*NodeAt(root, pm.node), root);
            const Mesh placed = Placed(p.mesh, toNode);
            const engine::CombineInstance ci[] = {{pm.mesh.get(), Matrix4(1.0f), -1}, {&placed, Matrix4(1.0f), -1}};
            Mesh merged(pm.name);
            merged.CombineMeshes(ci);
            *pm.mesh = std::move(merged);
        }
    }
    for (const PartMesh& pm : look->parts) look->triangles += pm.mesh->TriangleCount();

    look->paint = engine::Material::Create("Paint", engine::Material::Shader::FullLit);
    look->paint->smoothness = 0.35f;
    look->paint->mainTexture = AircraftPaint::Generate(shape.paint, lo, hi, aircraft.card.fileName);
    look->glass = engine::Material::Create("Glass", engine::Material::Shader::FullLit, {0.55f, 0.65f, 0.75f, 0.35f});
    look->glass->blend = engine::Material::Blend::Alpha;
    look->glass->smoothness = 0.9f;
    look->glass->renderQueue = 10;
    look->propeller = engine::Material::Create("Propeller", engine::Material::Shader::FullLit);
    look->propeller->smoothness = 0.3f;
    // Torn metal: its own material, so the level-of-detail manager never merges it and it
    // stays hidden until a part comes off.
    look->broken = engine::Material::Create("Torn Metal", engine::Material::Shader::FullLit);
    look->broken->doubleSided = true;
    look->disc = engine::Material::Create("Propeller Disc", engine::Material::Shader::Unlit);
    look->disc->blend = engine::Material::Blend::Alpha;
    look->disc->doubleSided = true;
    look->disc->renderQueue = 20;
    return look;
}

std::shared_ptr<const AircraftLook::TypeLook> AircraftLook::For(const VyrAircraft& aircraft)
{
    const std::string key = aircraft.card.aircraft.empty() ? aircraft.Name() : aircraft.card.aircraft;
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    static const AircraftShape kNone;
    const AircraftShape& shape = aircraft.card.shapeData ? *aircraft.card.shapeData : kNone;
    auto look = Build(aircraft, shape);
    cache[key] = look;
    return look;
}

void AircraftLook::ClearCache() { Cache().clear(); }

std::vector<const engine::Transform*> AircraftLook::Dress(VyrAircraft& aircraft)
{
    std::vector<const engine::Transform*> moving;
    // Dressed once: an aircraft initialized again keeps its look.
    if (aircraft.Object().GetComponent<AircraftAnimator>()) return moving;
    const std::shared_ptr<const TypeLook> look = For(aircraft);
    engine::Transform& root = aircraft.GetTransform();
    auto* animator = aircraft.Object().AddComponent<AircraftAnimator>();
    aircraft.Object().AddComponent<AircraftCockpit>();
    aircraft.Object().AddComponent<AircraftEffects>()->Build(look->exhaust, look->rightTip.x - 0.05f, look->rightTip.y,
                                                             look->rightTip.z);
    animator->look = look;
    engine::MeshRenderer* core = nullptr;
    for (const PartMesh& pm : look->parts) {
        engine::Transform* node = pm.node.empty() ? &root : root.Find(pm.node);
        if (!node) continue;
        engine::SceneObject* obj = aircraft.GetScene().CreateObject(pm.name, node);
        obj->SetLayer(node->Object().Layer());
        auto* r = obj->AddComponent<engine::MeshRenderer>();
        r->mesh = pm.mesh;
        switch (pm.finish) {
        case Finish::Glass: r->SetSharedMaterial(look->glass); break;
        case Finish::Colour: r->SetSharedMaterial(pm.role == Role::Disc ? look->disc : look->propeller); break;
        case Finish::Metal: r->SetSharedMaterial(look->broken); break;
        default: r->SetSharedMaterial(look->paint); break;
        }
        if (pm.node.empty() && pm.finish == Finish::Paint && !core) core = r;
        if (pm.role != Role::Fixed && pm.role != Role::BrokenEdge && pm.role != Role::Stump) moving.push_back(node);
        animator->Add(pm, obj->GetTransform(), *r);
    }
    // The fuselage core's renderer carries the paint every other painted part shares.
    if (core && aircraft.shaders) aircraft.shaders->Paint(*core);
    animator->Pose();
    // Every crew member in his seat, skinned and posed by his own animators.
    for (CrewMember* crew : aircraft.Object().GetComponentsInChildren<CrewMember>()) AddCrewBody(*crew);

    aircraft.renderers = aircraft.Object().GetComponentsInChildren<engine::MeshRenderer>();
    if (ObjectLOD* lod = aircraft.lod) {
        lod->mobileFiltersExceptions.insert(lod->mobileFiltersExceptions.end(), moving.begin(), moving.end());
        std::vector<const HydraulicSystem*> systems;
        for (const HydraulicSystem* h : aircraft.Object().GetComponentsInChildren<HydraulicSystem>()) systems.push_back(h);
        lod->hydraulics = [systems](const engine::Transform& t) {
            return std::any_of(systems.begin(), systems.end(),
                               [&](const HydraulicSystem* h) { return h->IsEssentialPart(t.Object()); });
        };
        // Far away a coarser copy will do: the far levels show an aircraft under a seventh of the
        // picture high, where a fifth of a metre is a pixel or two.
        lod->farMesh = [](const Mesh& full) { return std::make_shared<Mesh>(AircraftMeshes::Clustered(full, 0.22f)); };
        lod->Build(core ? core->SharedMaterial() : nullptr);
    }
    return moving;
}

} // namespace vyr

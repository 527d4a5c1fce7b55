#include "weapons/BulletHole.h"

#include "engine/assets/FieldRange.h"
#include "engine/math/Rotation.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <vector>

namespace vyr {

using engine::Vector3;
using engine::Vector4;

namespace {

constexpr int kSegments = 8;
constexpr int kVerticesPerHole = 1 + 2 * kSegments;
constexpr float kLift = 0.008f; // m off the skin, so that the mark is not lost in it

const std::shared_ptr<engine::Material>& HoleMaterial()
{
    static const std::shared_ptr<engine::Material> m = [] {
        auto mat = engine::Material::Create("Bullet Holes", engine::Material::Shader::Unlit);
        mat->blend = engine::Material::Blend::Alpha;
        mat->renderQueue = 5;
        mat->doubleSided = true; // the winding of a mark on a curved skin is not worth a check
        return mat;
    }();
    return m;
}

// Whether a node is drawn: a mesh of its own among its children.
bool Drawn(const engine::Transform& part)
{
    for (const engine::Transform* c : part.Children())
        if (const auto* r = c->Object().GetComponent<engine::MeshRenderer>(); r && r->mesh && c->Object().Name() != "Bullet Holes")
            return true;
    return false;
}

} // namespace

void BulletHole::Start()
{
    engine::Transform& own = GetTransform();
    // The hit collider is a part's node or a hull under it: the holes go on the first node
    // up the hierarchy that is drawn.
    engine::Transform* part = own.Parent();
    while (part && !Drawn(*part)) part = part->Parent();
    if (part) {
        // The effect faces into the skin and stands a little off it.
        const Vector3 into = part->InverseTransformDirection(own.Forward());
        const Vector3 at = part->InverseTransformPoint(own.Position());
        AddTo(*part, at + into * 0.045f, -into, size);
    }
    GetScene().Destroy(&Object());
}

void BulletHole::AddTo(engine::Transform& part, const Vector3& position, const Vector3& normal, float size)
{
    engine::MeshRenderer* holes = nullptr;
    if (engine::Transform* t = part.Find("Bullet Holes")) holes = t->Object().GetComponent<engine::MeshRenderer>();
    if (!holes) {
        engine::SceneObject* o = part.Object().GetScene().CreateObject("Bullet Holes", &part);
        o->SetLayer(part.Object().Layer());
        holes = o->AddComponent<engine::MeshRenderer>();
        holes->mesh = std::make_shared<engine::Mesh>("Bullet Holes");
        holes->SetSharedMaterial(HoleMaterial());
    }
    engine::Mesh& mesh = *holes->mesh;
    std::vector<Vector3> v = mesh.Vertices(), n = mesh.Normals();
    std::vector<Vector4> c = mesh.Colors();
    std::vector<uint32_t> idx = mesh.Indices();
    const int count = int(v.size()) / kVerticesPerHole;
    // Full: the oldest hole's place is taken.
    const int slot = count < kMaxHoles ? count : int(std::lround(std::fabs(position.x * 131.0f + position.z * 71.0f))) % kMaxHoles;
    if (slot == count) {
        v.resize(v.size() + kVerticesPerHole);
        n.resize(v.size());
        c.resize(v.size());
    }
    const Vector3 up = glm::normalize(normal);
    const Vector3 side = glm::normalize(glm::cross(up, std::fabs(up.y) < 0.9f ? engine::kUp : engine::kRight));
    const Vector3 other = glm::cross(up, side);
    const Vector3 centre = position + up * kLift;
    const size_t base = size_t(slot) * kVerticesPerHole;
    const float r = 0.5f * size;
    v[base] = centre;
    c[base] = {0.02f, 0.02f, 0.02f, 0.95f};
    for (int k = 0; k < kSegments; ++k) {
        // A ragged edge: each spoke a little longer or shorter.
        const float a = 2.0f * engine::kPi * float(k) / float(kSegments);
        const float jag = 0.75f + 0.5f * float((k * 7 + slot * 3) % 5) / 4.0f;
        const Vector3 dir = side * std::cos(a) + other * std::sin(a);
        v[base + 1 + size_t(k)] = centre + dir * (r * jag);
        c[base + 1 + size_t(k)] = {0.05f, 0.04f, 0.04f, 0.9f};
        v[base + 1 + kSegments + size_t(k)] = centre + dir * (2.1f * r * jag);
        c[base + 1 + kSegments + size_t(k)] = {0.62f, 0.62f, 0.60f, 0.0f};
    }
    for (size_t i = base; i < base + kVerticesPerHole; ++i) n[i] = up;
    if (slot == count) {
        const uint32_t b = uint32_t(base);
        for (int k = 0; k < kSegments; ++k) {
            const uint32_t i0 = b + 1 + uint32_t(k), i1 = b + 1 + uint32_t((k + 1) % kSegments);
            const uint32_t o0 = i0 + kSegments, o1 = i1 + kSegments;
            // Wound to face along the normal (clockwise seen from it in the engine's frame).
            for (uint32_t i : {b, i1, i0, i0, i1, o1, i0, o1, o0}) idx.push_back(i);
        }
    }
    mesh.Set(std::move(v), std::move(n), std::move(c), {}, std::move(idx));
}

void BulletHole::DeclareFields(engine::FieldList& f) { f.Add("size", &BulletHole::size, engine::FieldRange::Positive(1)); }

} // namespace vyr

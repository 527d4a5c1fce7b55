#include "engine/render/Mesh.h"

#include "engine/render/internal/GpuMesh.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace engine {

Mesh::Mesh() = default;
Mesh::Mesh(std::string n) : name(std::move(n)) {}
Mesh::~Mesh() = default;

Mesh::Mesh(const Mesh& o)
    : name(o.name), vertices_(o.vertices_), normals_(o.normals_), colors_(o.colors_), uv_(o.uv_),
      indices_(o.indices_), subMeshes_(o.subMeshes_), boneWeights_(o.boneWeights_), bindPoses_(o.bindPoses_),
      bounds_(o.bounds_)
{
}

Mesh& Mesh::operator=(const Mesh& o)
{
    if (this == &o) return *this;
    name = o.name;
    vertices_ = o.vertices_;
    normals_ = o.normals_;
    colors_ = o.colors_;
    uv_ = o.uv_;
    indices_ = o.indices_;
    subMeshes_ = o.subMeshes_;
    boneWeights_ = o.boneWeights_;
    bindPoses_ = o.bindPoses_;
    bounds_ = o.bounds_;
    Changed();
    return *this;
}

Mesh::Mesh(Mesh&& o) noexcept
    : name(std::move(o.name)), vertices_(std::move(o.vertices_)), normals_(std::move(o.normals_)),
      colors_(std::move(o.colors_)), uv_(std::move(o.uv_)), indices_(std::move(o.indices_)),
      subMeshes_(std::move(o.subMeshes_)), boneWeights_(std::move(o.boneWeights_)), bindPoses_(std::move(o.bindPoses_)),
      bounds_(o.bounds_), version_(o.version_ + 1), gpu_(std::move(o.gpu_))
{
    o.Clear();
}

Mesh& Mesh::operator=(Mesh&& o) noexcept
{
    if (this == &o) return *this;
    name = std::move(o.name);
    vertices_ = std::move(o.vertices_);
    normals_ = std::move(o.normals_);
    colors_ = std::move(o.colors_);
    uv_ = std::move(o.uv_);
    indices_ = std::move(o.indices_);
    subMeshes_ = std::move(o.subMeshes_);
    boneWeights_ = std::move(o.boneWeights_);
    bindPoses_ = std::move(o.bindPoses_);
    bounds_ = o.bounds_;
    // The GPU copy stays with this mesh's own buffers; the new contents upload at the next draw.
    Changed();
    o.Clear();
    return *this;
}

void Mesh::SetGpu(std::unique_ptr<internal::GpuMesh> gpu) const { gpu_ = std::move(gpu); }

void Mesh::Changed() { ++version_; }

void Mesh::SetVertices(std::vector<Vector3> vertices)
{
    vertices_ = std::move(vertices);
    RecalculateBounds();
    Changed();
}

void Mesh::SetNormals(std::vector<Vector3> normals)
{
    normals_ = std::move(normals);
    Changed();
}

void Mesh::SetColors(std::vector<Vector4> colors)
{
    colors_ = std::move(colors);
    Changed();
}

void Mesh::SetUv(std::vector<Vector2> uv)
{
    uv_ = std::move(uv);
    Changed();
}

void Mesh::SetIndices(std::vector<uint32_t> indices, std::vector<SubMesh> subMeshes)
{
    indices_ = std::move(indices);
    subMeshes_ = std::move(subMeshes);
    if (subMeshes_.empty() && !indices_.empty()) subMeshes_.push_back({0, uint32_t(indices_.size())});
    Changed();
}

void Mesh::SetSkin(std::vector<BoneWeights> weights, std::vector<Matrix4> bindPoses)
{
    boneWeights_ = std::move(weights);
    bindPoses_ = std::move(bindPoses);
    Changed();
}

void Mesh::Set(std::vector<Vector3> vertices, std::vector<Vector3> normals, std::vector<Vector4> colors,
               std::vector<Vector2> uv, std::vector<uint32_t> indices, std::vector<SubMesh> subMeshes)
{
    vertices_ = std::move(vertices);
    normals_ = std::move(normals);
    colors_ = std::move(colors);
    uv_ = std::move(uv);
    boneWeights_.clear();
    bindPoses_.clear();
    SetIndices(std::move(indices), std::move(subMeshes));
    RecalculateBounds();
}

void Mesh::Clear()
{
    vertices_.clear();
    normals_.clear();
    colors_.clear();
    uv_.clear();
    indices_.clear();
    subMeshes_.clear();
    boneWeights_.clear();
    bindPoses_.clear();
    bounds_ = {};
    Changed();
}

void Mesh::RecalculateNormals()
{
    std::vector<Vector3> n(vertices_.size(), Vector3(0.0f));
    const size_t count = vertices_.size();
    for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
        const uint32_t a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
        if (a >= count || b >= count || c >= count) continue;
        // Unnormalized cross product: longer for larger triangles, so they weigh more.
        const Vector3 f = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        n[a] += f;
        n[b] += f;
        n[c] += f;
    }
    for (Vector3& v : n) {
        const float len = glm::length(v);
        v = len > 0.0f ? v / len : kUp;
    }
    normals_ = std::move(n);
    Changed();
}

void Mesh::RecalculateBounds()
{
    bounds_ = {};
    for (const Vector3& v : vertices_) bounds_.Encapsulate(v);
}

bool Mesh::Validate(std::string& error) const
{
    const size_t n = vertices_.size();
    if (!normals_.empty() && normals_.size() != n) return error = "normals do not match the vertices", false;
    if (!colors_.empty() && colors_.size() != n) return error = "colours do not match the vertices", false;
    if (!uv_.empty() && uv_.size() != n) return error = "uv do not match the vertices", false;
    if (indices_.size() % 3 != 0) return error = "index count is not a multiple of 3", false;
    for (uint32_t i : indices_)
        if (i >= n) return error = "index " + std::to_string(i) + " beyond " + std::to_string(n) + " vertices", false;
    for (const SubMesh& s : subMeshes_)
        if (size_t(s.indexStart) + s.indexCount > indices_.size() || s.indexCount % 3 != 0)
            return error = "sub-mesh outside the index list", false;
    for (const Vector3& v : vertices_)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return error = "a vertex position is not finite", false;
    return ValidateSkin(error);
}

bool Mesh::ValidateSkin(std::string& error) const
{
    if (boneWeights_.empty() && bindPoses_.empty()) return true;
    if (boneWeights_.size() != vertices_.size()) return error = "bone weights do not match the vertices", false;
    if (bindPoses_.size() > size_t(kMaxSkinBones))
        return error = std::to_string(bindPoses_.size()) + " bind poses, more than " + std::to_string(kMaxSkinBones), false;
    for (const BoneWeights& w : boneWeights_) {
        float sum = 0.0f;
        for (int k = 0; k < 4; ++k) {
            if (!std::isfinite(w.weight[k]) || w.weight[k] < 0.0f) return error = "a bone weight is not finite and non-negative", false;
            if (w.weight[k] > 0.0f && w.bone[k] >= bindPoses_.size())
                return error = "bone " + std::to_string(w.bone[k]) + " beyond " + std::to_string(bindPoses_.size()) + " bind poses", false;
            sum += w.weight[k];
        }
        if (!(sum > 0.0f)) return error = "a vertex with no bone weight", false;
    }
    return true;
}

void Mesh::CombineMeshes(std::span<const CombineInstance> instances, bool mergeSubMeshes)
{
    std::vector<Vector3> v;
    std::vector<Vector3> nrm;
    std::vector<Vector4> col;
    std::vector<Vector2> tex;
    std::vector<uint32_t> idx;
    std::vector<SubMesh> subs;

    bool anyColors = false, anyUv = false;
    size_t vertexTotal = 0;
    for (const CombineInstance& ci : instances) {
        if (!ci.mesh) continue;
        anyColors |= !ci.mesh->colors_.empty();
        anyUv |= !ci.mesh->uv_.empty();
        vertexTotal += ci.mesh->vertices_.size();
    }
    v.reserve(vertexTotal);
    nrm.reserve(vertexTotal);
    if (anyColors) col.reserve(vertexTotal);
    if (anyUv) tex.reserve(vertexTotal);

    for (const CombineInstance& ci : instances) {
        const Mesh* m = ci.mesh;
        if (!m || m->vertices_.empty()) continue;
        // A copy of the source when it needs normals computed (never modifies the source).
        Mesh withNormals;
        if (m->normals_.size() != m->vertices_.size()) {
            withNormals = *m;
            withNormals.RecalculateNormals();
            m = &withNormals;
        }
        const uint32_t base = uint32_t(v.size());
        const glm::mat3 linear(ci.transform);
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
        const bool mirrored = glm::determinant(linear) < 0.0f;
        for (size_t i = 0; i < m->vertices_.size(); ++i) {
            v.push_back(Vector3(ci.transform * Vector4(m->vertices_[i], 1.0f)));
            const Vector3 n = normalMatrix * m->normals_[i];
            const float len = glm::length(n);
            nrm.push_back(len > 0.0f ? n / len : kUp);
            if (anyColors) col.push_back(m->colors_.size() == m->vertices_.size() ? m->colors_[i] : Vector4(1.0f));
            if (anyUv) tex.push_back(m->uv_.size() == m->vertices_.size() ? m->uv_[i] : Vector2(0.0f));
        }
        for (int s = 0; s < m->SubMeshCount(); ++s) {
            if (ci.subMeshIndex >= 0 && s != ci.subMeshIndex) continue;
            const SubMesh& sm = m->subMeshes_[size_t(s)];
            if (size_t(sm.indexStart) + sm.indexCount > m->indices_.size()) continue;
            const uint32_t start = uint32_t(idx.size());
            for (uint32_t k = 0; k + 2 < sm.indexCount; k += 3) {
                const uint32_t a = m->indices_[sm.indexStart + k];
                const uint32_t b = m->indices_[sm.indexStart + k + 1];
                const uint32_t c = m->indices_[sm.indexStart + k + 2];
                if (a >= m->vertices_.size() || b >= m->vertices_.size() || c >= m->vertices_.size()) continue;
                // A mirror turns the winding inside out: swap two corners to keep the front outside.
                idx.push_back(base + a);
                idx.push_back(base + (mirrored ? c : b));
                idx.push_back(base + (mirrored ? b : c));
            }
            if (!mergeSubMeshes) subs.push_back({start, uint32_t(idx.size()) - start});
        }
    }
    Set(std::move(v), std::move(nrm), std::move(col), std::move(tex), std::move(idx), std::move(subs));
}

} // namespace engine

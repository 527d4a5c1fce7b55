#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/scene/Transform.h"

#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <algorithm>

namespace engine {

namespace {

bool Skinnable(const Mesh* mesh, size_t bones)
{
    return mesh && mesh->HasSkin() && bones >= mesh->BindPoses().size();
}

} // namespace

std::vector<Matrix4> SkinnedMeshRenderer::BindPosesFromBones() const
{
    const Matrix4 toRenderer = GetTransform().WorldToLocalMatrix();
    std::vector<Matrix4> poses;
    poses.reserve(bones.size());
    for (const Transform* bone : bones)
        poses.push_back(bone ? glm::inverse(toRenderer * bone->LocalToWorldMatrix()) : Matrix4(1.0f));
    return poses;
}

void SkinnedMeshRenderer::Refit()
{
    fittedMesh_ = mesh.get();
    fittedVersion_ = mesh ? mesh->Version() : 0;
    boneBounds_.clear();
    if (!Skinnable(mesh.get(), bones.size())) return;
    const auto& poses = mesh->BindPoses();
    const auto& weights = mesh->BoneWeightList();
    const auto& vertices = mesh->Vertices();
    boneBounds_.assign(poses.size(), Bounds{});
    skin_.resize(poses.size());
    for (size_t i = 0; i < std::min(vertices.size(), weights.size()); ++i)
        for (int k = 0; k < 4; ++k)
            if (weights[i].weight[k] > 0.0f && weights[i].bone[k] < poses.size()) {
                const uint16_t b = weights[i].bone[k];
                boneBounds_[b].Encapsulate(Vector3(poses[b] * Vector4(vertices[i], 1.0f)));
            }
}

std::span<const Matrix4> SkinnedMeshRenderer::SkinMatrices()
{
    if (mesh.get() != fittedMesh_ || (mesh && mesh->Version() != fittedVersion_)) Refit();
    if (!Skinnable(mesh.get(), bones.size()) || boneBounds_.empty()) {
        bounds_ = mesh ? mesh->GetBounds() : Bounds{};
        return {};
    }
    const Matrix4 toRenderer = GetTransform().WorldToLocalMatrix();
    const auto& poses = mesh->BindPoses();
    bounds_ = {};
    for (size_t i = 0; i < poses.size(); ++i) {
        const Matrix4 bone = bones[i] ? toRenderer * bones[i]->LocalToWorldMatrix() : Matrix4(1.0f);
        skin_[i] = bone * poses[i];
        bounds_.Encapsulate(boneBounds_[i].Transformed(bone));
    }
    return {skin_.data(), poses.size()};
}

Bounds SkinnedMeshRenderer::LocalBounds() const
{
    // Before the first picture the pose is unknown: the mesh's own box.
    if (fittedMesh_ != mesh.get() || bounds_.Empty()) return mesh ? mesh->GetBounds() : Bounds{};
    return bounds_;
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out)
{
    out = mesh ? *mesh : Mesh();
    if (!mesh) return;
    std::vector<Vector3> positions, normals;
    SkinVertices(*mesh, SkinMatrices(), positions, mesh->Normals().empty() ? nullptr : &normals);
    out.SetVertices(std::move(positions));
    if (!normals.empty()) out.SetNormals(std::move(normals));
}

void SkinVertices(const Mesh& mesh, std::span<const Matrix4> skin, std::vector<Vector3>& positions,
                  std::vector<Vector3>* normals)
{
    const auto& vertices = mesh.Vertices();
    const auto& nrm = mesh.Normals();
    positions.assign(vertices.begin(), vertices.end());
    if (normals) normals->assign(nrm.begin(), nrm.end());
    if (!mesh.HasSkin() || skin.size() < mesh.BindPoses().size()) return;
    const auto& weights = mesh.BoneWeightList();
    // A mesh that fails validation is not drawn; here its vertices without weights stay put.
    for (size_t i = 0; i < std::min(vertices.size(), weights.size()); ++i) {
        // The same blend as the vertex shader: the weighted sum of the matrices, then the point.
        Matrix4 m(0.0f);
        for (int k = 0; k < 4; ++k)
            if (weights[i].weight[k] > 0.0f && weights[i].bone[k] < skin.size()) m += skin[weights[i].bone[k]] * weights[i].weight[k];
        positions[i] = Vector3(m * Vector4(vertices[i], 1.0f));
        if (normals && i < nrm.size()) {
            const Vector3 n = glm::mat3(m) * nrm[i];
            const float length = glm::length(n);
            (*normals)[i] = length > 1e-8f ? n / length : nrm[i];
        }
    }
}

} // namespace engine

#pragma once
// SkinnedMeshRenderer: draws a skinned mesh (Mesh::SetSkin) deformed by its bones.
// `bones` lists one transform per bind pose of the mesh, in the same order; each
// picture the renderer asks for the skin matrices
//     skin[i] = (renderer's world)⁻¹ × bones[i]'s world × bindPoses[i]
// (from the mesh's bind pose to its pose now, in the renderer's frame) and the vertex
// shader blends up to four of them per vertex. The same matrices serve the CPU
// skinning (SkinVertices) for tests and picking, so what is drawn and what is
// measured are one sum.
//
// Bounds follow the pose: each bone's share of the vertices is boxed once per mesh
// (in the bone's frame), and the drawn bounds are those boxes carried by their bones.
//
// The mesh may be swapped (a head-less mesh in first person) as long as both share the
// bind poses' order; the boxes are remade for the new one. A mesh without a skin, or
// with fewer bones than bind poses, is drawn rigid.

#include "engine/render/MeshRenderer.h"

#include <span>
#include <vector>

namespace engine {

class Transform;

class SkinnedMeshRenderer : public MeshRenderer {
public:
    SkinnedMeshRenderer() = default;

    std::vector<Transform*> bones;

    /// The bind poses that make the bones' current poses the bind pose of a mesh built in
    /// this renderer's frame: for each bone, its world to the renderer's frame, inverted.
    std::vector<Matrix4> BindPosesFromBones() const;

    /// Computes the skin matrices and the bounds for the bones' current poses; empty for a
    /// rigid draw. The renderer calls it once per picture; it allocates only when the mesh
    /// or the bone count changed.
    std::span<const Matrix4> SkinMatrices() override;
    Bounds LocalBounds() const override;

    /// The mesh as posed now, in the renderer's frame (for picking and tests).
    void BakeMesh(Mesh& out);

private:
    void Refit();

    std::vector<Matrix4> skin_;
    std::vector<Bounds> boneBounds_; ///< per bone: its vertices in its own frame
    Bounds bounds_;
    const Mesh* fittedMesh_ = nullptr;
    uint32_t fittedVersion_ = 0;
};

/// Blends the mesh's vertices (and, with `normals`, its normals) by the skin matrices
/// (one per bind pose): positions[i] = Σₖ weightₖ × skin[boneₖ] × vertex i. A mesh without
/// a skin, or too few matrices, gives its vertices unchanged. Resizes the outputs.
void SkinVertices(const Mesh& mesh, std::span<const Matrix4> skin, std::vector<Vector3>& positions,
                  std::vector<Vector3>* normals = nullptr);

} // namespace engine

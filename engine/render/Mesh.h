#pragma once
// Mesh: triangles built at run time, in the mesh's own frame (m). Every vertex has
// a position and may have a normal, a colour (RGBA 0…1, multiplied with the
// material's colour) and a texture coordinate; each of those lists is either empty
// or as long as the positions.
//
// Winding: a triangle (a, b, c) faces the side Cross(b − a, c − a) points to; seen
// from that side its corners turn clockwise, as is usual in the engine's
// left-handed frame. Back faces are culled unless the material is double-sided.
//
// Sub-meshes are ranges of the index list; a MeshRenderer draws sub-mesh i with its
// material i. With no sub-mesh declared, the whole index list is sub-mesh 0.
//
// A skinned mesh also has, per vertex, up to four bones with weights (indices into
// its bind poses, the matrices from the mesh's frame to each bone's frame in the pose
// the mesh was modelled in); SkinnedMeshRenderer draws it deformed by its bones.
//
// Meshes never touch OpenGL themselves: the Renderer makes the GPU copy the first
// time it draws one and again after each change, so meshes can be built headless.
// Meshes are shared between renderers through std::shared_ptr.

#include "engine/math/Types.h"
#include "engine/render/Bounds.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Mesh;
namespace internal {
struct GpuMesh;
}

/// The bones that move one vertex of a skinned mesh: up to four bind-pose indices with
/// weights (unused slots weigh 0; the weights of a vertex add up to 1).
struct BoneWeights {
    uint16_t bone[4] = {0, 0, 0, 0};
    float weight[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

/// Most bind poses a skinned mesh may have (the shaders' bone array).
inline constexpr int kMaxSkinBones = 32;

/// One mesh placed into a combination (see Mesh::CombineMeshes).
struct CombineInstance {
    const Mesh* mesh = nullptr;
    /// From the source mesh's frame into the combined mesh's frame.
    Matrix4 transform{1.0f};
    /// -1: every sub-mesh; otherwise only that one.
    int subMeshIndex = -1;
};

class Mesh {
public:
    struct SubMesh {
        uint32_t indexStart = 0;
        uint32_t indexCount = 0;
    };

    Mesh();
    explicit Mesh(std::string name);
    ~Mesh();
    /// Copies the geometry; the copy makes its own GPU copy when drawn.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    Mesh(Mesh&& other) noexcept;
    Mesh& operator=(Mesh&& other) noexcept;

    std::string name;

    const std::vector<Vector3>& Vertices() const { return vertices_; }
    const std::vector<Vector3>& Normals() const { return normals_; }
    const std::vector<Vector4>& Colors() const { return colors_; }
    const std::vector<Vector2>& Uv() const { return uv_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }

    /// Replaces the positions and recomputes the bounds.
    void SetVertices(std::vector<Vector3> vertices);
    void SetNormals(std::vector<Vector3> normals);
    void SetColors(std::vector<Vector4> colors);
    void SetUv(std::vector<Vector2> uv);
    /// Three indices per triangle; subMeshes empty makes the whole list one sub-mesh.
    void SetIndices(std::vector<uint32_t> indices, std::vector<SubMesh> subMeshes = {});
    /// The skin: one BoneWeights per vertex and the bind poses they index (both empty: rigid).
    void SetSkin(std::vector<BoneWeights> weights, std::vector<Matrix4> bindPoses);
    const std::vector<BoneWeights>& BoneWeightList() const { return boneWeights_; }
    const std::vector<Matrix4>& BindPoses() const { return bindPoses_; }
    bool HasSkin() const { return !bindPoses_.empty(); }
    /// Everything at once, for builders (bounds recomputed, the skin dropped).
    void Set(std::vector<Vector3> vertices, std::vector<Vector3> normals, std::vector<Vector4> colors,
             std::vector<Vector2> uv, std::vector<uint32_t> indices, std::vector<SubMesh> subMeshes = {});
    void Clear();

    int SubMeshCount() const { return int(subMeshes_.size()); }
    const SubMesh& GetSubMesh(int i) const { return subMeshes_[size_t(i)]; }

    size_t VertexCount() const { return vertices_.size(); }
    size_t TriangleCount() const { return indices_.size() / 3; }

    /// Area-weighted smooth normals from the triangles (vertices shared by index only).
    void RecalculateNormals();
    void RecalculateBounds();
    /// Local frame, m.
    const Bounds& GetBounds() const { return bounds_; }

    /// True when the mesh can be drawn as it is: attribute lists empty or as long as
    /// the positions, a whole number of triangles, every index and sub-mesh in range,
    /// every position finite, and a skin (if any) with a weight set per vertex, at most
    /// kMaxSkinBones bind poses, bone indices in range and weights finite, non-negative and
    /// not all 0. Otherwise `error` says what is wrong.
    bool Validate(std::string& error) const;

    /// Replaces this mesh by the listed meshes, each placed by its transform (normals
    /// follow, mirroring transforms keep triangles facing out). With mergeSubMeshes the
    /// result is one sub-mesh; otherwise each source sub-mesh stays one, in order.
    /// Missing colours become white, missing uv zero, missing normals are computed; skins
    /// are not combined (the result is rigid).
    void CombineMeshes(std::span<const CombineInstance> instances, bool mergeSubMeshes = true);

    /// Bumped by every change; the GPU copy is remade when it differs.
    uint32_t Version() const { return version_; }

    /// The renderer's GPU copy (internal).
    internal::GpuMesh* Gpu() const { return gpu_.get(); }
    void SetGpu(std::unique_ptr<internal::GpuMesh> gpu) const;

private:
    void Changed();
    bool ValidateSkin(std::string& error) const;

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector4> colors_;
    std::vector<Vector2> uv_;
    std::vector<uint32_t> indices_;
    std::vector<SubMesh> subMeshes_;
    std::vector<BoneWeights> boneWeights_;
    std::vector<Matrix4> bindPoses_;
    Bounds bounds_;
    uint32_t version_ = 1;
    mutable std::unique_ptr<internal::GpuMesh> gpu_;
};

} // namespace engine

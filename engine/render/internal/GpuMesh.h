#pragma once
// The GPU copy of a Mesh: one vertex array with interleaved attributes and an
// index buffer. Made and refreshed by the Renderer; freed with its mesh, but only
// while the GL context that made it still exists (a mesh may outlive the window).

#include "engine/render/internal/GlContext.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>

namespace engine {
class Mesh;
namespace internal {

struct GpuVertex {
    float position[3];
    float normal[3];
    uint8_t color[4];
    float uv[2];
};

/// The skin's attributes, in a buffer of their own (rigid meshes have none).
struct GpuSkinVertex {
    float bone[4];
    float weight[4];
};

struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint skinVbo = 0;
    GLuint ibo = 0;
    uint32_t version = 0;       ///< the mesh version this copy was made from
    bool drawable = false;      ///< false when the mesh failed validation
    std::weak_ptr<const bool> context;

    GpuMesh() = default;
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;
    ~GpuMesh();
};

/// Makes or refreshes the GPU copy of mesh for the context; returns null when the
/// mesh cannot be drawn (the problem is logged once per version).
GpuMesh* PrepareMesh(const Mesh& mesh, const GlContextToken& context);

} // namespace internal
} // namespace engine

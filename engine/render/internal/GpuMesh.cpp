#include "engine/render/internal/GpuMesh.h"

#include "engine/render/Mesh.h"
#include "engine/scene/Debug.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace engine::internal {

GpuMesh::~GpuMesh()
{
    if (context.expired()) return;
    if (ibo) glDeleteBuffers(1, &ibo);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (skinVbo) glDeleteBuffers(1, &skinVbo);
    if (vao) glDeleteVertexArrays(1, &vao);
}

namespace {

uint8_t ToByte(float v) { return uint8_t(std::lround(std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f) * 255.0f)); }

// With the mesh's vertex array bound: attributes 4 (bone indices) and 5 (weights), or
// both off, so that the shaders read the constant (0, 0, 0, 1) and skip the blend.
void UploadSkin(const Mesh& mesh, GpuMesh& g)
{
    if (!mesh.HasSkin()) {
        glDisableVertexAttribArray(4);
        glDisableVertexAttribArray(5);
        return;
    }
    const auto& weights = mesh.BoneWeightList();
    std::vector<GpuSkinVertex> skin(weights.size());
    for (size_t i = 0; i < weights.size(); ++i)
        for (int k = 0; k < 4; ++k) {
            // An unused slot may name any bone; the shader indexes its array with it all the same.
            const bool used = weights[i].weight[k] > 0.0f;
            skin[i].bone[k] = used ? float(weights[i].bone[k]) : 0.0f;
            skin[i].weight[k] = used ? weights[i].weight[k] : 0.0f;
        }
    if (!g.skinVbo) glGenBuffers(1, &g.skinVbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.skinVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(skin.size() * sizeof(GpuSkinVertex)), skin.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(GpuSkinVertex);
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuSkinVertex, bone)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuSkinVertex, weight)));
}

void Upload(const Mesh& mesh, GpuMesh& g)
{
    const auto& pos = mesh.Vertices();
    const auto& nrm = mesh.Normals();
    const auto& col = mesh.Colors();
    const auto& uv = mesh.Uv();
    std::vector<GpuVertex> vertices(pos.size());
    for (size_t i = 0; i < pos.size(); ++i) {
        GpuVertex& v = vertices[i];
        v.position[0] = pos[i].x;
        v.position[1] = pos[i].y;
        v.position[2] = pos[i].z;
        const Vector3 n = nrm.empty() ? kUp : nrm[i];
        v.normal[0] = n.x;
        v.normal[1] = n.y;
        v.normal[2] = n.z;
        const Vector4 c = col.empty() ? Vector4(1.0f) : col[i];
        v.color[0] = ToByte(c.r);
        v.color[1] = ToByte(c.g);
        v.color[2] = ToByte(c.b);
        v.color[3] = ToByte(c.a);
        const Vector2 t = uv.empty() ? Vector2(0.0f) : uv[i];
        v.uv[0] = t.x;
        v.uv[1] = t.y;
    }
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(GpuVertex)), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.Indices().size() * sizeof(uint32_t)), mesh.Indices().data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(GpuVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
    UploadSkin(mesh, g);
    glBindVertexArray(0);
}

} // namespace

GpuMesh* PrepareMesh(const Mesh& mesh, const GlContextToken& context)
{
    GpuMesh* g = mesh.Gpu();
    if (g && g->context.lock() != context) g = nullptr; // made for a context that is gone
    if (!g) {
        auto fresh = std::make_unique<GpuMesh>();
        fresh->context = context;
        g = fresh.get();
        mesh.SetGpu(std::move(fresh));
    }
    if (g->version != mesh.Version()) {
        g->version = mesh.Version();
        std::string error;
        g->drawable = mesh.Validate(error);
        if (g->drawable)
            Upload(mesh, *g);
        else
            Debug::LogError("mesh \"" + mesh.name + "\" cannot be drawn: " + error, mesh.name);
    }
    return g->drawable && !mesh.Indices().empty() ? g : nullptr;
}

} // namespace engine::internal

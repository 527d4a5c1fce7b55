#include "engine/render/Renderer.h"

#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/LODGroup.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PointLight.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/internal/GpuMesh.h"
#include "engine/render/internal/GpuTexture.h"
#include "engine/render/internal/Registry.h"
#include "engine/render/internal/Shaders.h"
#include "engine/scene/Debug.h"
#include "engine/scene/DebugDraw.h"
#include "engine/scene/Profiler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <span>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <vector>

namespace engine {

namespace {

using internal::GpuMesh;

// Mirrors the std140 "Frame" block of the shaders.
struct FrameBlock {
    Matrix4 viewProj;
    Matrix4 view;
    Matrix4 proj;
    Vector4 cameraPos;
    Vector4 sunDir;
    Vector4 sunColor;
    Vector4 ambientSky;
    Vector4 ambientGround;
    Vector4 fogColor;
    Vector4 fogParams;
    Vector4 lightPosRange[internal::kMaxPointLights];
    Vector4 lightColor[internal::kMaxPointLights];
    glm::ivec4 lightCount;
    Vector4 time;
    Vector4 fogSun;
};

struct Program {
    GLuint id = 0;
    GLint model = -1, normalMatrix = -1, color = -1, emission = -1, smoothness = -1, texST = -1, fog = -1,
          mainTex = -1, textured = -1, additive = -1, skinned = -1, bones = -1;

    void Locate()
    {
        model = glGetUniformLocation(id, "uModel");
        normalMatrix = glGetUniformLocation(id, "uNormalMatrix");
        color = glGetUniformLocation(id, "uColor");
        emission = glGetUniformLocation(id, "uEmission");
        smoothness = glGetUniformLocation(id, "uSmoothness");
        texST = glGetUniformLocation(id, "uTexST");
        fog = glGetUniformLocation(id, "uFog");
        mainTex = glGetUniformLocation(id, "uMainTex");
        textured = glGetUniformLocation(id, "uTextured");
        additive = glGetUniformLocation(id, "uAdditive");
        skinned = glGetUniformLocation(id, "uSkinned");
        bones = glGetUniformLocation(id, "uBones");
    }
};

struct PostProgram {
    GLuint id = 0;
    GLint scene = -1, aspect = -1, lens = -1, lensCenter = -1, chroma = -1, colorFilter = -1, colorParams = -1,
          vignetteColor = -1, vignetteParams = -1;

    void Locate()
    {
        scene = glGetUniformLocation(id, "uScene");
        aspect = glGetUniformLocation(id, "uAspect");
        lens = glGetUniformLocation(id, "uLens");
        lensCenter = glGetUniformLocation(id, "uLensCenter");
        chroma = glGetUniformLocation(id, "uChroma");
        colorFilter = glGetUniformLocation(id, "uColorFilter");
        colorParams = glGetUniformLocation(id, "uColorParams");
        vignetteColor = glGetUniformLocation(id, "uVignetteColor");
        vignetteParams = glGetUniformLocation(id, "uVignetteParams");
    }
};

// A colour texture with depth, drawn into multisampled when samples > 1 and
// resolved into the texture.
struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    GLuint msFbo = 0, msColor = 0, msDepth = 0;
    int width = 0, height = 0, samples = 1;
    bool withDepth = true;

    void Release()
    {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color) glDeleteTextures(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
        if (msFbo) glDeleteFramebuffers(1, &msFbo);
        if (msColor) glDeleteRenderbuffers(1, &msColor);
        if (msDepth) glDeleteRenderbuffers(1, &msDepth);
        *this = Target{.withDepth = withDepth};
    }

    bool Ensure(int w, int h, int s)
    {
        if (fbo && w == width && h == height && s == samples) return true;
        Release();
        width = w;
        height = h;
        samples = s;
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        if (withDepth && s <= 1) {
            glGenRenderbuffers(1, &depth);
            glBindRenderbuffer(GL_RENDERBUFFER, depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        }
        bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (s > 1) {
            glGenFramebuffers(1, &msFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
            glGenRenderbuffers(1, &msColor);
            glBindRenderbuffer(GL_RENDERBUFFER, msColor);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor);
            glGenRenderbuffers(1, &msDepth);
            glBindRenderbuffer(GL_RENDERBUFFER, msDepth);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH24_STENCIL8, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msDepth);
            ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!ok) Release();
        return ok;
    }

    GLuint DrawFbo() const { return msFbo ? msFbo : fbo; }

    void Resolve() const
    {
        if (!msFbo) return;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
};

struct DrawItem {
    const Material* material;
    GpuMesh* gpu;
    Matrix4 model;
    uint32_t indexStart;
    uint32_t indexCount;
    Material::Shader shader;
    float distance;
    const Matrix4* skin = nullptr; ///< the renderer's skin matrices (skinCount of them), or none
    int skinCount = 0;
};

struct ParticleInstance {
    float centerSize[4];
    float color[4];
    float rotation;
};

struct ParticleBatch {
    const Material* material;
    Matrix4 model;
    size_t first;
    size_t count;
};

// Fills a vertex buffer from the start, growing it (to twice the need) only when too small.
void StreamUpload(GLuint vbo, size_t& capacity, const void* data, size_t bytes)
{
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    if (bytes > capacity) {
        capacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data);
}

struct LineVertex {
    float position[3];
    float color[4];
};

struct LineBatch {
    const Material* material;
    size_t first;
    size_t count;
};

struct TransparentDraw {
    enum class Kind { Mesh, Particles, Line } kind;
    size_t index;
    float distance;
    int queue;
    size_t order; ///< position in the list, the last tie-break (a stable order without allocating)
};

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
float Clamped(float v, float lo, float hi, float fallback) { return std::clamp(Finite(v, fallback), lo, hi); }
Vector4 Finite(const Vector4& v, const Vector4& fallback)
{
    return (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w)) ? v : fallback;
}
Vector3 Finite(const Vector3& v, const Vector3& fallback)
{
    return (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) ? v : fallback;
}

// Frustum planes (a, b, c, d) with inside where a·x + b·y + c·z + d ≥ 0, from the
// rows of the view-projection matrix (OpenGL clip space).
std::array<Vector4, 6> FrustumPlanes(const Matrix4& m)
{
    const Vector4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vector4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vector4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vector4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    std::array<Vector4, 6> p{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (Vector4& v : p) v /= glm::length(Vector3(v));
    return p;
}

bool SphereVisible(const std::array<Vector4, 6>& planes, const Vector3& c, float radius)
{
    for (const Vector4& p : planes)
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return false;
    return true;
}

} // namespace

struct Renderer::Impl {
    Window& window;
    std::string error;
    bool ready = false;

    std::array<Program, 5> meshPrograms{}; // indexed by Material::Shader
    Program particleProgram, lineProgram;
    PostProgram postProgram;
    GLuint frameUbo = 0;
    GLuint whiteTexture = 0;
    GLuint emptyVao = 0;
    GLuint particleVao = 0, particleVbo = 0;
    size_t particleVboBytes = 0;
    GLuint lineVao = 0, lineVbo = 0;
    size_t lineVboBytes = 0;
    GLint maxBufferSize = 4096;

    Target sceneTarget;
    Target captureScene;
    Target captureOutput{.withDepth = false};
    GLuint textureFbo = 0, depthFbo = 0; // RenderToTexture's, the caller's textures attached

    RenderSettings defaultSettings;
    PostProcessProfile neutralProfile;

    // Per-picture lists, kept for their capacity.
    std::vector<DrawItem> opaque, sky, transparentMeshes;
    std::vector<ParticleInstance> particleData;
    std::vector<ParticleBatch> particleBatches;
    std::vector<LineVertex> lineData;
    std::vector<LineBatch> lineBatches;
    std::vector<LineVertex> debugData; // DebugDraw's lines and point crosses, as GL_LINES
    std::vector<TransparentDraw> transparent;
    std::vector<std::pair<float, const PointLight*>> lights;

    Stats stats;

    explicit Impl(Window& w) : window(w) {}

    void Init();
    void Shutdown();
    void RenderScene(Scene& scene, Camera& camera, Target& target, int outputWidth, int outputHeight);
    /// The scene into sceneTarget for a picture of width × height (clamped into w × h) at
    /// the render scale; false when the buffer cannot be made.
    bool DrawSceneAt(Scene& scene, Camera& camera, int width, int height, int& w, int& h)
    {
        w = std::clamp(width, 1, maxBufferSize);
        h = std::clamp(height, 1, maxBufferSize);
        const float scale = QualitySettings::RenderScale();
        const int sw = std::clamp(int(std::lround(float(w) * scale)), 1, maxBufferSize);
        const int sh = std::clamp(int(std::lround(float(h) * scale)), 1, maxBufferSize);
        if (!sceneTarget.Ensure(sw, sh, QualitySettings::Samples())) return false;
        RenderScene(scene, camera, sceneTarget, w, h);
        return true;
    }
    void PostProcess(Scene& scene, const Camera& camera, const Target& source, GLuint outputFbo, int w, int h, int x = 0);
    void DrawMeshList(std::span<const DrawItem> items, bool transparentPass);
    void BindMaterial(const Program& p, const Material& m, bool additiveBlend);
    void CollectParticles(Scene& scene, const Camera& camera, const Vector3& cameraPos);
    void CollectLines(Scene& scene, const Camera& camera, const Vector3& cameraPos);
    void DrawDebug(const DebugDraw& draw);
    void FillFrame(Scene& scene, const Camera& camera, const Matrix4& view, const Matrix4& proj);
};

void Renderer::Impl::Init()
{
    const internal::ShaderSource* sources[5] = {&internal::SimpleLitSource(), &internal::FullLitSource(),
                                                &internal::UnlitSource(), &internal::SkySource(),
                                                &internal::WaterSource()};
    for (int i = 0; i < 5; ++i) {
        meshPrograms[size_t(i)].id = internal::BuildProgram(*sources[i], error);
        if (!meshPrograms[size_t(i)].id) return;
        meshPrograms[size_t(i)].Locate();
    }
    particleProgram.id = internal::BuildProgram(internal::ParticleSource(), error);
    if (!particleProgram.id) return;
    particleProgram.Locate();
    lineProgram.id = internal::BuildProgram(internal::LineSource(), error);
    if (!lineProgram.id) return;
    lineProgram.Locate();
    postProgram.id = internal::BuildProgram(internal::PostProcessSource(), error);
    if (!postProgram.id) return;
    postProgram.Locate();

    glGenBuffers(1, &frameUbo);
    glBindBuffer(GL_UNIFORM_BUFFER, frameUbo);
    glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameBlock), nullptr, GL_DYNAMIC_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, internal::kFrameBlockBinding, frameUbo);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &particleVao);
    glGenBuffers(1, &particleVbo);
    glGenVertexArrays(1, &lineVao);
    glGenBuffers(1, &lineVbo);
    glBindVertexArray(lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex), reinterpret_cast<void*>(sizeof(float) * 3));
    glBindVertexArray(0);

    GLint rb = 0, tex = 0, viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &rb);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &tex);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    maxBufferSize = std::min({rb, tex, viewport[0], viewport[1]});
    ready = true;
}

void Renderer::Impl::Shutdown()
{
    if (textureFbo) glDeleteFramebuffers(1, &textureFbo);
    if (depthFbo) glDeleteFramebuffers(1, &depthFbo);
    sceneTarget.Release();
    captureScene.Release();
    captureOutput.Release();
    for (Program& p : meshPrograms)
        if (p.id) glDeleteProgram(p.id);
    if (particleProgram.id) glDeleteProgram(particleProgram.id);
    if (lineProgram.id) glDeleteProgram(lineProgram.id);
    if (postProgram.id) glDeleteProgram(postProgram.id);
    if (frameUbo) glDeleteBuffers(1, &frameUbo);
    if (whiteTexture) glDeleteTextures(1, &whiteTexture);
    if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
    if (particleVao) glDeleteVertexArrays(1, &particleVao);
    if (particleVbo) glDeleteBuffers(1, &particleVbo);
    if (lineVao) glDeleteVertexArrays(1, &lineVao);
    if (lineVbo) glDeleteBuffers(1, &lineVbo);
}

void Renderer::Impl::FillFrame(Scene& scene, const Camera& camera, const Matrix4& view, const Matrix4& proj)
{
    const RenderSettings* settings = RenderSettings::Of(scene);
    if (!settings) settings = &defaultSettings;
    const DirectionalLight* sun = DirectionalLight::Sun(scene);
    const Vector3 cameraPos = camera.GetTransform().Position();

    FrameBlock f{};
    f.view = view;
    f.proj = proj;
    f.viewProj = proj * view;
    f.cameraPos = Vector4(cameraPos, 1.0f);
    const float sunRadius = Clamped(settings->sunSize, 0.05f, 20.0f, 1.2f) * 0.5f * Deg2Rad;
    if (sun) {
        f.sunDir = Vector4(sun->Direction(), std::cos(sunRadius));
        f.sunColor = Vector4(Finite(sun->color, Vector3(1.0f)) * Clamped(sun->intensity, 0.0f, 100.0f, 1.0f), 1.0f);
    } else {
        f.sunDir = Vector4(kDown, std::cos(sunRadius));
        f.sunColor = Vector4(0.0f);
    }
    const float ambient = Clamped(settings->ambientIntensity, 0.0f, 100.0f, 1.0f);
    f.ambientSky = Vector4(Finite(settings->ambientSkyColor, defaultSettings.ambientSkyColor) * ambient, 1.0f);
    f.ambientGround = Vector4(Finite(settings->ambientGroundColor, defaultSettings.ambientGroundColor) * ambient, 1.0f);
    f.fogColor = Vector4(Finite(settings->fogColor, defaultSettings.fogColor), 1.0f);
    const float start = Finite(settings->fogStartDistance, defaultSettings.fogStartDistance);
    f.fogParams = Vector4(float(int(settings->fogMode)), std::max(0.0f, Finite(settings->fogDensity, 0.0f)), start,
                          std::max(start + 1e-3f, Finite(settings->fogEndDistance, defaultSettings.fogEndDistance)));
    if (int(settings->fogMode) < 0 || int(settings->fogMode) > 3) f.fogParams.x = 0.0f;

    // The brightest point lights nearest the camera: ranked by distance less range.
    lights.clear();
    for (const PointLight* l : internal::Registry<PointLight>::All()) {
        if (&l->GetScene() != &scene || !(l->intensity > 0.0f) || !(l->range > 0.0f)) continue;
        if (!std::isfinite(l->intensity) || !std::isfinite(l->range)) continue;
        const float d = glm::length(l->GetTransform().Position() - cameraPos) - l->range;
        lights.emplace_back(d, l);
    }
    const size_t n = std::min(lights.size(), size_t(std::min(QualitySettings::MaxPointLights(), internal::kMaxPointLights)));
    std::partial_sort(lights.begin(), lights.begin() + std::ptrdiff_t(n), lights.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < n; ++i) {
        const PointLight* l = lights[i].second;
        f.lightPosRange[i] = Vector4(l->GetTransform().Position(), l->range);
        f.lightColor[i] = Vector4(Finite(l->color, Vector3(1.0f)) * l->intensity, 1.0f);
    }
    f.lightCount = glm::ivec4(int(n), 0, 0, 0);
    // Wrapped so that the shaders' single precision keeps its resolution in long sessions.
    f.time = Vector4(float(std::fmod(scene.GetTime().time, 3600.0)), 0.0f, 0.0f, 0.0f);
    f.fogSun = Vector4(Clamped(settings->fogSunGlow, 0.0f, 10.0f, 0.0f), 0.0f, 0.0f, 0.0f);

    glBindBuffer(GL_UNIFORM_BUFFER, frameUbo);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(FrameBlock), &f);
    glBindBufferBase(GL_UNIFORM_BUFFER, internal::kFrameBlockBinding, frameUbo);
}

void Renderer::Impl::BindMaterial(const Program& p, const Material& m, bool additiveBlend)
{
    const Vector4 color = Finite(m.color, Vector4(1.0f));
    glUniform4fv(p.color, 1, glm::value_ptr(color));
    const Vector3 emission = Finite(m.emission, Vector3(0.0f));
    glUniform3fv(p.emission, 1, glm::value_ptr(emission));
    glUniform1f(p.smoothness, Clamped(m.smoothness, 0.0f, 1.0f, 0.2f));
    const Vector4 st(Finite(m.textureScale.x, 1.0f), Finite(m.textureScale.y, 1.0f), Finite(m.textureOffset.x, 0.0f),
                     Finite(m.textureOffset.y, 0.0f));
    glUniform4fv(p.texST, 1, glm::value_ptr(st));
    glUniform1i(p.fog, m.fog ? 1 : 0);
    GLuint tex = m.mainTexture ? internal::PrepareTexture(*m.mainTexture, window.ContextToken()) : 0;
    if (p.textured >= 0) glUniform1i(p.textured, tex ? 1 : 0);
    if (p.additive >= 0) glUniform1i(p.additive, additiveBlend ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex ? tex : whiteTexture);
    glUniform1i(p.mainTex, 0);
    // The sky is seen from inside whichever way its triangles turn.
    if (m.doubleSided || m.shader == Material::Shader::Sky)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
}

void Renderer::Impl::DrawMeshList(std::span<const DrawItem> items, bool transparentPass)
{
    const Program* program = nullptr;
    const Material* material = nullptr;
    const GpuMesh* gpu = nullptr;
    for (const DrawItem& item : items) {
        const Program& p = meshPrograms[size_t(item.shader)];
        if (&p != program) {
            program = &p;
            glUseProgram(p.id);
            material = nullptr;
        }
        if (item.material != material) {
            material = item.material;
            if (transparentPass) {
                glEnable(GL_BLEND);
                if (material->blend == Material::Blend::Additive)
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                else
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            }
            BindMaterial(p, *material, false);
        }
        if (item.gpu != gpu) {
            gpu = item.gpu;
            glBindVertexArray(gpu->vao);
        }
        glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
        if (p.skinned >= 0) {
            glUniform1i(p.skinned, item.skinCount > 0 ? 1 : 0);
            if (item.skinCount > 0 && p.bones >= 0)
                glUniformMatrix4fv(p.bones, GLsizei(item.skinCount), GL_FALSE, glm::value_ptr(item.skin[0]));
        }
        if (p.normalMatrix >= 0) {
            const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
            glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        }
        glDrawElements(GL_TRIANGLES, GLsizei(item.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(size_t(item.indexStart) * sizeof(uint32_t)));
        ++stats.drawCalls;
        stats.triangles += item.indexCount / 3;
    }
}

void Renderer::Impl::CollectParticles(Scene& scene, const Camera& camera, const Vector3& cameraPos)
{
    particleData.clear();
    particleBatches.clear();
    for (ParticleSystem* ps : internal::Registry<ParticleSystem>::All()) {
        if (&ps->GetScene() != &scene || ps->ParticleCount() == 0) continue;
        if (!(camera.cullingMask & Layers::Bit(ps->Object().Layer()))) continue;
        ParticleBatch b;
        b.material = ps->material.get();
        b.model = ps->simulationSpace == ParticleSystem::SimulationSpace::Local ? ps->GetTransform().LocalToWorldMatrix()
                                                                                  : Matrix4(1.0f);
        b.first = particleData.size();
        for (const ParticleSystem::Particle& p : ps->Particles()) {
            ParticleInstance inst{{p.position.x, p.position.y, p.position.z, p.size},
                                  {p.color.r, p.color.g, p.color.b, p.color.a},
                                  p.rotation * Deg2Rad};
            particleData.push_back(inst);
        }
        b.count = particleData.size() - b.first;
        const float d = glm::length(ps->GetTransform().Position() - cameraPos);
        transparent.push_back({TransparentDraw::Kind::Particles, particleBatches.size(), d,
                               b.material ? b.material->renderQueue : 0, transparent.size()});
        particleBatches.push_back(b);
    }
}

void Renderer::Impl::CollectLines(Scene& scene, const Camera& camera, const Vector3& cameraPos)
{
    lineData.clear();
    lineBatches.clear();
    for (LineRenderer* lr : internal::Registry<LineRenderer>::All()) {
        if (&lr->GetScene() != &scene || lr->PositionCount() < 2) continue;
        if (!(camera.cullingMask & Layers::Bit(lr->Object().Layer()))) continue;
        const std::span<const Vector3> pts = lr->Positions();
        const Matrix4 toWorld = lr->useWorldSpace ? Matrix4(1.0f) : lr->GetTransform().LocalToWorldMatrix();
        LineBatch b{lr->material.get(), lineData.size(), 0};
        const size_t n = pts.size();
        Vector3 prevLeft(0.0f), prevRight(0.0f);
        Vector4 prevColor(0.0f);
        Vector3 mid(0.0f);
        for (size_t i = 0; i < n; ++i) {
            const Vector3 p = Vector3(toWorld * Vector4(pts[i], 1.0f));
            const Vector3 a = Vector3(toWorld * Vector4(pts[i > 0 ? i - 1 : i], 1.0f));
            const Vector3 c = Vector3(toWorld * Vector4(pts[i + 1 < n ? i + 1 : i], 1.0f));
            mid += p;
            const float t = float(i) / float(n - 1);
            const float width = Finite(lr->startWidth + (lr->endWidth - lr->startWidth) * t, 0.0f);
            const Vector4 color = lr->startColor + (lr->endColor - lr->startColor) * t;
            // The ribbon's side is across both the line and the view, so it faces the camera.
            Vector3 side = glm::cross(c - a, cameraPos - p);
            const float len = glm::length(side);
            side = (len > 1e-12f && std::isfinite(len)) ? side * (0.5f * width / len) : Vector3(0.0f);
            const Vector3 left = p - side, right = p + side;
            if (i > 0) {
                const LineVertex quad[6] = {
                    {{prevLeft.x, prevLeft.y, prevLeft.z}, {prevColor.r, prevColor.g, prevColor.b, prevColor.a}},
                    {{prevRight.x, prevRight.y, prevRight.z}, {prevColor.r, prevColor.g, prevColor.b, prevColor.a}},
                    {{right.x, right.y, right.z}, {color.r, color.g, color.b, color.a}},
                    {{prevLeft.x, prevLeft.y, prevLeft.z}, {prevColor.r, prevColor.g, prevColor.b, prevColor.a}},
                    {{right.x, right.y, right.z}, {color.r, color.g, color.b, color.a}},
                    {{left.x, left.y, left.z}, {color.r, color.g, color.b, color.a}},
                };
                lineData.insert(lineData.end(), std::begin(quad), std::end(quad));
            }
            prevLeft = left;
            prevRight = right;
            prevColor = color;
        }
        b.count = lineData.size() - b.first;
        stats.lineSegments += int(n - 1);
        const float d = glm::length(mid / float(n) - cameraPos);
        transparent.push_back(
            {TransparentDraw::Kind::Line, lineBatches.size(), d, b.material ? b.material->renderQueue : 0, transparent.size()});
        lineBatches.push_back(b);
    }
}

void Renderer::Impl::DrawDebug(const DebugDraw& draw)
{
    debugData.clear();
    auto add = [&](const Vector3& a, const Vector3& b, const Vector4& c) {
        debugData.push_back({{a.x, a.y, a.z}, {c.r, c.g, c.b, c.a}});
        debugData.push_back({{b.x, b.y, b.z}, {c.r, c.g, c.b, c.a}});
    };
    for (int layer = 0; layer < DebugDraw::kLayers; ++layer) {
        for (const DebugDraw::Line& l : draw.Lines(layer)) add(l.from, l.to, l.color);
        // A point is a small cross along the world axes.
        for (const DebugDraw::Point& p : draw.Points(layer))
            for (const Vector3& axis : {kRight, kUp, kForward}) add(p.at - axis * p.size, p.at + axis * p.size, p.color);
    }
    if (debugData.empty()) return;
    StreamUpload(lineVbo, lineVboBytes, debugData.data(), debugData.size() * sizeof(LineVertex));
    // Over everything, unlit and unfogged: forces inside a wing are what one looks for.
    glUseProgram(lineProgram.id);
    glUniform4f(lineProgram.color, 1.0f, 1.0f, 1.0f, 1.0f);
    glUniform1i(lineProgram.fog, 0);
    glUniform1i(lineProgram.additive, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(lineVao);
    glDrawArrays(GL_LINES, 0, GLsizei(debugData.size()));
    glEnable(GL_DEPTH_TEST);
    stats.lineSegments += int(debugData.size() / 2);
    ++stats.drawCalls;
}

void Renderer::Impl::RenderScene(Scene& scene, Camera& camera, Target& target, int outputWidth, int outputHeight)
{
    VYR_PROFILE_SCOPE("render");
    const int quality = QualitySettings::GetQualityLevel();
    camera.SetPixelSize(outputWidth, outputHeight);
    const Matrix4 view = camera.ViewMatrix();
    const Matrix4 proj = camera.ProjectionMatrix(float(outputWidth) / float(outputHeight));
    const Matrix4 viewProj = proj * view;
    const std::array<Vector4, 6> planes = FrustumPlanes(viewProj);
    const Vector3 cameraPos = camera.GetTransform().Position();
    const Vector3 cameraForward = camera.GetTransform().Forward();
    FillFrame(scene, camera, view, proj);

    for (LODGroup* g : internal::Registry<LODGroup>::All())
        if (&g->GetScene() == &scene) g->currentLevel_ = g->LevelForHeight(g->ScreenRelativeHeight(cameraPos, camera.fieldOfView));

    opaque.clear();
    sky.clear();
    transparentMeshes.clear();
    transparent.clear();
    const internal::GlContextToken& token = window.ContextToken();
    for (MeshRenderer* r : internal::Registry<MeshRenderer>::All()) {
        if (&r->GetScene() != &scene) continue;
        r->visible_ = false;
        if (!r->mesh) continue;
        if (!(camera.cullingMask & Layers::Bit(r->Object().Layer()))) continue;
        if (const LODGroup* g = r->lodGroup_.Get(); g && g->IsActiveAndEnabled()) {
            const int level = g->currentLevel_;
            if (level < 0 || !(r->lodMask_ & (1u << level))) continue;
        }
        const Matrix4& model = r->GetTransform().LocalToWorldMatrix();
        const bool isSky = !r->materials.empty() && r->materials.front() &&
                           r->materials.front()->shader == Material::Shader::Sky;
        const std::span<const Matrix4> skin = r->SkinMatrices();
        const Bounds world = r->LocalBounds().Transformed(model);
        if (!isSky && (world.Empty() || !SphereVisible(planes, world.center, glm::length(world.extents)))) continue;
        r->visible_ = true;
        ++stats.visibleRenderers;
        GpuMesh* gpu = internal::PrepareMesh(*r->mesh, token);
        if (!gpu) continue;
        const int subMeshes = std::min(r->mesh->SubMeshCount(), int(r->materials.size()));
        const float distance = glm::dot(world.center - cameraPos, cameraForward);
        for (int i = 0; i < subMeshes; ++i) {
            const Material* m = r->materials[size_t(i)].get();
            if (!m) continue;
            const Mesh::SubMesh& sm = r->mesh->GetSubMesh(i);
            DrawItem item{m,        gpu, model, sm.indexStart, sm.indexCount, m->EffectiveShader(quality), distance,
                          skin.data(), int(skin.size())};
            if (item.shader == Material::Shader::Sky) {
                if (camera.clearFlags == Camera::ClearFlags::Sky) sky.push_back(item);
            } else if (m->blend != Material::Blend::Opaque) {
                transparent.push_back(
                    {TransparentDraw::Kind::Mesh, transparentMeshes.size(), distance, m->renderQueue, transparent.size()});
                transparentMeshes.push_back(item);
            } else {
                opaque.push_back(item);
            }
        }
    }
    // State changes cost more than overdraw on most GPUs; front-to-back within a
    // state keeps early depth rejection working.
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
        if (a.shader != b.shader) return a.shader < b.shader;
        if (a.material != b.material) return a.material < b.material;
        if (a.gpu != b.gpu) return a.gpu < b.gpu;
        return a.distance < b.distance;
    });

    CollectParticles(scene, camera, cameraPos);
    CollectLines(scene, camera, cameraPos);
    std::sort(transparent.begin(), transparent.end(), [](const TransparentDraw& a, const TransparentDraw& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.order < b.order;
    });

    glBindFramebuffer(GL_FRAMEBUFFER, target.DrawFbo());
    glViewport(0, 0, target.width, target.height);
    const Vector4 bg = Finite(camera.backgroundColor, Vector4(0.0f, 0.0f, 0.0f, 1.0f));
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);

    DrawMeshList(opaque, false);

    if (!sky.empty()) {
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        DrawMeshList(sky, false);
        glDepthFunc(GL_LESS);
    }

    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    if (!particleData.empty())
        StreamUpload(particleVbo, particleVboBytes, particleData.data(), particleData.size() * sizeof(ParticleInstance));
    if (!lineData.empty()) StreamUpload(lineVbo, lineVboBytes, lineData.data(), lineData.size() * sizeof(LineVertex));
    static const Material additiveWhite("Default-Additive", Material::Shader::Unlit);
    for (const TransparentDraw& t : transparent) {
        if (t.kind == TransparentDraw::Kind::Mesh) {
            DrawMeshList({&transparentMeshes[t.index], 1}, true);
            continue;
        }
        const bool isParticles = t.kind == TransparentDraw::Kind::Particles;
        const Material* m = isParticles ? particleBatches[t.index].material : lineBatches[t.index].material;
        const bool additive = !m || m->blend != Material::Blend::Alpha;
        if (!m) m = &additiveWhite;
        const Program& p = isParticles ? particleProgram : lineProgram;
        glUseProgram(p.id);
        BindMaterial(p, *m, additive);
        glDisable(GL_CULL_FACE);
        if (additive)
            glBlendFunc(GL_ONE, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        if (isParticles) {
            const ParticleBatch& b = particleBatches[t.index];
            glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(b.model));
            glBindVertexArray(particleVao);
            glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
            const size_t base = b.first * sizeof(ParticleInstance);
            const GLsizei stride = sizeof(ParticleInstance);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base));
            glVertexAttribDivisor(0, 1);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + sizeof(float) * 4));
            glVertexAttribDivisor(1, 1);
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + sizeof(float) * 8));
            glVertexAttribDivisor(2, 1);
            glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(b.count));
            stats.particles += int(b.count);
            stats.triangles += b.count * 2;
        } else {
            const LineBatch& b = lineBatches[t.index];
            glBindVertexArray(lineVao);
            glDrawArrays(GL_TRIANGLES, GLint(b.first), GLsizei(b.count));
            stats.triangles += b.count / 3;
        }
        ++stats.drawCalls;
    }
    if (const DebugDraw& draw = DebugDraw::Shared(); draw.On()) DrawDebug(draw);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    target.Resolve();
    stats.width = target.width;
    stats.height = target.height;
}

void Renderer::Impl::PostProcess(Scene& scene, const Camera& camera, const Target& source, GLuint outputFbo, int w,
                                 int h, int x)
{
    const PostProcessVolume* volume = camera.renderPostProcessing ? PostProcessVolume::Of(scene) : nullptr;
    const PostProcessProfile& p = volume ? volume->profile : neutralProfile;
    const float weight = volume ? Clamped(volume->weight, 0.0f, 1.0f, 0.0f) : 0.0f;
    auto blend = [weight](float neutral, float value) { return neutral + (value - neutral) * weight; };

    glBindFramebuffer(GL_FRAMEBUFFER, outputFbo);
    glViewport(x, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(postProgram.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source.color);
    glUniform1i(postProgram.scene, 0);
    glUniform1f(postProgram.aspect, float(w) / float(h));

    const auto& lens = p.lensDistortion;
    const bool lensOn = lens.active;
    glUniform4f(postProgram.lens, lensOn ? blend(0.0f, Clamped(lens.intensity, -1.0f, 1.0f, 0.0f)) : 0.0f,
                lensOn ? Clamped(lens.xMultiplier, 0.0f, 1.0f, 1.0f) : 1.0f,
                lensOn ? Clamped(lens.yMultiplier, 0.0f, 1.0f, 1.0f) : 1.0f,
                lensOn ? blend(1.0f, Clamped(lens.scale, 0.01f, 5.0f, 1.0f)) : 1.0f);
    glUniform2f(postProgram.lensCenter, lensOn ? Clamped(lens.center.x, 0.0f, 1.0f, 0.5f) : 0.5f,
                lensOn ? Clamped(lens.center.y, 0.0f, 1.0f, 0.5f) : 0.5f);
    const auto& chroma = p.chromaticAberration;
    glUniform1f(postProgram.chroma, chroma.active ? blend(0.0f, Clamped(chroma.intensity, 0.0f, 1.0f, 0.0f)) : 0.0f);

    const auto& ca = p.colorAdjustments;
    Vector4 filter(1.0f);
    float exposure = 0.0f, contrast = 0.0f, saturation = 0.0f, hue = 0.0f;
    if (ca.active) {
        const Vector4 f = Finite(ca.colorFilter, Vector4(1.0f));
        filter = Vector4(1.0f) + (glm::max(f, Vector4(0.0f)) - Vector4(1.0f)) * weight;
        exposure = blend(0.0f, Clamped(ca.postExposure, -10.0f, 10.0f, 0.0f));
        contrast = blend(0.0f, Clamped(ca.contrast, -100.0f, 100.0f, 0.0f));
        saturation = blend(0.0f, Clamped(ca.saturation, -100.0f, 100.0f, 0.0f));
        hue = blend(0.0f, Clamped(ca.hueShift, -180.0f, 180.0f, 0.0f));
    }
    glUniform4fv(postProgram.colorFilter, 1, glm::value_ptr(filter));
    glUniform4f(postProgram.colorParams, std::exp2(exposure), 1.0f + contrast / 100.0f, 1.0f + saturation / 100.0f,
                hue * Deg2Rad);

    const auto& v = p.vignette;
    const Vector3 vc = Finite(v.color, Vector3(0.0f));
    glUniform4f(postProgram.vignetteColor, vc.r, vc.g, vc.b,
                v.active ? blend(0.0f, Clamped(v.intensity, 0.0f, 1.0f, 0.0f)) : 0.0f);
    glUniform4f(postProgram.vignetteParams, Clamped(v.center.x, 0.0f, 1.0f, 0.5f), Clamped(v.center.y, 0.0f, 1.0f, 0.5f),
                Clamped(v.smoothness, 0.01f, 1.0f, 0.2f), v.rounded ? 1.0f : 0.0f);

    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats.drawCalls;
    glEnable(GL_DEPTH_TEST);
}

Renderer::Renderer(Window& window) : window_(window), impl_(std::make_unique<Impl>(window))
{
    impl_->Init();
    if (!impl_->ready) Debug::LogError("renderer: " + impl_->error);
}

Renderer::~Renderer() { impl_->Shutdown(); }

bool Renderer::Ready() const { return impl_->ready; }
const std::string& Renderer::Error() const { return impl_->error; }
const Renderer::Stats& Renderer::LastFrameStats() const { return impl_->stats; }

void Renderer::Render(Scene& scene, Camera* camera)
{
    Impl& m = *impl_;
    m.stats = {};
    const int w = std::max(1, window_.Width());
    const int h = std::max(1, window_.Height());
    if (!camera) camera = Camera::Main(scene);
    if (!m.ready || !camera) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    const float scale = QualitySettings::RenderScale();
    const int sw = std::clamp(int(std::lround(float(w) * scale)), 1, m.maxBufferSize);
    const int sh = std::clamp(int(std::lround(float(h) * scale)), 1, m.maxBufferSize);
    if (!m.sceneTarget.Ensure(sw, sh, QualitySettings::Samples())) {
        Debug::LogError("renderer: cannot make a " + std::to_string(sw) + " x " + std::to_string(sh) + " scene buffer");
        return;
    }
    m.RenderScene(scene, *camera, m.sceneTarget, w, h);
    m.PostProcess(scene, *camera, m.sceneTarget, 0, w, h);
}

void Renderer::RenderView(Scene& scene, Camera& camera, int x, int width, int height)
{
    Impl& m = *impl_;
    int w = 0, h = 0;
    if (!m.ready || !m.DrawSceneAt(scene, camera, width, height, w, h)) return;
    m.PostProcess(scene, camera, m.sceneTarget, 0, w, h, x);
}

void Renderer::RenderToTexture(Scene& scene, Camera& camera, unsigned colorTexture, unsigned depthTexture, int width,
                               int height)
{
    Impl& m = *impl_;
    int w = 0, h = 0;
    if (!m.ready || !colorTexture || !m.DrawSceneAt(scene, camera, width, height, w, h)) return;
    // The textures are attached anew each time: a swapchain's texture names may be reused.
    if (!m.textureFbo) glGenFramebuffers(1, &m.textureFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m.textureFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, GLuint(colorTexture), 0);
    m.PostProcess(scene, camera, m.sceneTarget, m.textureFbo, w, h);
    if (depthTexture && m.sceneTarget.width == w && m.sceneTarget.height == h) {
        if (!m.depthFbo) glGenFramebuffers(1, &m.depthFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m.depthFbo);
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, GLuint(depthTexture), 0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m.sceneTarget.DrawFbo());
        if (glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
            glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool Renderer::Capture(Scene& scene, Camera* camera, int superSize, Bitmap& out, std::string& error)
{
    Impl& m = *impl_;
    if (superSize < 1) return error = "capture: the size multiple must be 1 or more", false;
    if (!camera) camera = Camera::Main(scene);
    if (!m.ready) return error = "capture: the renderer is not ready (" + m.error + ")", false;
    if (!camera) return error = "capture: the scene has no camera", false;
    const long w = long(std::max(1, window_.Width())) * superSize;
    const long h = long(std::max(1, window_.Height())) * superSize;
    if (w > m.maxBufferSize || h > m.maxBufferSize)
        return error = "capture: " + std::to_string(w) + " x " + std::to_string(h) + " exceeds the GPU's largest picture (" +
                       std::to_string(m.maxBufferSize) + " pixels a side)",
               false;
    const int keepW = camera->PixelWidth(), keepH = camera->PixelHeight();
    const Stats keepStats = m.stats;
    bool ok = m.captureScene.Ensure(int(w), int(h), QualitySettings::Samples()) &&
              m.captureOutput.Ensure(int(w), int(h), 1);
    if (ok) {
        m.stats = {};
        m.RenderScene(scene, *camera, m.captureScene, int(w), int(h));
        m.PostProcess(scene, *camera, m.captureScene, m.captureOutput.fbo, int(w), int(h));
        std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4u);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m.captureOutput.fbo);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, GLsizei(w), GLsizei(h), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        out = Bitmap::FromBottomUp(int(w), int(h), pixels.data());
    } else {
        error = "capture: cannot make a " + std::to_string(w) + " x " + std::to_string(h) + " buffer";
    }
    // Big buffers are not kept between captures.
    m.captureScene.Release();
    m.captureOutput.Release();
    camera->SetPixelSize(keepW, keepH);
    m.stats = keepStats;
    return ok;
}

bool Renderer::CaptureToPng(Scene& scene, Camera* camera, const std::filesystem::path& file, int superSize,
                            std::string& error)
{
    Bitmap image;
    if (!Capture(scene, camera, superSize, image, error)) return false;
    return image.SavePng(file, error);
}

Bitmap Renderer::ReadScreen() const
{
    const int w = std::max(1, window_.Width());
    const int h = std::max(1, window_.Height());
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4u);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    Bitmap img = Bitmap::FromBottomUp(w, h, pixels.data());
    // The back buffer's alpha is whatever blending left; a picture is opaque.
    for (size_t i = 3; i < img.Pixels().size(); i += 4) img.Pixels()[i] = 255;
    return img;
}

} // namespace engine

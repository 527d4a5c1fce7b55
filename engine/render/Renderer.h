#pragma once
// Draws a scene through a camera into the window: one forward pass with the sun,
// ambient light, point lights and distance fog, then a full-screen post-process
// pass. The renderer pulls everything from the scene's enabled render components
// (MeshRenderer, LODGroup, ParticleSystem, LineRenderer, lights, RenderSettings,
// PostProcessVolume); components never call it, so without a Renderer (headless)
// they are inert data.
//
// Order of one picture: LOD levels are chosen, renderers culled by layer, LOD and
// view frustum (their IsVisible() updated), opaque geometry drawn sorted by state,
// then the sky behind it, then transparent materials, particles and lines back to
// front. The scene is drawn at QualitySettings::RenderScale() of the target's size
// and scaled to it by the post-process pass.
//
// The renderer needs its window's GL context current and must be destroyed before
// the window. Per-frame work reuses its buffers: nothing allocates once the scene's
// contents stop growing.

#include "engine/render/Bitmap.h"
#include "engine/render/Window.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class Camera;
class Scene;

class Renderer {
public:
    struct Stats {
        int drawCalls = 0;
        size_t triangles = 0;       ///< scene triangles drawn (particles and lines included)
        int visibleRenderers = 0;
        int particles = 0;
        int lineSegments = 0;
        int width = 0;              ///< size of the scene buffer, pixels
        int height = 0;
    };

    /// Compiles the shaders; on failure Ready() is false, Error() says why, and
    /// Render only clears the window.
    explicit Renderer(Window& window);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool Ready() const;
    const std::string& Error() const;

    /// Draws the scene through camera (null: Camera::Main(scene)) into the window's
    /// back buffer. Without any camera the window is cleared to black.
    void Render(Scene& scene, Camera* camera = nullptr);
    /// Draws the scene through `camera` into a part of the window's back buffer: the
    /// columns from `x` (pixels from the left), width × height pixels (one eye of a
    /// side-by-side stereo pair). Call Render or clear the window first for the stats.
    void RenderView(Scene& scene, Camera& camera, int x, int width, int height);
    /// Draws the scene through `camera` into a colour texture of width × height pixels (a
    /// headset's swapchain image) and, when `depthTexture` is a GL_DEPTH24_STENCIL8 texture of
    /// that size and the scene was drawn at that size, its depth too. The textures are the
    /// caller's, made in this window's context.
    void RenderToTexture(Scene& scene, Camera& camera, unsigned colorTexture, unsigned depthTexture, int width, int height);

    /// Draws the scene at superSize × the window's size (at render scale 1) into out.
    /// False with `error` when superSize is below 1 or the picture exceeds the GPU's
    /// largest buffer. Widgets are not part of it; the window's picture is untouched.
    bool Capture(Scene& scene, Camera* camera, int superSize, Bitmap& out, std::string& error);
    /// The same, written to a PNG file.
    bool CaptureToPng(Scene& scene, Camera* camera, const std::filesystem::path& file, int superSize,
                      std::string& error);

    /// Reads the window's back buffer as drawn so far this frame (scene and widgets).
    Bitmap ReadScreen() const;

    const Stats& LastFrameStats() const;

    Window& GetWindow() const { return window_; }

private:
    struct Impl;
    Window& window_;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine

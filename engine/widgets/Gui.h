#pragma once
// Dear ImGui on the game window: draws the widgets of a scene's canvases over the
// rendered picture, and lets tools draw immediate-mode ImGui between BeginFrame()
// and EndFrame(). The window's events reach ImGui through Window::onEvent.
//
// One Gui per window; create it after the window and destroy it before. ImGui
// keeps no settings file (io.IniFilename is null).

#include "engine/render/Window.h"

#include <vector>

namespace engine {

class Canvas;
class Scene;
class Texture;

class Gui {
public:
    explicit Gui(Window& window);
    ~Gui();
    Gui(const Gui&) = delete;
    Gui& operator=(const Gui&) = delete;

    /// Starts an ImGui frame (call once per frame before drawing any ImGui).
    void BeginFrame();
    /// Draws the widgets of every enabled canvas of the scene (inside a frame).
    void DrawCanvases(Scene& scene);
    /// Ends the frame and draws it into the window's back buffer.
    void EndFrame();
    /// Draws the labels of the debug drawing (DebugDraw::Shared()) at their places
    /// through the scene's main camera, under the widgets; nothing while it is off.
    void DrawDebugLabels(Scene& scene);
    /// BeginFrame, DrawDebugLabels, DrawCanvases, EndFrame.
    void Draw(Scene& scene);

    /// ImGui wants the mouse or keyboard (a widget is hovered or being edited): the
    /// game should ignore those inputs this frame.
    bool WantsMouse() const;
    bool WantsKeyboard() const;

    /// The ImGui texture id of a texture, for the window the current Gui draws on
    /// (0 without a Gui).
    static uint32_t TextureId(const Texture& texture);

private:
    Window& window_;
    Event<const SDL_Event&>::Handle subscription_ = 0;
    bool inFrame_ = false;
    std::vector<Canvas*> canvases_;
};

} // namespace engine

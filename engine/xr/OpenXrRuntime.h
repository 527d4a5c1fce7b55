#pragma once
// OpenXrRuntime: a real headset through the OpenXR loader. Create() makes the instance
// (with XR_KHR_opengl_enable; XR_MNDX_egl_enable and XR_KHR_composition_layer_depth
// when the runtime offers them), finds the head-mounted system, builds the "XR Actions"
// action set with suggested bindings for the Valve Index, Oculus Touch and Khronos
// simple controller profiles, and opens a session on the calling thread's current
// OpenGL context — the SDL window's: GLX under X11 (the display from SDL's window
// info), EGL elsewhere — with a LOCAL reference space, the view space, one action
// space per hand and a colour swapchain per eye (and a depth one when the runtime takes
// depth layers). When any of that fails (no runtime installed, which is the case on
// Debian 12: XR_ERROR_RUNTIME_UNAVAILABLE; no headset; no usable GL context) it returns
// null and says why, and the game goes on without it.
//
// The frame loop, one turn per rendered frame: Update() handles the session's state
// events (READY begins the session, STOPPING ends it, EXITING and LOSS_PENDING end the
// loop: Update then returns false), waits for the runtime's frame, syncs the actions and
// reads the head and hands at the frame's predicted display time; RenderFrame() begins
// the frame, locates the eyes, has each eye drawn into its swapchain image and ends the
// frame with a projection layer. A frame waited for but never drawn is ended empty at
// the next Update, so the runtime's pacing never stalls.
//
// Frames: OpenXR's right-handed axes (−z forward) are turned into the engine's (z
// forward) at this boundary; poses are in the LOCAL space, the head's origin where it
// was at recentring. Main thread only; the GL context must stay current.

#include "engine/xr/XrDevice.h"

#include <memory>
#include <string>

namespace engine {

class OpenXrRuntime : public XrDevice {
public:
    /// One eye of the frame being drawn.
    struct EyeImage {
        XrPose eye;                     ///< tracking space, engine axes
        Vector4 tangents{0.0f};         ///< tan of the view's edges: left, right, down, up (left, down < 0)
        unsigned colorTexture = 0;      ///< GL texture to draw into (the swapchain image)
        unsigned depthTexture = 0;      ///< GL_DEPTH24_STENCIL8 texture, or 0 without depth layers
        int width = 1, height = 1;      ///< pixels
    };
    /// Draws one eye (0 left, 1 right) into its image.
    class EyeDrawer {
    public:
        virtual ~EyeDrawer() = default;
        virtual void DrawEye(int eye, const EyeImage& image) = 0;
    };

    enum class SessionState { NoSession, Idle, Ready, Synchronized, Visible, Focused, Stopping, LossPending, Exiting };

    /// The runtime, or null with `error` ("no OpenXR runtime is installed
    /// (XR_ERROR_RUNTIME_UNAVAILABLE)"). Needs the window's GL context current.
    static std::unique_ptr<OpenXrRuntime> Create(const char* applicationName, std::string& error);
    ~OpenXrRuntime() override;

    const char* Name() const override { return name_.c_str(); }
    bool Update(float dt) override;
    const XrFrame& Frame() const override { return frame_; }
    void Vibrate(XrHand hand, float amplitude, float seconds) override;
    float EyeDistance() const override { return eyeDistance_; }

    /// Draws the frame Update waited for into the headset. False when nothing was drawn
    /// (no frame, or the runtime does not show it now); the frame is ended either way.
    bool RenderFrame(EyeDrawer& drawer);
    /// m: the eyes' clip planes, for the runtime's depth layers.
    void SetDepthRange(float nearZ, float farZ);

    SessionState State() const { return state_; }
    /// The session runs (begun and not yet stopped).
    bool Running() const;
    /// The loop is over: the user quit from the headset, or the runtime lost the session.
    bool Ended() const { return ended_; }
    /// Asks the runtime to end the session (it answers with STOPPING, then EXITING).
    void RequestExit();
    /// The runtime's last error in the loop ("xrWaitFrame: XR_ERROR_…"), or "".
    const std::string& LastError() const { return lastError_; }

    /// The name of an XrResult ("XR_ERROR_RUNTIME_UNAVAILABLE").
    static std::string ResultName(int result);

private:
    struct Impl;
    OpenXrRuntime();
    std::unique_ptr<Impl> impl_;
    std::string name_;
    XrFrame frame_;
    SessionState state_ = SessionState::NoSession;
    bool ended_ = false;
    float eyeDistance_ = 0.064f;
    std::string lastError_;
};

} // namespace engine

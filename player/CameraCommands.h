#pragma once
// CameraCommands: what the player's input and the player manager ask of the player
// camera (view switching, reset, dynamic mode, free look, zoom), as callbacks bound
// to the live camera (PlayerCameraSubject does it) and cleared when it goes. The player side needs no camera
// headers this way, and works (the commands do nothing) in a scene with no camera.
//
// View numbers: 0 external, 1 cockpit (first person), 2 free camera, 3 bombsight,
// −1 … −6 the six custom cameras. Main thread only.

#include <functional>

namespace vyr {

class CameraCommands {
public:
    /// Selects view `viewMode`.
    static inline std::function<void(int viewMode)> setView;
    /// The view now selected; empty reads 0 (external).
    static inline std::function<int()> viewMode;
    /// Back to the view's default direction (`instant`: at once, not smoothed).
    static inline std::function<void(bool instant)> resetView;
    /// Flips the external view's dynamic mode (it turns with the aircraft).
    static inline std::function<void()> toggleDynamic;
    /// Free look on (held) or off (the view returns to where it looked before).
    static inline std::function<void(bool on)> toggleLookAround;
    /// Flips the zoom toggle.
    static inline std::function<void()> zoom;
    /// Sets the zoom as a factor 0 (widest) … 1 (narrowest).
    static inline std::function<void(float factor)> setFov;

    static void SetView(int vm)
    {
        if (setView) setView(vm);
    }
    static int ViewMode() { return viewMode ? viewMode() : 0; }
    static void ResetView(bool instant)
    {
        if (resetView) resetView(instant);
    }
    static void ToggleDynamic()
    {
        if (toggleDynamic) toggleDynamic();
    }
    static void ToggleLookAround(bool on)
    {
        if (toggleLookAround) toggleLookAround(on);
    }

    static void Zoom()
    {
        if (zoom) zoom();
    }
    static void SetFov(float factor)
    {
        if (setFov) setFov(factor);
    }

    /// Unbinds every callback (the camera is gone, a test ends).
    static void Clear()
    {
        setView = nullptr;
        viewMode = nullptr;
        resetView = nullptr;
        toggleDynamic = nullptr;
        toggleLookAround = nullptr;
        zoom = nullptr;
        setFov = nullptr;
    }
};

} // namespace vyr

#pragma once
// `vyr play --vr`: the headset of the window game. A real headset through OpenXR when a
// runtime is installed and usable; otherwise (always on Debian 12, which packages no
// runtime) it says why and flies in the simulated headset, both eyes side by side in the
// window, the hands driven by the mouse and keyboard (engine/xr/SimulatedHeadset.h):
// the mouse moves the active hand, the wheel moves it forward and back, the left button
// closes it (Z keeps it closed), the right button is its trigger, Tab the other hand,
// and with the middle button held the mouse turns the head (to look down at the controls).
// The game's keys still work (I engines, G gear...); the mouse belongs to the hands.
// With the real headset each eye is drawn into the runtime's swapchain image and the
// left eye is mirrored in the window; the user quitting from the headset (or the
// runtime losing the session) ends the game.

#include "engine/xr/XrDevice.h"

#include <filesystem>
#include <memory>
#include <string>

union SDL_Event;

namespace engine {
class Camera;
class InputSystem;
class OpenXrRuntime;
class Renderer;
class Scene;
class SimulatedHeadset;
}

namespace vyr::app {

class HeadsetPlay {
public:
    /// The real headset, or the simulated one; `message` says which and why.
    static std::unique_ptr<HeadsetPlay> Start(std::string& message);
    ~HeadsetPlay();

    /// Mouse events go to the simulated hands (true: the input service must not see them);
    /// keys go to both.
    bool HandleEvent(const SDL_Event& event);
    /// The rig (its controllers written into `input`, the "XR Actions" set from
    /// `contentRoot`) and the two eye cameras in the flying scene.
    void AddRig(engine::Scene& scene, engine::InputSystem& input, const std::filesystem::path& contentRoot);
    /// The real headset: each eye into its swapchain image, the left one mirrored in the
    /// window. The simulated one: both eyes side by side in the window's back buffer.
    void Render(engine::Renderer& renderer, engine::Scene& scene, int width, int height);
    /// The real headset's session is over (the user quit from it, or it was lost).
    bool Ended() const;
    /// Where no rig reads the headset (the menus): its frames are still taken and ended
    /// empty, so the runtime sees the game alive and a quit from the headset is heard.
    void KeepAlive(float dt);

    engine::XrDevice& Device() { return *device_; }
    /// The real headset, or null in the simulated one.
    engine::OpenXrRuntime* Runtime() const { return runtime_; }

private:
    class EyeDrawer;
    std::unique_ptr<engine::XrDevice> device_;
    engine::SimulatedHeadset* simulated_ = nullptr;
    engine::OpenXrRuntime* runtime_ = nullptr;
    engine::Camera* eyes_[2] = {nullptr, nullptr};
    std::unique_ptr<EyeDrawer> drawer_;
};

} // namespace vyr::app

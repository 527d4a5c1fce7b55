#pragma once
// OpenXrRuntime: a real headset through the OpenXR loader. Create() makes the instance
// (asking for the OpenGL binding), finds the head-mounted system and builds the
// "XR Actions" action set with suggested bindings for the Valve Index, Oculus Touch and
// Khronos simple controller profiles. When any of that fails (no runtime installed,
// which is the case on Debian 12: XR_ERROR_RUNTIME_UNAVAILABLE; no headset plugged in)
// it returns null and says why, and the game goes on without it.
//
// Not built yet: the session and its swapchains, which need the window's GLX handles;
// until then Create() reports a found runtime as not usable and the game uses the
// simulated headset.

#include "engine/xr/XrDevice.h"

#include <memory>
#include <string>

namespace engine {

class OpenXrRuntime : public XrDevice {
public:
    /// The runtime, or null with `error` ("no OpenXR runtime is installed
    /// (XR_ERROR_RUNTIME_UNAVAILABLE)").
    static std::unique_ptr<OpenXrRuntime> Create(const char* applicationName, std::string& error);
    ~OpenXrRuntime() override;

    const char* Name() const override { return name_.c_str(); }
    bool Update(float dt) override;
    const XrFrame& Frame() const override { return frame_; }
    void Vibrate(XrHand hand, float amplitude, float seconds) override;

    /// The name of an XrResult ("XR_ERROR_RUNTIME_UNAVAILABLE").
    static std::string ResultName(int result);

private:
    struct Impl;
    OpenXrRuntime();
    std::unique_ptr<Impl> impl_;
    std::string name_;
    XrFrame frame_;
};

} // namespace engine

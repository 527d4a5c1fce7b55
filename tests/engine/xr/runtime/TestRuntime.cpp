// A tiny OpenXR runtime for the tests: one head-mounted system with two views and two
// controllers, found by the OpenXR loader through a manifest (XR_RUNTIME_JSON). It
// implements what the game's OpenXR back end calls — instance, system, the OpenGL
// binding (Xlib or EGL), session and its state events, reference and action spaces,
// swapchains of GL textures made in the caller's current context, the frame loop,
// actions with suggested bindings — and keeps what a test needs to look at. Poses
// and inputs come from the test (TestRuntimeControl.h). One instance at a time;
// single-threaded, as the game calls it.
//
// Only xrNegotiateLoaderRuntimeInterface and the control functions are exported: the
// API entry points are reached through xrGetInstanceProcAddr, so that they never
// stand in for the loader's own symbols in a program that links both.

#define XR_USE_GRAPHICS_API_OPENGL 1
#define XR_USE_PLATFORM_XLIB 1
#define XR_USE_PLATFORM_EGL 1
#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <epoxy/glx.h>
#include <openxr/openxr.h>
#include <openxr/openxr_platform.h>

#include "TestRuntimeControl.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <array>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#define VYR_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The loader's side of the negotiation (its layout is fixed by the loader interface).
enum LoaderInterfaceStruct : uint32_t { kUninitialized = 0, kLoaderInfo = 1, kRuntimeRequest = 3 };
struct NegotiateLoaderInfo {
    LoaderInterfaceStruct structType;
    uint32_t structVersion;
    size_t structSize;
    uint32_t minInterfaceVersion;
    uint32_t maxInterfaceVersion;
    XrVersion minApiVersion;
    XrVersion maxApiVersion;
};
struct NegotiateRuntimeRequest {
    LoaderInterfaceStruct structType;
    uint32_t structVersion;
    size_t structSize;
    uint32_t runtimeInterfaceVersion;
    XrVersion runtimeApiVersion;
    PFN_xrGetInstanceProcAddr getInstanceProcAddr;
};

constexpr XrSystemId kSystem = 42;
constexpr XrTime kFramePeriod = 11'111'111; // ns: 90 Hz

struct Action {
    std::string name;
    XrActionType type;
    std::vector<XrPath> subactions;
};
struct Swapchain {
    std::vector<GLuint> images;
    int64_t format = 0;
    uint32_t width = 0, height = 0;
    int acquired = -1, released = -1;
    uint32_t next = 0;
    bool waited = false;
};
struct Space {
    bool reference = true;
    XrReferenceSpaceType referenceType = XR_REFERENCE_SPACE_TYPE_LOCAL;
    XrAction action = XR_NULL_HANDLE;
    XrPath subaction = XR_NULL_PATH;
    XrPosef offset{{0, 0, 0, 1}, {0, 0, 0}};
};

struct State {
    bool instance = false;
    bool requirementsAsked = false;
    bool session = false;
    XrSessionState sessionState = XR_SESSION_STATE_UNKNOWN;
    bool running = false;
    bool exitRequested = false;
    bool focusPending = false;
    bool frameWaited = false, frameBegun = false;
    XrTime time = 1'000'000'000;
    int width = 128, height = 128;
    int binding = 0;
    std::string profile = "/interaction_profiles/oculus/touch_controller";
    std::vector<std::string> paths; // XrPath n is paths[n − 1]
    std::map<std::string, std::array<float, 2>> inputs;
    std::map<std::string, XrPosef> poses;
    std::map<std::string, float> haptics;
    XrPosef head{{0, 0, 0, 1}, {0, 0, 0}};
    std::vector<std::unique_ptr<Action>> actions;
    std::vector<XrActionSet> actionSets;
    bool attached = false;
    std::map<XrPath, std::vector<std::pair<XrAction, XrPath>>> bindings; // profile → (action, binding path)
    std::vector<std::unique_ptr<Swapchain>> swapchains;
    std::vector<std::unique_ptr<Space>> spaces;
    std::deque<XrSessionState> events;
    int framesSubmitted = 0, framesEmpty = 0;
    bool depthSubmitted = false;
    std::array<Swapchain*, 2> submitted{};
    std::array<uint32_t, 2> submittedImage{};
    std::string orderError;
    int quitAfter = -1;
    std::array<std::array<uint8_t, 4>, 2> middle{};
    bool middleRead = false;
};

State g;

void OrderError(const char* what)
{
    if (g.orderError.empty()) g.orderError = what;
}

const std::string* PathString(XrPath p)
{
    return p >= 1 && p <= g.paths.size() ? &g.paths[size_t(p - 1)] : nullptr;
}

XrPath PathOf(const std::string& s)
{
    for (size_t i = 0; i < g.paths.size(); ++i)
        if (g.paths[i] == s) return XrPath(i + 1);
    g.paths.push_back(s);
    return XrPath(g.paths.size());
}

XrPosef Compose(const XrPosef& a, const XrPosef& b)
{
    // a ∘ b: b expressed in a's frame.
    const XrQuaternionf& q = a.orientation;
    const XrQuaternionf& r = b.orientation;
    XrPosef out;
    out.orientation = {q.w * r.x + q.x * r.w + q.y * r.z - q.z * r.y, q.w * r.y - q.x * r.z + q.y * r.w + q.z * r.x,
                       q.w * r.z + q.x * r.y - q.y * r.x + q.z * r.w, q.w * r.w - q.x * r.x - q.y * r.y - q.z * r.z};
    const float vx = b.position.x, vy = b.position.y, vz = b.position.z;
    // v' = q v q*, by the cross-product form.
    const float tx = 2 * (q.y * vz - q.z * vy), ty = 2 * (q.z * vx - q.x * vz), tz = 2 * (q.x * vy - q.y * vx);
    out.position = {a.position.x + vx + q.w * tx + (q.y * tz - q.z * ty),
                    a.position.y + vy + q.w * ty + (q.z * tx - q.x * tz),
                    a.position.z + vz + q.w * tz + (q.x * ty - q.y * tx)};
    return out;
}

void Queue(XrSessionState s) { g.events.push_back(s); }

/// The value of `action` for the hand `subaction` (or any hand) through the bindings of
/// the current profile: the largest magnitude among its bound inputs.
bool Bound(XrAction action, XrPath subaction, std::array<float, 2>& value, std::string* posePath = nullptr)
{
    const XrPath profile = PathOf(g.profile);
    auto it = g.bindings.find(profile);
    if (it == g.bindings.end()) return false;
    bool found = false;
    value = {0.0f, 0.0f};
    for (const auto& [a, binding] : it->second) {
        if (a != action) continue;
        const std::string& path = *PathString(binding);
        if (subaction != XR_NULL_PATH && path.rfind(*PathString(subaction) + "/", 0) != 0) continue;
        found = true;
        if (posePath) {
            *posePath = path;
            return true;
        }
        auto in = g.inputs.find(path);
        if (in != g.inputs.end() && std::abs(in->second[0]) + std::abs(in->second[1]) > std::abs(value[0]) + std::abs(value[1]))
            value = in->second;
    }
    return found;
}

bool Focused() { return g.session && g.sessionState == XR_SESSION_STATE_FOCUSED; }

template <typename T>
XrResult Enumerate(uint32_t capacity, uint32_t* count, T* out, const std::vector<T>& items)
{
    *count = uint32_t(items.size());
    if (capacity == 0) return XR_SUCCESS;
    if (capacity < items.size()) return XR_ERROR_SIZE_INSUFFICIENT;
    std::copy(items.begin(), items.end(), out);
    return XR_SUCCESS;
}

// --- instance and system ----------------------------------------------------------

const char* const kExtensions[] = {XR_KHR_OPENGL_ENABLE_EXTENSION_NAME, XR_MNDX_EGL_ENABLE_EXTENSION_NAME,
                                   XR_KHR_COMPOSITION_LAYER_DEPTH_EXTENSION_NAME};

XrResult EnumerateInstanceExtensionProperties(const char* layer, uint32_t capacity, uint32_t* count,
                                              XrExtensionProperties* props)
{
    if (layer) return XR_ERROR_API_LAYER_NOT_PRESENT;
    *count = uint32_t(std::size(kExtensions));
    if (capacity == 0) return XR_SUCCESS;
    if (capacity < *count) return XR_ERROR_SIZE_INSUFFICIENT;
    for (uint32_t i = 0; i < *count; ++i) {
        std::strncpy(props[i].extensionName, kExtensions[i], XR_MAX_EXTENSION_NAME_SIZE - 1);
        props[i].extensionVersion = 1;
    }
    return XR_SUCCESS;
}

XrResult CreateInstance(const XrInstanceCreateInfo* info, XrInstance* instance)
{
    if (g.instance) return XR_ERROR_LIMIT_REACHED;
    for (uint32_t i = 0; i < info->enabledExtensionCount; ++i) {
        const bool known = std::any_of(std::begin(kExtensions), std::end(kExtensions),
                                       [&](const char* e) { return std::strcmp(e, info->enabledExtensionNames[i]) == 0; });
        if (!known) return XR_ERROR_EXTENSION_NOT_PRESENT;
    }
    g.instance = true;
    *instance = reinterpret_cast<XrInstance>(&g);
    return XR_SUCCESS;
}

XrResult DestroyInstance(XrInstance)
{
    // What the instance made goes; the test's script (poses, inputs, counts) stays. The GL
    // textures belong to the application's context, which may be gone by now: not freed.
    g.instance = g.requirementsAsked = g.session = g.running = g.attached = false;
    g.frameWaited = g.frameBegun = false;
    g.sessionState = XR_SESSION_STATE_UNKNOWN;
    g.actions.clear();
    g.actionSets.clear();
    g.bindings.clear();
    g.swapchains.clear();
    g.spaces.clear();
    g.events.clear();
    g.submitted = {};
    return XR_SUCCESS;
}

XrResult GetInstanceProperties(XrInstance, XrInstanceProperties* props)
{
    props->runtimeVersion = XR_MAKE_VERSION(0, 1, 0);
    std::strncpy(props->runtimeName, "Vyr test runtime", XR_MAX_RUNTIME_NAME_SIZE - 1);
    return XR_SUCCESS;
}

XrResult GetSystem(XrInstance, const XrSystemGetInfo* info, XrSystemId* system)
{
    if (info->formFactor != XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY) return XR_ERROR_FORM_FACTOR_UNSUPPORTED;
    *system = kSystem;
    return XR_SUCCESS;
}

XrResult GetSystemProperties(XrInstance, XrSystemId, XrSystemProperties* props)
{
    props->systemId = kSystem;
    std::strncpy(props->systemName, "Vyr test headset", XR_MAX_SYSTEM_NAME_SIZE - 1);
    props->graphicsProperties.maxSwapchainImageWidth = 4096;
    props->graphicsProperties.maxSwapchainImageHeight = 4096;
    props->trackingProperties.orientationTracking = XR_TRUE;
    props->trackingProperties.positionTracking = XR_TRUE;
    return XR_SUCCESS;
}

XrResult EnumerateViewConfigurations(XrInstance, XrSystemId, uint32_t capacity, uint32_t* count,
                                     XrViewConfigurationType* out)
{
    return Enumerate(capacity, count, out, std::vector<XrViewConfigurationType>{XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO});
}

XrResult EnumerateViewConfigurationViews(XrInstance, XrSystemId, XrViewConfigurationType type, uint32_t capacity,
                                         uint32_t* count, XrViewConfigurationView* out)
{
    if (type != XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO) return XR_ERROR_VIEW_CONFIGURATION_TYPE_UNSUPPORTED;
    XrViewConfigurationView v{XR_TYPE_VIEW_CONFIGURATION_VIEW, nullptr, uint32_t(g.width), 4096, uint32_t(g.height), 4096, 1, 1};
    return Enumerate(capacity, count, out, std::vector<XrViewConfigurationView>{v, v});
}

XrResult EnumerateEnvironmentBlendModes(XrInstance, XrSystemId, XrViewConfigurationType, uint32_t capacity,
                                        uint32_t* count, XrEnvironmentBlendMode* out)
{
    return Enumerate(capacity, count, out, std::vector<XrEnvironmentBlendMode>{XR_ENVIRONMENT_BLEND_MODE_OPAQUE});
}

XrResult GetOpenGLGraphicsRequirements(XrInstance, XrSystemId, XrGraphicsRequirementsOpenGLKHR* req)
{
    g.requirementsAsked = true;
    req->minApiVersionSupported = XR_MAKE_VERSION(3, 3, 0);
    req->maxApiVersionSupported = XR_MAKE_VERSION(4, 6, 0);
    return XR_SUCCESS;
}

XrResult StringToPath(XrInstance, const char* s, XrPath* path)
{
    if (!s || s[0] != '/') return XR_ERROR_PATH_FORMAT_INVALID;
    *path = PathOf(s);
    return XR_SUCCESS;
}

XrResult PathToString(XrInstance, XrPath path, uint32_t capacity, uint32_t* count, char* out)
{
    const std::string* s = PathString(path);
    if (!s) return XR_ERROR_PATH_INVALID;
    *count = uint32_t(s->size() + 1);
    if (capacity == 0) return XR_SUCCESS;
    if (capacity < *count) return XR_ERROR_SIZE_INSUFFICIENT;
    std::memcpy(out, s->c_str(), *count);
    return XR_SUCCESS;
}

// --- events and session -----------------------------------------------------------

XrResult PollEvent(XrInstance, XrEventDataBuffer* buffer)
{
    if (g.events.empty()) return XR_EVENT_UNAVAILABLE;
    auto* e = reinterpret_cast<XrEventDataSessionStateChanged*>(buffer);
    *e = {XR_TYPE_EVENT_DATA_SESSION_STATE_CHANGED, nullptr, reinterpret_cast<XrSession>(&g.session),
          g.events.front(), g.time};
    g.sessionState = g.events.front();
    g.events.pop_front();
    return XR_SUCCESS;
}

XrResult CreateSession(XrInstance, const XrSessionCreateInfo* info, XrSession* session)
{
    if (!g.requirementsAsked) return XR_ERROR_GRAPHICS_REQUIREMENTS_CALL_MISSING;
    if (g.session) return XR_ERROR_LIMIT_REACHED;
    if (info->systemId != kSystem) return XR_ERROR_SYSTEM_INVALID;
    g.binding = 0;
    for (auto* n = static_cast<const XrBaseInStructure*>(info->next); n; n = n->next) {
        if (n->type == XR_TYPE_GRAPHICS_BINDING_OPENGL_XLIB_KHR) {
            const auto* b = reinterpret_cast<const XrGraphicsBindingOpenGLXlibKHR*>(n);
            if (!b->xDisplay || !b->glxContext || b->glxContext != glXGetCurrentContext()) return XR_ERROR_GRAPHICS_DEVICE_INVALID;
            g.binding = 1;
        } else if (n->type == XR_TYPE_GRAPHICS_BINDING_EGL_MNDX) {
            const auto* b = reinterpret_cast<const XrGraphicsBindingEGLMNDX*>(n);
            if (!b->getProcAddress || b->display == EGL_NO_DISPLAY || b->context != eglGetCurrentContext())
                return XR_ERROR_GRAPHICS_DEVICE_INVALID;
            g.binding = 2;
        }
    }
    if (!g.binding) return XR_ERROR_GRAPHICS_DEVICE_INVALID;
    g.session = true;
    g.sessionState = XR_SESSION_STATE_UNKNOWN;
    Queue(XR_SESSION_STATE_IDLE);
    Queue(XR_SESSION_STATE_READY);
    *session = reinterpret_cast<XrSession>(&g.session);
    return XR_SUCCESS;
}

XrResult DestroySession(XrSession)
{
    g.session = false;
    g.running = false;
    g.attached = false;
    g.sessionState = XR_SESSION_STATE_UNKNOWN;
    g.events.clear();
    g.spaces.clear();
    g.swapchains.clear();
    g.submitted = {};
    return XR_SUCCESS;
}

XrResult BeginSession(XrSession, const XrSessionBeginInfo* info)
{
    if (g.running) return XR_ERROR_SESSION_RUNNING;
    if (g.sessionState != XR_SESSION_STATE_READY) return XR_ERROR_SESSION_NOT_READY;
    if (info->primaryViewConfigurationType != XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO)
        return XR_ERROR_VIEW_CONFIGURATION_TYPE_UNSUPPORTED;
    g.running = true;
    g.focusPending = true; // synchronized, visible and focused once the first frame is in
    return XR_SUCCESS;
}

XrResult EndSession(XrSession)
{
    if (!g.running) return XR_ERROR_SESSION_NOT_RUNNING;
    if (g.sessionState != XR_SESSION_STATE_STOPPING) return XR_ERROR_SESSION_NOT_STOPPING;
    g.running = false;
    g.frameWaited = g.frameBegun = false;
    Queue(XR_SESSION_STATE_IDLE);
    if (g.exitRequested) Queue(XR_SESSION_STATE_EXITING);
    return XR_SUCCESS;
}

void Stop(bool exit)
{
    g.exitRequested = g.exitRequested || exit;
    if (g.sessionState == XR_SESSION_STATE_FOCUSED) Queue(XR_SESSION_STATE_VISIBLE);
    if (g.sessionState >= XR_SESSION_STATE_VISIBLE) Queue(XR_SESSION_STATE_SYNCHRONIZED);
    Queue(XR_SESSION_STATE_STOPPING);
}

XrResult RequestExitSession(XrSession)
{
    if (!g.running) return XR_ERROR_SESSION_NOT_RUNNING;
    Stop(true);
    return XR_SUCCESS;
}

// --- spaces -----------------------------------------------------------------------

XrResult CreateReferenceSpace(XrSession, const XrReferenceSpaceCreateInfo* info, XrSpace* space)
{
    auto s = std::make_unique<Space>();
    s->referenceType = info->referenceSpaceType;
    s->offset = info->poseInReferenceSpace;
    *space = reinterpret_cast<XrSpace>(s.get());
    g.spaces.push_back(std::move(s));
    return XR_SUCCESS;
}

XrResult CreateActionSpace(XrSession, const XrActionSpaceCreateInfo* info, XrSpace* space)
{
    auto s = std::make_unique<Space>();
    s->reference = false;
    s->action = info->action;
    s->subaction = info->subactionPath;
    s->offset = info->poseInActionSpace;
    *space = reinterpret_cast<XrSpace>(s.get());
    g.spaces.push_back(std::move(s));
    return XR_SUCCESS;
}

XrResult DestroySpace(XrSpace space)
{
    auto it = std::find_if(g.spaces.begin(), g.spaces.end(), [&](const auto& s) { return reinterpret_cast<XrSpace>(s.get()) == space; });
    if (it == g.spaces.end()) return XR_ERROR_HANDLE_INVALID;
    g.spaces.erase(it);
    return XR_SUCCESS;
}

/// A space's pose in LOCAL, or false when it is not tracked.
bool PoseInLocal(const Space& s, XrPosef& out)
{
    if (s.reference) {
        out = Compose(s.referenceType == XR_REFERENCE_SPACE_TYPE_VIEW ? g.head : XrPosef{{0, 0, 0, 1}, {0, 0, 0}}, s.offset);
        return true;
    }
    std::string path;
    std::array<float, 2> unused{};
    if (!Focused() || !Bound(s.action, s.subaction, unused, &path)) return false;
    auto it = g.poses.find(path);
    if (it == g.poses.end()) return false;
    out = Compose(it->second, s.offset);
    return true;
}

XrResult LocateSpace(XrSpace space, XrSpace base, XrTime, XrSpaceLocation* location)
{
    XrPosef a, b;
    location->locationFlags = 0;
    if (!PoseInLocal(*reinterpret_cast<Space*>(space), a) || !PoseInLocal(*reinterpret_cast<Space*>(base), b))
        return XR_SUCCESS;
    // base⁻¹ ∘ a
    XrPosef inv{{-b.orientation.x, -b.orientation.y, -b.orientation.z, b.orientation.w}, {0, 0, 0}};
    const XrPosef rotated = Compose(inv, XrPosef{{0, 0, 0, 1}, {-b.position.x, -b.position.y, -b.position.z}});
    inv.position = rotated.position;
    location->pose = Compose(inv, a);
    location->locationFlags = XR_SPACE_LOCATION_POSITION_VALID_BIT | XR_SPACE_LOCATION_ORIENTATION_VALID_BIT |
                              XR_SPACE_LOCATION_POSITION_TRACKED_BIT | XR_SPACE_LOCATION_ORIENTATION_TRACKED_BIT;
    return XR_SUCCESS;
}

// --- swapchains -------------------------------------------------------------------

XrResult EnumerateSwapchainFormats(XrSession, uint32_t capacity, uint32_t* count, int64_t* formats)
{
    return Enumerate(capacity, count, formats,
                     std::vector<int64_t>{GL_SRGB8_ALPHA8, GL_RGBA8, GL_DEPTH24_STENCIL8, GL_DEPTH_COMPONENT32F});
}

XrResult CreateSwapchain(XrSession, const XrSwapchainCreateInfo* info, XrSwapchain* out)
{
    if (!g.session) return XR_ERROR_HANDLE_INVALID;
    const bool depth = info->format == GL_DEPTH24_STENCIL8 || info->format == GL_DEPTH_COMPONENT32F;
    if (info->format != GL_RGBA8 && info->format != GL_SRGB8_ALPHA8 && !depth) return XR_ERROR_SWAPCHAIN_FORMAT_UNSUPPORTED;
    auto s = std::make_unique<Swapchain>();
    s->format = info->format;
    s->width = info->width;
    s->height = info->height;
    s->images.resize(3);
    glGenTextures(GLsizei(s->images.size()), s->images.data());
    for (GLuint t : s->images) {
        glBindTexture(GL_TEXTURE_2D, t);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        if (depth)
            glTexImage2D(GL_TEXTURE_2D, 0, GLint(info->format), GLsizei(info->width), GLsizei(info->height), 0,
                         info->format == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL : GL_DEPTH_COMPONENT,
                         info->format == GL_DEPTH24_STENCIL8 ? GL_UNSIGNED_INT_24_8 : GL_FLOAT, nullptr);
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GLint(info->format), GLsizei(info->width), GLsizei(info->height), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, nullptr);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    *out = reinterpret_cast<XrSwapchain>(s.get());
    g.swapchains.push_back(std::move(s));
    return XR_SUCCESS;
}

Swapchain* Chain(XrSwapchain h)
{
    for (auto& s : g.swapchains)
        if (reinterpret_cast<XrSwapchain>(s.get()) == h) return s.get();
    return nullptr;
}

XrResult DestroySwapchain(XrSwapchain h)
{
    auto it = std::find_if(g.swapchains.begin(), g.swapchains.end(), [&](const auto& s) { return reinterpret_cast<XrSwapchain>(s.get()) == h; });
    if (it == g.swapchains.end()) return XR_ERROR_HANDLE_INVALID;
    for (Swapchain*& s : g.submitted)
        if (s == it->get()) s = nullptr;
    g.swapchains.erase(it);
    return XR_SUCCESS;
}

XrResult EnumerateSwapchainImages(XrSwapchain h, uint32_t capacity, uint32_t* count, XrSwapchainImageBaseHeader* out)
{
    Swapchain* s = Chain(h);
    if (!s) return XR_ERROR_HANDLE_INVALID;
    *count = uint32_t(s->images.size());
    if (capacity == 0) return XR_SUCCESS;
    if (capacity < *count) return XR_ERROR_SIZE_INSUFFICIENT;
    auto* images = reinterpret_cast<XrSwapchainImageOpenGLKHR*>(out);
    for (uint32_t i = 0; i < *count; ++i) {
        if (images[i].type != XR_TYPE_SWAPCHAIN_IMAGE_OPENGL_KHR) return XR_ERROR_VALIDATION_FAILURE;
        images[i].image = s->images[i];
    }
    return XR_SUCCESS;
}

XrResult AcquireSwapchainImage(XrSwapchain h, const XrSwapchainImageAcquireInfo*, uint32_t* index)
{
    Swapchain* s = Chain(h);
    if (!s) return XR_ERROR_HANDLE_INVALID;
    if (s->acquired >= 0) return XR_ERROR_CALL_ORDER_INVALID;
    s->acquired = int(s->next);
    s->next = (s->next + 1) % uint32_t(s->images.size());
    s->waited = false;
    *index = uint32_t(s->acquired);
    return XR_SUCCESS;
}

XrResult WaitSwapchainImage(XrSwapchain h, const XrSwapchainImageWaitInfo*)
{
    Swapchain* s = Chain(h);
    if (!s) return XR_ERROR_HANDLE_INVALID;
    if (s->acquired < 0) return XR_ERROR_CALL_ORDER_INVALID;
    s->waited = true;
    return XR_SUCCESS;
}

XrResult ReleaseSwapchainImage(XrSwapchain h, const XrSwapchainImageReleaseInfo*)
{
    Swapchain* s = Chain(h);
    if (!s) return XR_ERROR_HANDLE_INVALID;
    if (s->acquired < 0 || !s->waited) return XR_ERROR_CALL_ORDER_INVALID;
    s->released = s->acquired;
    s->acquired = -1;
    return XR_SUCCESS;
}

// --- frames -----------------------------------------------------------------------

// Reads a w × h block at (x, y) of the image last submitted for `eye` into `rgba`,
// leaving the caller's read framebuffer as it was.
void ReadSubmitted(int eye, int x, int y, int w, int h, uint8_t* rgba)
{
    const Swapchain& s = *g.submitted[size_t(eye)];
    GLuint fbo = 0;
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.images[g.submittedImage[size_t(eye)]], 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
    glDeleteFramebuffers(1, &fbo);
}

bool ReadPixel(int eye, int x, int y, uint8_t rgba[4])
{
    if (eye < 0 || eye > 1 || !g.submitted[size_t(eye)]) return false;
    ReadSubmitted(eye, x, y, 1, 1, rgba);
    return true;
}

void DumpEye(int eye, const std::string& file)
{
    const Swapchain& s = *g.submitted[size_t(eye)];
    std::vector<uint8_t> rgba(size_t(s.width) * s.height * 4);
    ReadSubmitted(eye, 0, 0, GLsizei(s.width), GLsizei(s.height), rgba.data());
    if (FILE* f = std::fopen(file.c_str(), "wb")) {
        std::fprintf(f, "P6\n%u %u\n255\n", s.width, s.height);
        for (uint32_t y = s.height; y-- > 0;)
            for (uint32_t x = 0; x < s.width; ++x) std::fwrite(&rgba[(size_t(y) * s.width + x) * 4], 1, 3, f);
        std::fclose(f);
    }
}

XrResult WaitFrame(XrSession, const XrFrameWaitInfo*, XrFrameState* state)
{
    if (!g.running) return XR_ERROR_SESSION_NOT_RUNNING;
    if (g.frameWaited) OrderError("xrWaitFrame twice without xrBeginFrame");
    g.frameWaited = true;
    g.time += kFramePeriod;
    state->predictedDisplayTime = g.time;
    state->predictedDisplayPeriod = kFramePeriod;
    state->shouldRender = g.sessionState == XR_SESSION_STATE_VISIBLE || g.sessionState == XR_SESSION_STATE_FOCUSED;
    return XR_SUCCESS;
}

XrResult BeginFrame(XrSession, const XrFrameBeginInfo*)
{
    if (!g.running) return XR_ERROR_SESSION_NOT_RUNNING;
    if (!g.frameWaited) return XR_ERROR_CALL_ORDER_INVALID;
    g.frameWaited = false;
    const bool discarded = g.frameBegun;
    g.frameBegun = true;
    return discarded ? XR_FRAME_DISCARDED : XR_SUCCESS;
}

XrResult EndFrame(XrSession, const XrFrameEndInfo* info)
{
    if (!g.running) return XR_ERROR_SESSION_NOT_RUNNING;
    if (!g.frameBegun) return XR_ERROR_CALL_ORDER_INVALID;
    g.frameBegun = false;
    if (info->environmentBlendMode != XR_ENVIRONMENT_BLEND_MODE_OPAQUE) return XR_ERROR_ENVIRONMENT_BLEND_MODE_UNSUPPORTED;
    bool projected = false;
    for (uint32_t i = 0; i < info->layerCount; ++i) {
        if (info->layers[i]->type != XR_TYPE_COMPOSITION_LAYER_PROJECTION) continue;
        const auto* p = reinterpret_cast<const XrCompositionLayerProjection*>(info->layers[i]);
        if (p->viewCount != 2) return XR_ERROR_VALIDATION_FAILURE;
        bool depth = true;
        for (uint32_t v = 0; v < 2; ++v) {
            Swapchain* s = Chain(p->views[v].subImage.swapchain);
            if (!s || s->released < 0) return XR_ERROR_LAYER_INVALID;
            if (s->acquired >= 0) OrderError("a swapchain image still acquired at xrEndFrame");
            g.submitted[v] = s;
            g.submittedImage[v] = uint32_t(s->released);
            const auto* d = static_cast<const XrBaseInStructure*>(p->views[v].next);
            while (d && d->type != XR_TYPE_COMPOSITION_LAYER_DEPTH_INFO_KHR) d = d->next;
            depth = depth && d && Chain(reinterpret_cast<const XrCompositionLayerDepthInfoKHR*>(d)->subImage.swapchain);
        }
        g.depthSubmitted = depth;
        projected = true;
    }
    ++(projected ? g.framesSubmitted : g.framesEmpty);
    if (projected) {
        // VYR_TEST_XR_RUNTIME_DUMP=prefix: each eye's last image to prefix-left.ppm and -right.ppm, to look at.
        if (const char* dump = std::getenv("VYR_TEST_XR_RUNTIME_DUMP"))
            for (int v = 0; v < 2; ++v) DumpEye(v, std::string(dump) + (v == 0 ? "-left.ppm" : "-right.ppm"));
        for (int v = 0; v < 2; ++v)
            ReadPixel(v, int(g.submitted[size_t(v)]->width / 2), int(g.submitted[size_t(v)]->height / 2), g.middle[size_t(v)].data());
        g.middleRead = true;
    }
    if (g.quitAfter > 0 && --g.quitAfter == 0) Stop(true);
    if (g.focusPending) {
        g.focusPending = false;
        Queue(XR_SESSION_STATE_SYNCHRONIZED);
        Queue(XR_SESSION_STATE_VISIBLE);
        Queue(XR_SESSION_STATE_FOCUSED);
    }
    return XR_SUCCESS;
}

XrResult LocateViews(XrSession, const XrViewLocateInfo* info, XrViewState* state, uint32_t capacity, uint32_t* count,
                     XrView* views)
{
    *count = 2;
    if (capacity == 0) return XR_SUCCESS;
    if (capacity < 2) return XR_ERROR_SIZE_INSUFFICIENT;
    XrPosef base;
    PoseInLocal(*reinterpret_cast<Space*>(info->space), base);
    const XrPosef baseInv = [&] {
        XrPosef inv{{-base.orientation.x, -base.orientation.y, -base.orientation.z, base.orientation.w}, {0, 0, 0}};
        inv.position = Compose(inv, XrPosef{{0, 0, 0, 1}, {-base.position.x, -base.position.y, -base.position.z}}).position;
        return inv;
    }();
    for (int v = 0; v < 2; ++v) {
        const XrPosef eye = Compose(g.head, XrPosef{{0, 0, 0, 1}, {v == 0 ? -0.032f : 0.032f, 0, 0}});
        views[v].pose = Compose(baseInv, eye);
        // A little wider outward than inward, as real headsets are.
        views[v].fov = v == 0 ? XrFovf{-0.9f, 0.7f, 0.8f, -0.8f} : XrFovf{-0.7f, 0.9f, 0.8f, -0.8f};
    }
    state->viewStateFlags = XR_VIEW_STATE_POSITION_VALID_BIT | XR_VIEW_STATE_ORIENTATION_VALID_BIT |
                            XR_VIEW_STATE_POSITION_TRACKED_BIT | XR_VIEW_STATE_ORIENTATION_TRACKED_BIT;
    return XR_SUCCESS;
}

// --- actions ----------------------------------------------------------------------

XrResult CreateActionSet(XrInstance, const XrActionSetCreateInfo*, XrActionSet* set)
{
    g.actionSets.push_back(reinterpret_cast<XrActionSet>(g.actionSets.size() + 1));
    *set = g.actionSets.back();
    return XR_SUCCESS;
}

XrResult DestroyActionSet(XrActionSet) { return XR_SUCCESS; }

XrResult CreateAction(XrActionSet, const XrActionCreateInfo* info, XrAction* action)
{
    if (g.attached) return XR_ERROR_ACTIONSETS_ALREADY_ATTACHED;
    auto a = std::make_unique<Action>();
    a->name = info->actionName;
    a->type = info->actionType;
    a->subactions.assign(info->subactionPaths, info->subactionPaths + info->countSubactionPaths);
    *action = reinterpret_cast<XrAction>(a.get());
    g.actions.push_back(std::move(a));
    return XR_SUCCESS;
}

XrResult DestroyAction(XrAction) { return XR_SUCCESS; }

XrResult SuggestInteractionProfileBindings(XrInstance, const XrInteractionProfileSuggestedBinding* s)
{
    if (g.attached) return XR_ERROR_ACTIONSETS_ALREADY_ATTACHED;
    const std::string* profile = PathString(s->interactionProfile);
    if (!profile || profile->rfind("/interaction_profiles/", 0) != 0) return XR_ERROR_PATH_UNSUPPORTED;
    auto& list = g.bindings[s->interactionProfile];
    list.clear();
    for (uint32_t i = 0; i < s->countSuggestedBindings; ++i) {
        if (!PathString(s->suggestedBindings[i].binding)) return XR_ERROR_PATH_INVALID;
        list.emplace_back(s->suggestedBindings[i].action, s->suggestedBindings[i].binding);
    }
    return XR_SUCCESS;
}

XrResult AttachSessionActionSets(XrSession, const XrSessionActionSetsAttachInfo*)
{
    if (g.attached) return XR_ERROR_ACTIONSETS_ALREADY_ATTACHED;
    g.attached = true;
    return XR_SUCCESS;
}

XrResult SyncActions(XrSession, const XrActionsSyncInfo*)
{
    if (!g.attached) return XR_ERROR_ACTIONSET_NOT_ATTACHED;
    return Focused() ? XR_SUCCESS : XR_SESSION_NOT_FOCUSED;
}

template <typename S>
XrResult ReadState(const XrActionStateGetInfo* info, S* state, std::array<float, 2>& value)
{
    if (!g.attached) return XR_ERROR_ACTIONSET_NOT_ATTACHED;
    state->isActive = Focused() && Bound(info->action, info->subactionPath, value) ? XR_TRUE : XR_FALSE;
    if (!state->isActive) value = {0.0f, 0.0f};
    return XR_SUCCESS;
}

XrResult GetActionStateFloat(XrSession, const XrActionStateGetInfo* info, XrActionStateFloat* s)
{
    std::array<float, 2> v{};
    const XrResult r = ReadState(info, s, v);
    s->currentState = v[0];
    return r;
}

XrResult GetActionStateBoolean(XrSession, const XrActionStateGetInfo* info, XrActionStateBoolean* s)
{
    std::array<float, 2> v{};
    const XrResult r = ReadState(info, s, v);
    s->currentState = v[0] > 0.5f ? XR_TRUE : XR_FALSE;
    return r;
}

XrResult GetActionStateVector2f(XrSession, const XrActionStateGetInfo* info, XrActionStateVector2f* s)
{
    std::array<float, 2> v{};
    const XrResult r = ReadState(info, s, v);
    s->currentState = {v[0], v[1]};
    return r;
}

XrResult GetActionStatePose(XrSession, const XrActionStateGetInfo* info, XrActionStatePose* s)
{
    std::array<float, 2> v{};
    std::string path;
    s->isActive = Focused() && Bound(info->action, info->subactionPath, v, &path) ? XR_TRUE : XR_FALSE;
    return XR_SUCCESS;
}

XrResult Haptic(const XrHapticActionInfo* info, float amplitude)
{
    std::string path;
    std::array<float, 2> v{};
    if (Focused() && Bound(info->action, info->subactionPath, v, &path)) g.haptics[path] = amplitude;
    return XR_SUCCESS;
}

XrResult ApplyHapticFeedback(XrSession, const XrHapticActionInfo* info, const XrHapticBaseHeader* h)
{
    if (h->type != XR_TYPE_HAPTIC_VIBRATION) return XR_ERROR_VALIDATION_FAILURE;
    return Haptic(info, reinterpret_cast<const XrHapticVibration*>(h)->amplitude);
}

XrResult StopHapticFeedback(XrSession, const XrHapticActionInfo* info) { return Haptic(info, 0.0f); }

XrResult GetInstanceProcAddr(XrInstance instance, const char* name, PFN_xrVoidFunction* function);

struct Entry {
    const char* name;
    PFN_xrVoidFunction function;
};
#define VYR_ENTRY(api, fn) {api, reinterpret_cast<PFN_xrVoidFunction>(&fn)}
const Entry kEntries[] = {
    VYR_ENTRY("xrGetInstanceProcAddr", GetInstanceProcAddr),
    VYR_ENTRY("xrEnumerateInstanceExtensionProperties", EnumerateInstanceExtensionProperties),
    VYR_ENTRY("xrCreateInstance", CreateInstance),
    VYR_ENTRY("xrDestroyInstance", DestroyInstance),
    VYR_ENTRY("xrGetInstanceProperties", GetInstanceProperties),
    VYR_ENTRY("xrGetSystem", GetSystem),
    VYR_ENTRY("xrGetSystemProperties", GetSystemProperties),
    VYR_ENTRY("xrEnumerateViewConfigurations", EnumerateViewConfigurations),
    VYR_ENTRY("xrEnumerateViewConfigurationViews", EnumerateViewConfigurationViews),
    VYR_ENTRY("xrEnumerateEnvironmentBlendModes", EnumerateEnvironmentBlendModes),
    VYR_ENTRY("xrGetOpenGLGraphicsRequirementsKHR", GetOpenGLGraphicsRequirements),
    VYR_ENTRY("xrStringToPath", StringToPath),
    VYR_ENTRY("xrPathToString", PathToString),
    VYR_ENTRY("xrPollEvent", PollEvent),
    VYR_ENTRY("xrCreateSession", CreateSession),
    VYR_ENTRY("xrDestroySession", DestroySession),
    VYR_ENTRY("xrBeginSession", BeginSession),
    VYR_ENTRY("xrEndSession", EndSession),
    VYR_ENTRY("xrRequestExitSession", RequestExitSession),
    VYR_ENTRY("xrCreateReferenceSpace", CreateReferenceSpace),
    VYR_ENTRY("xrCreateActionSpace", CreateActionSpace),
    VYR_ENTRY("xrDestroySpace", DestroySpace),
    VYR_ENTRY("xrLocateSpace", LocateSpace),
    VYR_ENTRY("xrEnumerateSwapchainFormats", EnumerateSwapchainFormats),
    VYR_ENTRY("xrCreateSwapchain", CreateSwapchain),
    VYR_ENTRY("xrDestroySwapchain", DestroySwapchain),
    VYR_ENTRY("xrEnumerateSwapchainImages", EnumerateSwapchainImages),
    VYR_ENTRY("xrAcquireSwapchainImage", AcquireSwapchainImage),
    VYR_ENTRY("xrWaitSwapchainImage", WaitSwapchainImage),
    VYR_ENTRY("xrReleaseSwapchainImage", ReleaseSwapchainImage),
    VYR_ENTRY("xrWaitFrame", WaitFrame),
    VYR_ENTRY("xrBeginFrame", BeginFrame),
    VYR_ENTRY("xrEndFrame", EndFrame),
    VYR_ENTRY("xrLocateViews", LocateViews),
    VYR_ENTRY("xrCreateActionSet", CreateActionSet),
    VYR_ENTRY("xrDestroyActionSet", DestroyActionSet),
    VYR_ENTRY("xrCreateAction", CreateAction),
    VYR_ENTRY("xrDestroyAction", DestroyAction),
    VYR_ENTRY("xrSuggestInteractionProfileBindings", SuggestInteractionProfileBindings),
    VYR_ENTRY("xrAttachSessionActionSets", AttachSessionActionSets),
    VYR_ENTRY("xrSyncActions", SyncActions),
    VYR_ENTRY("xrGetActionStateFloat", GetActionStateFloat),
    VYR_ENTRY("xrGetActionStateBoolean", GetActionStateBoolean),
    VYR_ENTRY("xrGetActionStateVector2f", GetActionStateVector2f),
    VYR_ENTRY("xrGetActionStatePose", GetActionStatePose),
    VYR_ENTRY("xrApplyHapticFeedback", ApplyHapticFeedback),
    VYR_ENTRY("xrStopHapticFeedback", StopHapticFeedback),
};
#undef VYR_ENTRY

XrResult GetInstanceProcAddr(XrInstance, const char* name, PFN_xrVoidFunction* function)
{
    for (const Entry& e : kEntries)
        if (std::strcmp(e.name, name) == 0) return *function = e.function, XR_SUCCESS;
    *function = nullptr;
    return XR_ERROR_FUNCTION_UNSUPPORTED;
}

} // namespace

VYR_EXPORT XrResult xrNegotiateLoaderRuntimeInterface(const NegotiateLoaderInfo* loader, NegotiateRuntimeRequest* request)
{
    if (!loader || loader->structType != kLoaderInfo || loader->structSize != sizeof(NegotiateLoaderInfo) || !request ||
        request->structType != kRuntimeRequest || request->structSize != sizeof(NegotiateRuntimeRequest))
        return XR_ERROR_INITIALIZATION_FAILED;
    if (loader->minInterfaceVersion > 1 || loader->maxInterfaceVersion < 1) return XR_ERROR_INITIALIZATION_FAILED;
    request->runtimeInterfaceVersion = 1;
    request->runtimeApiVersion = XR_CURRENT_API_VERSION;
    request->getInstanceProcAddr = &GetInstanceProcAddr;
    return XR_SUCCESS;
}

VYR_EXPORT void VyrTestRuntimeReset(int width, int height)
{
    g = State{};
    g.width = std::max(1, width);
    g.height = std::max(1, height);
}

VYR_EXPORT void VyrTestRuntimeSetProfile(const char* profile) { g.profile = profile; }

VYR_EXPORT void VyrTestRuntimeSetHead(const float p[3], const float q[4])
{
    g.head = {{q[0], q[1], q[2], q[3]}, {p[0], p[1], p[2]}};
}

VYR_EXPORT void VyrTestRuntimeSetPose(const char* path, const float p[3], const float q[4])
{
    g.poses[path] = {{q[0], q[1], q[2], q[3]}, {p[0], p[1], p[2]}};
}

VYR_EXPORT void VyrTestRuntimeSetInput(const char* path, float x, float y) { g.inputs[path] = {x, y}; }

VYR_EXPORT float VyrTestRuntimeHaptic(const char* path)
{
    auto it = g.haptics.find(path);
    return it == g.haptics.end() ? 0.0f : it->second;
}

VYR_EXPORT void VyrTestRuntimeRequestStop(int exit)
{
    if (g.session) Stop(exit != 0);
}

VYR_EXPORT void VyrTestRuntimePutOn()
{
    if (g.session && !g.running && g.sessionState == XR_SESSION_STATE_IDLE && !g.exitRequested)
        Queue(XR_SESSION_STATE_READY);
}

VYR_EXPORT void VyrTestRuntimeLoseSession()
{
    if (g.session) Queue(XR_SESSION_STATE_LOSS_PENDING);
}

VYR_EXPORT int VyrTestRuntimeSessionState() { return g.session ? int(g.sessionState) : 0; }
VYR_EXPORT int VyrTestRuntimeFramesSubmitted() { return g.framesSubmitted; }
VYR_EXPORT int VyrTestRuntimeFramesEmpty() { return g.framesEmpty; }
VYR_EXPORT int VyrTestRuntimeDepthSubmitted() { return g.depthSubmitted ? 1 : 0; }
VYR_EXPORT int VyrTestRuntimeBinding() { return g.binding; }
VYR_EXPORT const char* VyrTestRuntimeCallOrderError() { return g.orderError.c_str(); }

VYR_EXPORT bool VyrTestRuntimeReadPixel(int eye, int x, int y, uint8_t rgba[4]) { return ReadPixel(eye, x, y, rgba); }

VYR_EXPORT void VyrTestRuntimeQuitAfter(int frames) { g.quitAfter = frames; }

VYR_EXPORT bool VyrTestRuntimeMiddlePixel(int eye, uint8_t rgba[4])
{
    if (eye < 0 || eye > 1 || !g.middleRead) return false;
    std::memcpy(rgba, g.middle[size_t(eye)].data(), 4);
    return true;
}

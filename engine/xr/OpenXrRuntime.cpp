#include "engine/xr/OpenXrRuntime.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#if VYR_HAVE_OPENXR
// The platform headers last: Xlib's macros (None, Bool, Status) must not meet ours.
#include <SDL.h>
#include <SDL_syswm.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <epoxy/glx.h>
#define XR_USE_GRAPHICS_API_OPENGL 1
#define XR_USE_PLATFORM_XLIB 1
#define XR_USE_PLATFORM_EGL 1
#include <openxr/openxr.h>
#include <openxr/openxr_platform.h>
#include <openxr/openxr_reflection.h>
#endif

namespace engine {

#if VYR_HAVE_OPENXR

namespace {

/// An OpenXR structure with its type set and every other member zero.
template <typename T>
T Make(XrStructureType type)
{
    T v{};
    v.type = type;
    return v;
}

const char* ResultString(XrResult r)
{
    switch (r) {
#define VYR_XR_RESULT_CASE(name, value) \
    case name: return #name;
        XR_LIST_ENUM_XrResult(VYR_XR_RESULT_CASE)
#undef VYR_XR_RESULT_CASE
    default: return nullptr;
    }
}

// OpenXR is right-handed with −z forward; the engine is left-handed with +z forward:
// a mirror through the z = 0 plane, the same on the way back.
Vector3 ToEngine(const XrVector3f& v) { return {v.x, v.y, -v.z}; }
Quaternion ToEngine(const XrQuaternionf& q) { return Quaternion(q.w, -q.x, -q.y, q.z); }
XrPose ToEngine(const XrPosef& p) { return {ToEngine(p.position), ToEngine(p.orientation)}; }

constexpr XrPosef kIdentityPose{{0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f}};

bool Offered(const std::vector<XrExtensionProperties>& list, const char* name)
{
    for (const XrExtensionProperties& e : list)
        if (std::strcmp(e.extensionName, name) == 0) return true;
    return false;
}

} // namespace

struct OpenXrRuntime::Impl {
    XrInstance instance = XR_NULL_HANDLE;
    XrSystemId system = XR_NULL_SYSTEM_ID;
    XrSession session = XR_NULL_HANDLE;
    XrSpace local = XR_NULL_HANDLE, view = XR_NULL_HANDLE;
    std::array<XrSpace, 2> handSpaces{XR_NULL_HANDLE, XR_NULL_HANDLE};
    XrActionSet actionSet = XR_NULL_HANDLE;
    std::vector<XrAction> actions;
    std::array<XrPath, 2> hands{};
    XrAction pose = XR_NULL_HANDLE, grip = XR_NULL_HANDLE, trigger = XR_NULL_HANDLE, triggerTouched = XR_NULL_HANDLE,
             stick = XR_NULL_HANDLE, stickTouched = XR_NULL_HANDLE, buttonIn = XR_NULL_HANDLE, buttonOut = XR_NULL_HANDLE,
             menu = XR_NULL_HANDLE, haptic = XR_NULL_HANDLE;
    bool eglExtension = false, depthExtension = false;

    struct Chain {
        XrSwapchain handle = XR_NULL_HANDLE;
        std::vector<XrSwapchainImageOpenGLKHR> images;
        int width = 0, height = 0;
    };
    std::array<Chain, 2> color, depth;
    bool withDepth = false;
    float nearZ = 0.05f, farZ = 1000.0f;

    bool running = false;
    bool frameWaited = false;
    XrFrameState frameState = Make<XrFrameState>(XR_TYPE_FRAME_STATE);

    ~Impl()
    {
        for (auto* list : {&color, &depth})
            for (Chain& c : *list)
                if (c.handle != XR_NULL_HANDLE) xrDestroySwapchain(c.handle);
        for (XrSpace s : {local, view, handSpaces[0], handSpaces[1]})
            if (s != XR_NULL_HANDLE) xrDestroySpace(s);
        if (session != XR_NULL_HANDLE) xrDestroySession(session);
        for (XrAction a : actions) xrDestroyAction(a);
        if (actionSet != XR_NULL_HANDLE) xrDestroyActionSet(actionSet);
        if (instance != XR_NULL_HANDLE) xrDestroyInstance(instance);
    }

    XrPath Path(const char* s) const
    {
        XrPath p = XR_NULL_PATH;
        xrStringToPath(instance, s, &p);
        return p;
    }

    XrAction AddAction(const char* name, const char* localized, XrActionType type)
    {
        auto info = Make<XrActionCreateInfo>(XR_TYPE_ACTION_CREATE_INFO);
        std::strncpy(info.actionName, name, XR_MAX_ACTION_NAME_SIZE - 1);
        std::strncpy(info.localizedActionName, localized, XR_MAX_LOCALIZED_ACTION_NAME_SIZE - 1);
        info.actionType = type;
        info.countSubactionPaths = 2;
        info.subactionPaths = hands.data();
        XrAction a = XR_NULL_HANDLE;
        if (XR_SUCCEEDED(xrCreateAction(actionSet, &info, &a))) actions.push_back(a);
        return a;
    }

    /// The hand actions of "XR Actions" and their suggested bindings per profile.
    XrResult BuildActions()
    {
        auto setInfo = Make<XrActionSetCreateInfo>(XR_TYPE_ACTION_SET_CREATE_INFO);
        std::strcpy(setInfo.actionSetName, "xr_actions");
        std::strcpy(setInfo.localizedActionSetName, "XR Actions");
        if (XrResult r = xrCreateActionSet(instance, &setInfo, &actionSet); XR_FAILED(r)) return r;
        hands = {Path("/user/hand/left"), Path("/user/hand/right")};
        pose = AddAction("pose", "Position", XR_ACTION_TYPE_POSE_INPUT);
        grip = AddAction("grip_value", "Grip Value", XR_ACTION_TYPE_FLOAT_INPUT);
        trigger = AddAction("trigger_value", "Trigger Value", XR_ACTION_TYPE_FLOAT_INPUT);
        triggerTouched = AddAction("trigger_touched", "Trigger Touched", XR_ACTION_TYPE_BOOLEAN_INPUT);
        stick = AddAction("stick", "Stick", XR_ACTION_TYPE_VECTOR2F_INPUT);
        stickTouched = AddAction("stick_touched", "Stick Touched", XR_ACTION_TYPE_BOOLEAN_INPUT);
        buttonIn = AddAction("button_in", "Button In", XR_ACTION_TYPE_BOOLEAN_INPUT);
        buttonOut = AddAction("button_out", "Button Out", XR_ACTION_TYPE_BOOLEAN_INPUT);
        menu = AddAction("menu", "Menu", XR_ACTION_TYPE_BOOLEAN_INPUT);
        haptic = AddAction("haptic", "Haptic Device", XR_ACTION_TYPE_VIBRATION_OUTPUT);
        if (actions.size() != 10) return XR_ERROR_VALIDATION_FAILURE;

        struct Binding {
            XrAction action;
            const char* path; // a full path, "/user/hand/left/input/x/click"
        };
        auto suggest = [&](const char* profile, std::initializer_list<Binding> list) {
            std::vector<XrActionSuggestedBinding> b;
            for (const Binding& e : list) b.push_back({e.action, Path(e.path)});
            auto s = Make<XrInteractionProfileSuggestedBinding>(XR_TYPE_INTERACTION_PROFILE_SUGGESTED_BINDING);
            s.interactionProfile = Path(profile);
            s.suggestedBindings = b.data();
            s.countSuggestedBindings = uint32_t(b.size());
            // A profile the runtime does not know is skipped; the others still apply.
            xrSuggestInteractionProfileBindings(instance, &s);
        };
        // Both hands alike, from the buttons' names on each controller.
#define VYR_BOTH(action, input) {action, "/user/hand/left/" input}, {action, "/user/hand/right/" input}
        suggest("/interaction_profiles/valve/index_controller",
                {VYR_BOTH(pose, "input/grip/pose"), VYR_BOTH(grip, "input/squeeze/value"),
                 VYR_BOTH(trigger, "input/trigger/value"), VYR_BOTH(triggerTouched, "input/trigger/touch"),
                 VYR_BOTH(stick, "input/thumbstick"), VYR_BOTH(stickTouched, "input/thumbstick/touch"),
                 VYR_BOTH(buttonIn, "input/a/click"), VYR_BOTH(buttonOut, "input/b/click"),
                 VYR_BOTH(haptic, "output/haptic"), {menu, "/user/hand/left/input/system/click"}});
        suggest("/interaction_profiles/oculus/touch_controller",
                {VYR_BOTH(pose, "input/grip/pose"), VYR_BOTH(grip, "input/squeeze/value"),
                 VYR_BOTH(trigger, "input/trigger/value"), VYR_BOTH(triggerTouched, "input/trigger/touch"),
                 VYR_BOTH(stick, "input/thumbstick"), VYR_BOTH(stickTouched, "input/thumbstick/touch"),
                 VYR_BOTH(haptic, "output/haptic"), {buttonIn, "/user/hand/left/input/x/click"},
                 {buttonOut, "/user/hand/left/input/y/click"}, {buttonIn, "/user/hand/right/input/a/click"},
                 {buttonOut, "/user/hand/right/input/b/click"}, {menu, "/user/hand/left/input/menu/click"}});
        suggest("/interaction_profiles/khr/simple_controller",
                {VYR_BOTH(pose, "input/grip/pose"), VYR_BOTH(trigger, "input/select/click"),
                 VYR_BOTH(menu, "input/menu/click"), VYR_BOTH(haptic, "output/haptic")});
#undef VYR_BOTH
        return XR_SUCCESS;
    }

    /// The session on the current GL context: GLX under SDL's X11 driver, EGL otherwise.
    XrResult CreateSession(std::string& error)
    {
        PFN_xrGetOpenGLGraphicsRequirementsKHR requirements = nullptr;
        xrGetInstanceProcAddr(instance, "xrGetOpenGLGraphicsRequirementsKHR",
                              reinterpret_cast<PFN_xrVoidFunction*>(&requirements));
        if (!requirements) return error = "the OpenXR runtime has no OpenGL support", XR_ERROR_FUNCTION_UNSUPPORTED;
        auto req = Make<XrGraphicsRequirementsOpenGLKHR>(XR_TYPE_GRAPHICS_REQUIREMENTS_OPENGL_KHR);
        if (XrResult r = requirements(instance, system, &req); XR_FAILED(r))
            return error = "the OpenXR runtime gives no OpenGL requirements (" + ResultName(r) + ")", r;
        if (!SDL_GL_GetCurrentContext())
            return error = "no OpenGL context is current for the headset's session", XR_ERROR_GRAPHICS_DEVICE_INVALID;
        const int gl = epoxy_gl_version();
        const XrVersion have = XR_MAKE_VERSION(gl / 10, gl % 10, 0);
        if (have < req.minApiVersionSupported)
            return error = "the OpenXR runtime needs a newer OpenGL than " + std::to_string(gl / 10) + "." +
                           std::to_string(gl % 10),
                   XR_ERROR_GRAPHICS_DEVICE_INVALID;

        auto info = Make<XrSessionCreateInfo>(XR_TYPE_SESSION_CREATE_INFO);
        info.systemId = system;
        auto xlib = Make<XrGraphicsBindingOpenGLXlibKHR>(XR_TYPE_GRAPHICS_BINDING_OPENGL_XLIB_KHR);
        auto egl = Make<XrGraphicsBindingEGLMNDX>(XR_TYPE_GRAPHICS_BINDING_EGL_MNDX);
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        const char* driver = SDL_GetCurrentVideoDriver();
        SDL_SysWMinfo wm;
        SDL_VERSION(&wm.version);
        if (window && driver && std::strcmp(driver, "x11") == 0 && SDL_GetWindowWMInfo(window, &wm) &&
            wm.subsystem == SDL_SYSWM_X11 && glXGetCurrentContext()) {
            xlib.xDisplay = wm.info.x11.display;
            xlib.glxContext = glXGetCurrentContext();
            xlib.glxDrawable = glXGetCurrentDrawable();
            int configId = 0, count = 0;
            glXQueryContext(xlib.xDisplay, xlib.glxContext, GLX_FBCONFIG_ID, &configId);
            const int attributes[] = {GLX_FBCONFIG_ID, configId, 0};
            if (GLXFBConfig* configs = glXChooseFBConfig(xlib.xDisplay, DefaultScreen(xlib.xDisplay), attributes, &count)) {
                if (count > 0) {
                    xlib.glxFBConfig = configs[0];
                    int visual = 0;
                    glXGetFBConfigAttrib(xlib.xDisplay, configs[0], GLX_VISUAL_ID, &visual);
                    xlib.visualid = uint32_t(visual);
                }
                XFree(configs);
            }
            info.next = &xlib;
        } else if (eglExtension && eglGetCurrentContext() != EGL_NO_CONTEXT) {
            egl.getProcAddress = eglGetProcAddress;
            egl.display = eglGetCurrentDisplay();
            egl.context = eglGetCurrentContext();
            EGLint configId = 0, count = 0;
            eglQueryContext(egl.display, egl.context, EGL_CONFIG_ID, &configId);
            const EGLint attributes[] = {EGL_CONFIG_ID, configId, EGL_NONE};
            eglChooseConfig(egl.display, attributes, &egl.config, 1, &count);
            info.next = &egl;
        } else {
            return error = "the window's OpenGL context is not one the OpenXR runtime can share (GLX under X11, or EGL "
                           "with XR_MNDX_egl_enable)",
                   XR_ERROR_GRAPHICS_DEVICE_INVALID;
        }
        if (XrResult r = xrCreateSession(instance, &info, &session); XR_FAILED(r)) {
            session = XR_NULL_HANDLE;
            return error = "the OpenXR runtime refused a session (" + ResultName(r) + ")", r;
        }
        return XR_SUCCESS;
    }

    XrResult CreateSpaces()
    {
        auto ref = Make<XrReferenceSpaceCreateInfo>(XR_TYPE_REFERENCE_SPACE_CREATE_INFO);
        ref.poseInReferenceSpace = kIdentityPose;
        ref.referenceSpaceType = XR_REFERENCE_SPACE_TYPE_LOCAL; // seated: the origin at the head
        if (XrResult r = xrCreateReferenceSpace(session, &ref, &local); XR_FAILED(r)) return r;
        ref.referenceSpaceType = XR_REFERENCE_SPACE_TYPE_VIEW;
        if (XrResult r = xrCreateReferenceSpace(session, &ref, &view); XR_FAILED(r)) return r;
        for (size_t h = 0; h < 2; ++h) {
            auto a = Make<XrActionSpaceCreateInfo>(XR_TYPE_ACTION_SPACE_CREATE_INFO);
            a.action = pose;
            a.subactionPath = hands[h];
            a.poseInActionSpace = kIdentityPose;
            if (XrResult r = xrCreateActionSpace(session, &a, &handSpaces[h]); XR_FAILED(r)) return r;
        }
        auto attach = Make<XrSessionActionSetsAttachInfo>(XR_TYPE_SESSION_ACTION_SETS_ATTACH_INFO);
        attach.countActionSets = 1;
        attach.actionSets = &actionSet;
        return xrAttachSessionActionSets(session, &attach);
    }

    XrResult MakeChain(Chain& c, int64_t format, XrSwapchainUsageFlags usage, const XrViewConfigurationView& v)
    {
        auto info = Make<XrSwapchainCreateInfo>(XR_TYPE_SWAPCHAIN_CREATE_INFO);
        info.usageFlags = usage;
        info.format = format;
        info.sampleCount = 1;
        info.width = v.recommendedImageRectWidth;
        info.height = v.recommendedImageRectHeight;
        info.faceCount = 1;
        info.arraySize = 1;
        info.mipCount = 1;
        if (XrResult r = xrCreateSwapchain(session, &info, &c.handle); XR_FAILED(r)) return c.handle = XR_NULL_HANDLE, r;
        c.width = int(info.width);
        c.height = int(info.height);
        uint32_t n = 0;
        if (XrResult r = xrEnumerateSwapchainImages(c.handle, 0, &n, nullptr); XR_FAILED(r)) return r;
        c.images.assign(n, Make<XrSwapchainImageOpenGLKHR>(XR_TYPE_SWAPCHAIN_IMAGE_OPENGL_KHR));
        return xrEnumerateSwapchainImages(c.handle, n, &n, reinterpret_cast<XrSwapchainImageBaseHeader*>(c.images.data()));
    }

    /// A colour swapchain per eye at the runtime's recommended size, and a depth one when
    /// the runtime takes depth layers in the format the renderer draws depth in.
    XrResult CreateSwapchains(std::string& error)
    {
        uint32_t n = 0;
        xrEnumerateSwapchainFormats(session, 0, &n, nullptr);
        std::vector<int64_t> formats(n);
        if (XrResult r = xrEnumerateSwapchainFormats(session, n, &n, formats.data()); XR_FAILED(r))
            return error = "the OpenXR runtime lists no swapchain formats (" + ResultName(r) + ")", r;
        auto has = [&](int64_t f) { return std::find(formats.begin(), formats.end(), f) != formats.end(); };
        // The renderer writes display-ready colour: a plain RGBA8 image keeps it as drawn.
        const int64_t colorFormat = has(GL_RGBA8) ? GL_RGBA8 : has(GL_SRGB8_ALPHA8) ? GL_SRGB8_ALPHA8 : 0;
        if (!colorFormat) return error = "the OpenXR runtime offers no RGBA8 swapchain", XR_ERROR_SWAPCHAIN_FORMAT_UNSUPPORTED;
        withDepth = depthExtension && has(GL_DEPTH24_STENCIL8);

        std::vector<XrViewConfigurationView> views(2, Make<XrViewConfigurationView>(XR_TYPE_VIEW_CONFIGURATION_VIEW));
        n = 2;
        if (XrResult r = xrEnumerateViewConfigurationViews(instance, system, XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO, 2,
                                                           &n, views.data());
            XR_FAILED(r) || n != 2)
            return error = "the OpenXR headset has no stereo views (" + ResultName(r) + ")", XR_ERROR_VIEW_CONFIGURATION_TYPE_UNSUPPORTED;
        for (size_t e = 0; e < 2; ++e) {
            if (XrResult r = MakeChain(color[e], colorFormat,
                                       XR_SWAPCHAIN_USAGE_COLOR_ATTACHMENT_BIT | XR_SWAPCHAIN_USAGE_SAMPLED_BIT, views[e]);
                XR_FAILED(r))
                return error = "the OpenXR runtime refused a swapchain (" + ResultName(r) + ")", r;
            if (withDepth && XR_FAILED(MakeChain(depth[e], GL_DEPTH24_STENCIL8,
                                                 XR_SWAPCHAIN_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT, views[e])))
                withDepth = false; // colour alone still shows the scene
        }
        return XR_SUCCESS;
    }

    bool Float(XrAction a, XrPath hand, float& out) const
    {
        auto get = Make<XrActionStateGetInfo>(XR_TYPE_ACTION_STATE_GET_INFO);
        get.action = a;
        get.subactionPath = hand;
        auto s = Make<XrActionStateFloat>(XR_TYPE_ACTION_STATE_FLOAT);
        if (a == XR_NULL_HANDLE || XR_FAILED(xrGetActionStateFloat(session, &get, &s)) || !s.isActive) return false;
        out = s.currentState;
        return true;
    }
    bool Boolean(XrAction a, XrPath hand) const
    {
        auto get = Make<XrActionStateGetInfo>(XR_TYPE_ACTION_STATE_GET_INFO);
        get.action = a;
        get.subactionPath = hand;
        auto s = Make<XrActionStateBoolean>(XR_TYPE_ACTION_STATE_BOOLEAN);
        return a != XR_NULL_HANDLE && XR_SUCCEEDED(xrGetActionStateBoolean(session, &get, &s)) && s.isActive &&
               s.currentState;
    }
    Vector2 Stick(XrAction a, XrPath hand) const
    {
        auto get = Make<XrActionStateGetInfo>(XR_TYPE_ACTION_STATE_GET_INFO);
        get.action = a;
        get.subactionPath = hand;
        auto s = Make<XrActionStateVector2f>(XR_TYPE_ACTION_STATE_VECTOR2F);
        if (a == XR_NULL_HANDLE || XR_FAILED(xrGetActionStateVector2f(session, &get, &s)) || !s.isActive) return Vector2(0.0f);
        return {s.currentState.x, s.currentState.y};
    }

    /// A space's pose in LOCAL at the frame's time; false when the runtime does not know it.
    bool Locate(XrSpace space, XrPose& out) const
    {
        auto loc = Make<XrSpaceLocation>(XR_TYPE_SPACE_LOCATION);
        if (XR_FAILED(xrLocateSpace(space, local, frameState.predictedDisplayTime, &loc))) return false;
        const XrSpaceLocationFlags need = XR_SPACE_LOCATION_POSITION_VALID_BIT | XR_SPACE_LOCATION_ORIENTATION_VALID_BIT;
        if ((loc.locationFlags & need) != need) return false;
        out = ToEngine(loc.pose);
        return true;
    }

    /// Ends a frame with no layers (one waited for and not drawn).
    void EndEmpty()
    {
        auto begin = Make<XrFrameBeginInfo>(XR_TYPE_FRAME_BEGIN_INFO);
        xrBeginFrame(session, &begin);
        auto end = Make<XrFrameEndInfo>(XR_TYPE_FRAME_END_INFO);
        end.displayTime = frameState.predictedDisplayTime;
        end.environmentBlendMode = XR_ENVIRONMENT_BLEND_MODE_OPAQUE;
        xrEndFrame(session, &end);
        frameWaited = false;
    }
};

OpenXrRuntime::OpenXrRuntime() : impl_(std::make_unique<Impl>()) {}
OpenXrRuntime::~OpenXrRuntime() = default;

std::string OpenXrRuntime::ResultName(int result)
{
    const char* s = ResultString(XrResult(result));
    return s ? s : "XrResult " + std::to_string(result);
}

std::unique_ptr<OpenXrRuntime> OpenXrRuntime::Create(const char* applicationName, std::string& error)
{
    std::unique_ptr<OpenXrRuntime> rt(new OpenXrRuntime());
    Impl& m = *rt->impl_;
    // What the runtime offers; without a runtime this fails and xrCreateInstance says why.
    uint32_t n = 0;
    std::vector<XrExtensionProperties> offered;
    if (XR_SUCCEEDED(xrEnumerateInstanceExtensionProperties(nullptr, 0, &n, nullptr)) && n > 0) {
        offered.assign(n, Make<XrExtensionProperties>(XR_TYPE_EXTENSION_PROPERTIES));
        if (XR_FAILED(xrEnumerateInstanceExtensionProperties(nullptr, n, &n, offered.data()))) offered.clear();
    }
    std::vector<const char*> extensions{XR_KHR_OPENGL_ENABLE_EXTENSION_NAME};
    m.eglExtension = Offered(offered, XR_MNDX_EGL_ENABLE_EXTENSION_NAME);
    m.depthExtension = Offered(offered, XR_KHR_COMPOSITION_LAYER_DEPTH_EXTENSION_NAME);
    if (m.eglExtension) extensions.push_back(XR_MNDX_EGL_ENABLE_EXTENSION_NAME);
    if (m.depthExtension) extensions.push_back(XR_KHR_COMPOSITION_LAYER_DEPTH_EXTENSION_NAME);

    auto info = Make<XrInstanceCreateInfo>(XR_TYPE_INSTANCE_CREATE_INFO);
    std::strncpy(info.applicationInfo.applicationName, applicationName, XR_MAX_APPLICATION_NAME_SIZE - 1);
    std::strncpy(info.applicationInfo.engineName, "Vyr engine", XR_MAX_ENGINE_NAME_SIZE - 1);
    info.applicationInfo.apiVersion = XR_CURRENT_API_VERSION;
    info.enabledExtensionCount = uint32_t(extensions.size());
    info.enabledExtensionNames = extensions.data();
    if (XrResult r = xrCreateInstance(&info, &m.instance); XR_FAILED(r)) {
        m.instance = XR_NULL_HANDLE;
        error = r == XR_ERROR_RUNTIME_UNAVAILABLE || r == XR_ERROR_RUNTIME_FAILURE
                    ? "no OpenXR runtime is installed (" + ResultName(r) + ")"
                    : "the OpenXR runtime refused an instance (" + ResultName(r) + ")";
        return nullptr;
    }
    auto props = Make<XrInstanceProperties>(XR_TYPE_INSTANCE_PROPERTIES);
    rt->name_ = "OpenXR";
    if (XR_SUCCEEDED(xrGetInstanceProperties(m.instance, &props))) rt->name_ = std::string("OpenXR: ") + props.runtimeName;
    auto sys = Make<XrSystemGetInfo>(XR_TYPE_SYSTEM_GET_INFO);
    sys.formFactor = XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY;
    if (XrResult r = xrGetSystem(m.instance, &sys, &m.system); XR_FAILED(r)) {
        error = "the OpenXR runtime finds no headset (" + ResultName(r) + ")";
        return nullptr;
    }
    if (XrResult r = m.BuildActions(); XR_FAILED(r)) {
        error = "the OpenXR runtime refused the action set (" + ResultName(r) + ")";
        return nullptr;
    }
    if (XR_FAILED(m.CreateSession(error)) || XR_FAILED(m.CreateSwapchains(error))) return nullptr;
    if (XrResult r = m.CreateSpaces(); XR_FAILED(r)) {
        error = "the OpenXR runtime refused the tracking spaces (" + ResultName(r) + ")";
        return nullptr;
    }
    rt->state_ = SessionState::Idle;
    error.clear();
    return rt;
}

bool OpenXrRuntime::Running() const { return impl_->running; }

void OpenXrRuntime::SetDepthRange(float nearZ, float farZ)
{
    if (std::isfinite(nearZ) && std::isfinite(farZ) && nearZ > 0.0f && farZ > nearZ) {
        impl_->nearZ = nearZ;
        impl_->farZ = farZ;
    }
}

void OpenXrRuntime::RequestExit()
{
    if (impl_->running) xrRequestExitSession(impl_->session);
}

bool OpenXrRuntime::Update(float)
{
    Impl& m = *impl_;
    if (ended_) return false;
    if (m.frameWaited) m.EndEmpty();

    XrEventDataBuffer event = Make<XrEventDataBuffer>(XR_TYPE_EVENT_DATA_BUFFER);
    while (xrPollEvent(m.instance, &event) == XR_SUCCESS) {
        if (event.type == XR_TYPE_EVENT_DATA_INSTANCE_LOSS_PENDING) {
            ended_ = true;
            lastError_ = "the OpenXR runtime is going away (instance loss pending)";
        } else if (event.type == XR_TYPE_EVENT_DATA_SESSION_STATE_CHANGED) {
            const auto& e = reinterpret_cast<const XrEventDataSessionStateChanged&>(event);
            switch (e.state) {
            case XR_SESSION_STATE_IDLE: state_ = SessionState::Idle; break;
            case XR_SESSION_STATE_READY: {
                state_ = SessionState::Ready;
                auto begin = Make<XrSessionBeginInfo>(XR_TYPE_SESSION_BEGIN_INFO);
                begin.primaryViewConfigurationType = XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO;
                if (XrResult r = xrBeginSession(m.session, &begin); XR_SUCCEEDED(r))
                    m.running = true;
                else
                    lastError_ = "xrBeginSession: " + ResultName(r);
                break;
            }
            case XR_SESSION_STATE_SYNCHRONIZED: state_ = SessionState::Synchronized; break;
            case XR_SESSION_STATE_VISIBLE: state_ = SessionState::Visible; break;
            case XR_SESSION_STATE_FOCUSED: state_ = SessionState::Focused; break;
            case XR_SESSION_STATE_STOPPING:
                state_ = SessionState::Stopping;
                if (m.running) xrEndSession(m.session);
                m.running = false;
                break;
            case XR_SESSION_STATE_LOSS_PENDING:
                state_ = SessionState::LossPending;
                ended_ = true;
                lastError_ = "the OpenXR runtime lost the session";
                break;
            case XR_SESSION_STATE_EXITING:
                state_ = SessionState::Exiting;
                ended_ = true;
                break;
            default: break;
            }
        }
        event = Make<XrEventDataBuffer>(XR_TYPE_EVENT_DATA_BUFFER);
    }
    if (ended_) {
        m.running = false;
        return false;
    }
    if (!m.running) return true;

    m.frameState = Make<XrFrameState>(XR_TYPE_FRAME_STATE);
    auto wait = Make<XrFrameWaitInfo>(XR_TYPE_FRAME_WAIT_INFO);
    if (XrResult r = xrWaitFrame(m.session, &wait, &m.frameState); XR_FAILED(r)) {
        lastError_ = "xrWaitFrame: " + ResultName(r);
        return true;
    }
    m.frameWaited = true;

    XrPose head;
    if (m.Locate(m.view, head)) frame_.head = head;
    if (state_ != SessionState::Focused) {
        // Out of focus the controllers are not ours: no grip, no trigger, no buttons.
        for (XrHandState& h : frame_.hands) h = XrHandState{h.pose, false};
        return true;
    }
    XrActiveActionSet active{m.actionSet, XR_NULL_PATH};
    auto sync = Make<XrActionsSyncInfo>(XR_TYPE_ACTIONS_SYNC_INFO);
    sync.countActiveActionSets = 1;
    sync.activeActionSets = &active;
    xrSyncActions(m.session, &sync);
    for (size_t i = 0; i < 2; ++i) {
        XrHandState& h = frame_.hands[i];
        const XrPath hand = m.hands[i];
        XrPose pose;
        h.tracked = m.Locate(m.handSpaces[i], pose);
        if (h.tracked) h.pose = pose;
        h.grip = 0.0f;
        m.Float(m.grip, hand, h.grip);
        h.trigger = 0.0f;
        m.Float(m.trigger, hand, h.trigger);
        h.triggerTouched = m.Boolean(m.triggerTouched, hand);
        h.stick = m.Stick(m.stick, hand);
        h.stickTouched = m.Boolean(m.stickTouched, hand);
        h.buttonIn = m.Boolean(m.buttonIn, hand);
        h.buttonOut = m.Boolean(m.buttonOut, hand);
        h.menu = m.Boolean(m.menu, hand);
    }
    return true;
}

bool OpenXrRuntime::RenderFrame(EyeDrawer& drawer)
{
    Impl& m = *impl_;
    if (!m.frameWaited || ended_) return false;
    m.frameWaited = false;
    auto begin = Make<XrFrameBeginInfo>(XR_TYPE_FRAME_BEGIN_INFO);
    if (XrResult r = xrBeginFrame(m.session, &begin); XR_FAILED(r)) {
        lastError_ = "xrBeginFrame: " + ResultName(r);
        return false;
    }
    std::array<XrCompositionLayerProjectionView, 2> views{};
    std::array<XrCompositionLayerDepthInfoKHR, 2> depths{};
    auto layer = Make<XrCompositionLayerProjection>(XR_TYPE_COMPOSITION_LAYER_PROJECTION);
    bool drawn = false;
    if (m.frameState.shouldRender) {
        std::array<XrView, 2> located{Make<XrView>(XR_TYPE_VIEW), Make<XrView>(XR_TYPE_VIEW)};
        auto locate = Make<XrViewLocateInfo>(XR_TYPE_VIEW_LOCATE_INFO);
        locate.viewConfigurationType = XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO;
        locate.displayTime = m.frameState.predictedDisplayTime;
        locate.space = m.local;
        auto viewState = Make<XrViewState>(XR_TYPE_VIEW_STATE);
        uint32_t n = 0;
        const XrViewStateFlags need = XR_VIEW_STATE_POSITION_VALID_BIT | XR_VIEW_STATE_ORIENTATION_VALID_BIT;
        drawn = XR_SUCCEEDED(xrLocateViews(m.session, &locate, &viewState, 2, &n, located.data())) && n == 2 &&
                (viewState.viewStateFlags & need) == need;
        if (drawn) {
            const XrVector3f a = located[0].pose.position, b = located[1].pose.position;
            const float d = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
            if (std::isfinite(d) && d > 0.0f && d < 0.2f) eyeDistance_ = d;
        }
        for (size_t e = 0; drawn && e < 2; ++e) {
            Impl::Chain& c = m.color[e];
            uint32_t colorIndex = 0, depthIndex = 0;
            auto acquire = Make<XrSwapchainImageAcquireInfo>(XR_TYPE_SWAPCHAIN_IMAGE_ACQUIRE_INFO);
            auto waitImage = Make<XrSwapchainImageWaitInfo>(XR_TYPE_SWAPCHAIN_IMAGE_WAIT_INFO);
            waitImage.timeout = XR_INFINITE_DURATION;
            auto release = Make<XrSwapchainImageReleaseInfo>(XR_TYPE_SWAPCHAIN_IMAGE_RELEASE_INFO);
            if (XR_FAILED(xrAcquireSwapchainImage(c.handle, &acquire, &colorIndex)) ||
                XR_FAILED(xrWaitSwapchainImage(c.handle, &waitImage))) {
                drawn = false;
                break;
            }
            const bool depth = m.withDepth && XR_SUCCEEDED(xrAcquireSwapchainImage(m.depth[e].handle, &acquire, &depthIndex)) &&
                               XR_SUCCEEDED(xrWaitSwapchainImage(m.depth[e].handle, &waitImage));
            EyeImage image;
            image.eye = ToEngine(located[e].pose);
            const XrFovf f = located[e].fov;
            image.tangents = {std::tan(f.angleLeft), std::tan(f.angleRight), std::tan(f.angleDown), std::tan(f.angleUp)};
            image.colorTexture = c.images[colorIndex].image;
            image.depthTexture = depth ? m.depth[e].images[depthIndex].image : 0u;
            image.width = c.width;
            image.height = c.height;
            drawer.DrawEye(int(e), image);
            xrReleaseSwapchainImage(c.handle, &release);
            if (depth) xrReleaseSwapchainImage(m.depth[e].handle, &release);

            XrCompositionLayerProjectionView& v = views[e];
            v = Make<XrCompositionLayerProjectionView>(XR_TYPE_COMPOSITION_LAYER_PROJECTION_VIEW);
            v.pose = located[e].pose;
            v.fov = located[e].fov;
            v.subImage.swapchain = c.handle;
            v.subImage.imageRect = {{0, 0}, {c.width, c.height}};
            if (depth) {
                XrCompositionLayerDepthInfoKHR& d = depths[e];
                d = Make<XrCompositionLayerDepthInfoKHR>(XR_TYPE_COMPOSITION_LAYER_DEPTH_INFO_KHR);
                d.subImage.swapchain = m.depth[e].handle;
                d.subImage.imageRect = v.subImage.imageRect;
                d.minDepth = 0.0f;
                d.maxDepth = 1.0f;
                d.nearZ = m.nearZ;
                d.farZ = m.farZ;
                v.next = &d;
            }
        }
    }
    layer.space = m.local;
    layer.viewCount = 2;
    layer.views = views.data();
    const XrCompositionLayerBaseHeader* layers[] = {reinterpret_cast<const XrCompositionLayerBaseHeader*>(&layer)};
    auto end = Make<XrFrameEndInfo>(XR_TYPE_FRAME_END_INFO);
    end.displayTime = m.frameState.predictedDisplayTime;
    end.environmentBlendMode = XR_ENVIRONMENT_BLEND_MODE_OPAQUE;
    end.layerCount = drawn ? 1 : 0;
    end.layers = drawn ? layers : nullptr;
    if (XrResult r = xrEndFrame(m.session, &end); XR_FAILED(r)) {
        lastError_ = "xrEndFrame: " + ResultName(r);
        return false;
    }
    return drawn;
}

void OpenXrRuntime::Vibrate(XrHand hand, float amplitude, float seconds)
{
    Impl& m = *impl_;
    if (!m.running || !std::isfinite(amplitude) || !std::isfinite(seconds) || m.haptic == XR_NULL_HANDLE) return;
    auto info = Make<XrHapticActionInfo>(XR_TYPE_HAPTIC_ACTION_INFO);
    info.action = m.haptic;
    info.subactionPath = m.hands[size_t(hand)];
    if (amplitude <= 0.0f || seconds <= 0.0f) {
        xrStopHapticFeedback(m.session, &info);
        return;
    }
    auto v = Make<XrHapticVibration>(XR_TYPE_HAPTIC_VIBRATION);
    v.amplitude = std::min(amplitude, 1.0f);
    v.duration = XrDuration(double(seconds) * 1e9);
    v.frequency = XR_FREQUENCY_UNSPECIFIED;
    xrApplyHapticFeedback(m.session, &info, reinterpret_cast<const XrHapticBaseHeader*>(&v));
}

#else // no OpenXR loader at build time

struct OpenXrRuntime::Impl {};
OpenXrRuntime::OpenXrRuntime() = default;
OpenXrRuntime::~OpenXrRuntime() = default;
std::string OpenXrRuntime::ResultName(int result) { return "XrResult " + std::to_string(result); }
std::unique_ptr<OpenXrRuntime> OpenXrRuntime::Create(const char*, std::string& error)
{
    error = "this build has no OpenXR support (the loader was not found)";
    return nullptr;
}
bool OpenXrRuntime::Update(float) { return false; }
void OpenXrRuntime::Vibrate(XrHand, float, float) {}
bool OpenXrRuntime::RenderFrame(EyeDrawer&) { return false; }
void OpenXrRuntime::SetDepthRange(float, float) {}
bool OpenXrRuntime::Running() const { return false; }
void OpenXrRuntime::RequestExit() {}

#endif

} // namespace engine

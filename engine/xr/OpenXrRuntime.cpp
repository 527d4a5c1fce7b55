#include "engine/xr/OpenXrRuntime.h"

#if VYR_HAVE_OPENXR
#include <openxr/openxr.h>
#include <openxr/openxr_reflection.h>
#endif

#include <cstring>
#include <vector>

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

} // namespace

struct OpenXrRuntime::Impl {
    XrInstance instance = XR_NULL_HANDLE;
    XrSystemId system = XR_NULL_SYSTEM_ID;
    XrActionSet actionSet = XR_NULL_HANDLE;
    std::vector<XrAction> actions;

    ~Impl()
    {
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

    XrAction AddAction(const char* name, const char* localized, XrActionType type, const XrPath* hands, uint32_t count)
    {
        auto info = Make<XrActionCreateInfo>(XR_TYPE_ACTION_CREATE_INFO);
        std::strncpy(info.actionName, name, XR_MAX_ACTION_NAME_SIZE - 1);
        std::strncpy(info.localizedActionName, localized, XR_MAX_LOCALIZED_ACTION_NAME_SIZE - 1);
        info.actionType = type;
        info.countSubactionPaths = count;
        info.subactionPaths = hands;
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
        const XrPath hands[2] = {Path("/user/hand/left"), Path("/user/hand/right")};
        const XrAction pose = AddAction("pose", "Position", XR_ACTION_TYPE_POSE_INPUT, hands, 2);
        const XrAction grip = AddAction("grip_value", "Grip Value", XR_ACTION_TYPE_FLOAT_INPUT, hands, 2);
        const XrAction trigger = AddAction("trigger_value", "Trigger Value", XR_ACTION_TYPE_FLOAT_INPUT, hands, 2);
        const XrAction stick = AddAction("stick", "Stick", XR_ACTION_TYPE_VECTOR2F_INPUT, hands, 2);
        const XrAction buttonIn = AddAction("button_in", "Button In", XR_ACTION_TYPE_BOOLEAN_INPUT, hands, 2);
        const XrAction buttonOut = AddAction("button_out", "Button Out", XR_ACTION_TYPE_BOOLEAN_INPUT, hands, 2);
        const XrAction menu = AddAction("menu", "Menu", XR_ACTION_TYPE_BOOLEAN_INPUT, hands, 2);
        const XrAction haptic = AddAction("haptic", "Haptic Device", XR_ACTION_TYPE_VIBRATION_OUTPUT, hands, 2);

        struct Binding {
            XrAction action;
            const char* path; // under /user/hand/<side>/
        };
        auto suggest = [&](const char* profile, std::initializer_list<Binding> list) {
            std::vector<XrActionSuggestedBinding> b;
            for (const char* side : {"/user/hand/left/", "/user/hand/right/"})
                for (const Binding& e : list) {
                    if (e.action == XR_NULL_HANDLE) continue;
                    const std::string full = std::string(side) + e.path;
                    b.push_back({e.action, Path(full.c_str())});
                }
            auto s = Make<XrInteractionProfileSuggestedBinding>(XR_TYPE_INTERACTION_PROFILE_SUGGESTED_BINDING);
            s.interactionProfile = Path(profile);
            s.suggestedBindings = b.data();
            s.countSuggestedBindings = uint32_t(b.size());
            // A profile the runtime does not know is skipped; the others still apply.
            xrSuggestInteractionProfileBindings(instance, &s);
        };
        suggest("/interaction_profiles/valve/index_controller",
                {{pose, "input/grip/pose"}, {grip, "input/squeeze/value"}, {trigger, "input/trigger/value"},
                 {stick, "input/thumbstick"}, {buttonIn, "input/a/click"}, {buttonOut, "input/b/click"},
                 {menu, "input/system/click"}, {haptic, "output/haptic"}});
        suggest("/interaction_profiles/oculus/touch_controller",
                {{pose, "input/grip/pose"}, {grip, "input/squeeze/value"}, {trigger, "input/trigger/value"},
                 {stick, "input/thumbstick"}, {menu, "input/menu/click"}, {haptic, "output/haptic"}});
        suggest("/interaction_profiles/khr/simple_controller",
                {{pose, "input/grip/pose"}, {trigger, "input/select/click"}, {menu, "input/menu/click"},
                 {haptic, "output/haptic"}});
        return XR_SUCCESS;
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
    auto info = Make<XrInstanceCreateInfo>(XR_TYPE_INSTANCE_CREATE_INFO);
    std::strncpy(info.applicationInfo.applicationName, applicationName, XR_MAX_APPLICATION_NAME_SIZE - 1);
    std::strncpy(info.applicationInfo.engineName, "Vyr engine", XR_MAX_ENGINE_NAME_SIZE - 1);
    info.applicationInfo.apiVersion = XR_CURRENT_API_VERSION;
    const char* extensions[] = {"XR_KHR_opengl_enable"};
    info.enabledExtensionCount = 1;
    info.enabledExtensionNames = extensions;
    if (XrResult r = xrCreateInstance(&info, &m.instance); XR_FAILED(r)) {
        m.instance = XR_NULL_HANDLE;
        error = r == XR_ERROR_RUNTIME_UNAVAILABLE || r == XR_ERROR_RUNTIME_FAILURE
                    ? "no OpenXR runtime is installed (" + ResultName(r) + ")"
                    : "the OpenXR runtime refused an instance (" + ResultName(r) + ")";
        return nullptr;
    }
    auto props = Make<XrInstanceProperties>(XR_TYPE_INSTANCE_PROPERTIES);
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
    error = rt->name_ + " found, but its session and swapchains are not built yet";
    return nullptr;
}

bool OpenXrRuntime::Update(float) { return false; }
void OpenXrRuntime::Vibrate(XrHand, float, float) {}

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

#endif

} // namespace engine

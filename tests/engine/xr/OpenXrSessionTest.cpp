// The real OpenXR path, through Debian's loader, on the test runtime of
// tests/engine/xr/runtime (found by the loader through XR_RUNTIME_JSON): the session's
// states, both eyes drawn into their swapchain images, the controllers read through
// the suggested bindings of each profile, haptics, and the ends of the loop.

#ifdef VYR_TEST_XR_RUNTIME_JSON

#include "TestRuntimeControl.h"

#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/xr/OpenXrRuntime.h"

#include "support/HiddenWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using engine::OpenXrRuntime;
using engine::XrHand;
using State = OpenXrRuntime::SessionState;

const float kIdentity[4] = {0.0f, 0.0f, 0.0f, 1.0f};

/// Draws each eye through one camera into its image: the left eye's background red,
/// the right eye's green, so that a pixel read back tells which eye filled the image.
class EyeCamera : public OpenXrRuntime::EyeDrawer {
public:
    EyeCamera(engine::Renderer& r, engine::Scene& s) : renderer(r), scene(s)
    {
        camera = scene.CreateObject("Eye")->AddComponent<engine::Camera>();
        camera->clearFlags = engine::Camera::ClearFlags::SolidColor;
        camera->renderPostProcessing = false;
    }
    void DrawEye(int eye, const OpenXrRuntime::EyeImage& image) override
    {
        camera->backgroundColor = eye == 0 ? engine::Vector4(1, 0, 0, 1) : engine::Vector4(0, 1, 0, 1);
        camera->frustumTangents = image.tangents;
        camera->GetTransform().SetPositionAndRotation(image.eye.position, image.eye.rotation);
        renderer.RenderToTexture(scene, *camera, image.colorTexture, image.depthTexture, image.width, image.height);
        images.push_back(image);
    }
    engine::Renderer& renderer;
    engine::Scene& scene;
    engine::Camera* camera = nullptr;
    std::vector<OpenXrRuntime::EyeImage> images;
};

class OpenXrSession : public ::testing::Test {
protected:
    engine::Scene scene;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;

    void SetUp() override
    {
        engine::QualitySettings::SetRenderScale(1.0f);
        std::string error;
        window = engine::test::HiddenWindow(64, 64, error);
        if (!window) GTEST_SKIP() << "no OpenGL context in this environment: " << error;
        renderer = std::make_unique<engine::Renderer>(*window);
        ASSERT_TRUE(renderer->Ready()) << renderer->Error();
        setenv("XR_RUNTIME_JSON", VYR_TEST_XR_RUNTIME_JSON, 1);
        VyrTestRuntimeReset(96, 80);
    }
    void TearDown() override
    {
        unsetenv("XR_RUNTIME_JSON");
        renderer.reset();
        window.reset();
    }

    std::unique_ptr<OpenXrRuntime> Open()
    {
        std::string error;
        auto rt = OpenXrRuntime::Create("vyr test", error);
        EXPECT_NE(rt, nullptr) << error;
        return rt;
    }

    /// One rendered frame as the game runs it: update (events, wait, input), then draw.
    static bool Turn(OpenXrRuntime& rt, OpenXrRuntime::EyeDrawer& drawer)
    {
        const bool alive = rt.Update(1.0f / 90.0f);
        rt.RenderFrame(drawer);
        return alive;
    }
};

TEST_F(OpenXrSession, ReachesFocusAndDrawsEachEyeIntoItsOwnSwapchainImage)
{
    auto rt = Open();
    ASSERT_NE(rt, nullptr);
    EXPECT_STREQ(rt->Name(), "OpenXR: Vyr test runtime");
    EXPECT_EQ(VyrTestRuntimeBinding(), 2) << "the offscreen window's context is EGL";
    EyeCamera eyes(*renderer, scene);

    // Turned 30° to the left and 0.1 m forward (OpenXR's −z).
    const float head[3] = {0.0f, 0.05f, -0.1f};
    const float s = std::sin(glm::radians(15.0f)), c = std::cos(glm::radians(15.0f));
    const float yawLeft[4] = {0.0f, s, 0.0f, c};
    VyrTestRuntimeSetHead(head, yawLeft);

    for (int i = 0; i < 3 && rt->State() != State::Focused; ++i) ASSERT_TRUE(Turn(*rt, eyes));
    EXPECT_EQ(rt->State(), State::Focused);
    EXPECT_EQ(VyrTestRuntimeSessionState(), 5);
    eyes.images.clear();
    ASSERT_TRUE(Turn(*rt, eyes));
    EXPECT_STREQ(VyrTestRuntimeCallOrderError(), "");
    ASSERT_EQ(eyes.images.size(), 2u) << "both eyes drawn in a focused frame";
    EXPECT_GE(VyrTestRuntimeFramesSubmitted(), 1);
    EXPECT_EQ(VyrTestRuntimeDepthSubmitted(), 1) << "depth goes with the colour where the runtime takes it";

    for (int eye = 0; eye < 2; ++eye) {
        const auto& im = eyes.images[size_t(eye)];
        EXPECT_EQ(im.width, 96);
        EXPECT_EQ(im.height, 80);
        EXPECT_NE(im.colorTexture, eyes.images[size_t(1 - eye)].colorTexture) << "one swapchain per eye";
        uint8_t px[4] = {};
        ASSERT_TRUE(VyrTestRuntimeReadPixel(eye, 48, 40, px));
        EXPECT_GT(int(px[eye == 0 ? 0 : 1]), 200) << "eye " << eye;
        EXPECT_LT(int(px[eye == 0 ? 1 : 0]), 50) << "eye " << eye;
        // The runtime's fields of view are wider outward: the left eye's left edge is wider.
        EXPECT_LT(im.tangents.x, 0.0f);
        EXPECT_GT(im.tangents.y, 0.0f);
    }
    EXPECT_LT(eyes.images[0].tangents.x, -eyes.images[0].tangents.y);

    // The head in the engine's axes: forward is +z, and turning left looks toward −x.
    const engine::XrPose& h = rt->Frame().head;
    EXPECT_NEAR(h.position.z, 0.1f, 1e-5f);
    EXPECT_NEAR(h.position.y, 0.05f, 1e-5f);
    const engine::Vector3 forward = h.rotation * engine::Vector3(0, 0, 1);
    EXPECT_NEAR(forward.x, -0.5f, 1e-4f);
    EXPECT_NEAR(forward.z, std::sqrt(0.75f), 1e-4f);
    // The eyes sit on either side of the head, 64 mm apart, the left one on the head's left.
    const engine::Vector3 right = h.rotation * engine::Vector3(1, 0, 0);
    EXPECT_NEAR(engine::Dot(eyes.images[1].eye.position - eyes.images[0].eye.position, right), 0.064f, 1e-4f);
    EXPECT_NEAR(rt->EyeDistance(), 0.064f, 1e-4f);
}

TEST_F(OpenXrSession, ReadsEachControllerProfileThroughItsSuggestedBindings)
{
    struct Case {
        const char* profile;
        const char* grip;    // the right hand's squeeze, or null where the profile has none
        const char* trigger;
        const char* button;  // the right hand's "Button In"
        const char* menu;    // the left hand's menu
        float triggerValue;  // what the trigger reads back
    };
    const Case cases[] = {
        {"/interaction_profiles/oculus/touch_controller", "/user/hand/right/input/squeeze/value",
         "/user/hand/right/input/trigger/value", "/user/hand/right/input/a/click", "/user/hand/left/input/menu/click", 0.7f},
        {"/interaction_profiles/valve/index_controller", "/user/hand/right/input/squeeze/value",
         "/user/hand/right/input/trigger/value", "/user/hand/right/input/a/click", "/user/hand/left/input/system/click", 0.7f},
        {"/interaction_profiles/khr/simple_controller", nullptr, "/user/hand/right/input/select/click", nullptr,
         "/user/hand/left/input/menu/click", 1.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.profile);
        VyrTestRuntimeReset(32, 32);
        VyrTestRuntimeSetProfile(k.profile);
        auto rt = Open();
        ASSERT_NE(rt, nullptr);
        EyeCamera eyes(*renderer, scene);
        const float hand[3] = {0.2f, -0.3f, -0.35f};
        VyrTestRuntimeSetPose("/user/hand/right/input/grip/pose", hand, kIdentity);
        if (k.grip) VyrTestRuntimeSetInput(k.grip, 0.9f, 0.0f);
        VyrTestRuntimeSetInput(k.trigger, k.triggerValue == 1.0f ? 1.0f : 0.7f, 0.0f);
        if (k.button) VyrTestRuntimeSetInput(k.button, 1.0f, 0.0f);
        VyrTestRuntimeSetInput(k.menu, 1.0f, 0.0f);
        VyrTestRuntimeSetInput("/user/hand/left/input/thumbstick", 0.5f, -0.25f);

        // Before focus the controllers are not the game's.
        ASSERT_TRUE(Turn(*rt, eyes));
        EXPECT_FLOAT_EQ(rt->Frame().Hand(XrHand::Right).trigger, 0.0f);
        for (int i = 0; i < 2; ++i) ASSERT_TRUE(Turn(*rt, eyes));
        ASSERT_EQ(rt->State(), State::Focused);

        const engine::XrHandState& r = rt->Frame().Hand(XrHand::Right);
        const engine::XrHandState& l = rt->Frame().Hand(XrHand::Left);
        EXPECT_TRUE(r.tracked);
        EXPECT_NEAR(r.pose.position.x, 0.2f, 1e-5f);
        EXPECT_NEAR(r.pose.position.z, 0.35f, 1e-5f) << "ahead of the head is +z in the engine";
        EXPECT_FALSE(l.tracked) << "no pose for the left hand";
        EXPECT_FLOAT_EQ(r.grip, k.grip ? 0.9f : 0.0f);
        EXPECT_FLOAT_EQ(r.trigger, k.triggerValue);
        EXPECT_EQ(r.buttonIn, k.button != nullptr);
        EXPECT_FALSE(l.buttonIn);
        EXPECT_TRUE(l.menu);
        EXPECT_FALSE(r.menu);
        const bool stick = k.grip != nullptr; // the simple controller has none
        EXPECT_FLOAT_EQ(l.stick.x, stick ? 0.5f : 0.0f);
        EXPECT_FLOAT_EQ(l.stick.y, stick ? -0.25f : 0.0f);

        rt->Vibrate(XrHand::Right, 0.6f, 0.1f);
        EXPECT_FLOAT_EQ(VyrTestRuntimeHaptic("/user/hand/right/output/haptic"), 0.6f);
        EXPECT_FLOAT_EQ(VyrTestRuntimeHaptic("/user/hand/left/output/haptic"), 0.0f);
        rt->Vibrate(XrHand::Right, 0.0f, 0.0f);
        EXPECT_FLOAT_EQ(VyrTestRuntimeHaptic("/user/hand/right/output/haptic"), 0.0f) << "a zero request stops it";
    }
}

TEST_F(OpenXrSession, TheRuntimesStopAndExitEndTheLoopCleanlyAndAHeadsetPutOnAgainDrawsAgain)
{
    enum class End { TakenOff, Quit, Lost, AskedByTheGame };
    for (End end : {End::TakenOff, End::Quit, End::Lost, End::AskedByTheGame}) {
        SCOPED_TRACE(int(end));
        VyrTestRuntimeReset(32, 32);
        auto rt = Open();
        ASSERT_NE(rt, nullptr);
        EyeCamera eyes(*renderer, scene);
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(Turn(*rt, eyes));
        ASSERT_EQ(rt->State(), State::Focused);
        switch (end) {
        case End::TakenOff: VyrTestRuntimeRequestStop(0); break;
        case End::Quit: VyrTestRuntimeRequestStop(1); break;
        case End::Lost: VyrTestRuntimeLoseSession(); break;
        case End::AskedByTheGame: rt->RequestExit(); break;
        }
        bool alive = true;
        for (int i = 0; i < 4 && alive; ++i) alive = Turn(*rt, eyes);
        EXPECT_STREQ(VyrTestRuntimeCallOrderError(), "");
        const int submitted = VyrTestRuntimeFramesSubmitted();
        eyes.images.clear();
        if (end == End::TakenOff) {
            EXPECT_TRUE(alive) << "taken off, the headset may be put on again";
            EXPECT_EQ(rt->State(), State::Idle);
            EXPECT_FALSE(rt->Running());
            for (int i = 0; i < 2; ++i) EXPECT_TRUE(Turn(*rt, eyes));
            EXPECT_TRUE(eyes.images.empty()) << "nothing drawn while it is off";
            EXPECT_EQ(VyrTestRuntimeFramesSubmitted(), submitted);
            // Put on again: the session begins anew and both eyes are drawn again.
            VyrTestRuntimePutOn();
            for (int i = 0; i < 4; ++i) ASSERT_TRUE(Turn(*rt, eyes));
            EXPECT_EQ(rt->State(), State::Focused);
            EXPECT_GE(eyes.images.size(), 2u);
            EXPECT_GT(VyrTestRuntimeFramesSubmitted(), submitted);
            EXPECT_STREQ(VyrTestRuntimeCallOrderError(), "");
            continue;
        } else {
            EXPECT_FALSE(alive);
            EXPECT_TRUE(rt->Ended());
            EXPECT_EQ(rt->State(), end == End::Lost ? State::LossPending : State::Exiting);
            EXPECT_FALSE(Turn(*rt, eyes)) << "an ended loop stays ended";
        }
        EXPECT_TRUE(eyes.images.empty()) << "nothing drawn once the session stopped";
        EXPECT_EQ(VyrTestRuntimeFramesSubmitted(), submitted);
    }
}

TEST_F(OpenXrSession, AFrameNotDrawnIsEndedEmptySoTheRuntimeIsNeverWaitedTwice)
{
    auto rt = Open();
    ASSERT_NE(rt, nullptr);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(rt->Update(1.0f / 90.0f)); // the game drew nothing (a paused window)
    EXPECT_STREQ(VyrTestRuntimeCallOrderError(), "");
    EXPECT_GE(VyrTestRuntimeFramesEmpty(), 3);
    EXPECT_EQ(rt->State(), State::Focused) << "empty frames still take the session on";
}

TEST_F(OpenXrSession, AManifestThatNamesNoRuntimeFailsWithTheLoadersReason)
{
    setenv("XR_RUNTIME_JSON", "/nonexistent/vyr/runtime.json", 1);
    std::string error;
    EXPECT_EQ(OpenXrRuntime::Create("vyr test", error), nullptr);
    EXPECT_NE(error.find("no OpenXR runtime is installed"), std::string::npos) << error;
}

TEST(OpenXrRuntime, WithARuntimeButNoGlContextCreationFailsCleanlyAndSaysWhy)
{
    setenv("XR_RUNTIME_JSON", VYR_TEST_XR_RUNTIME_JSON, 1);
    VyrTestRuntimeReset(32, 32);
    std::string error;
    EXPECT_EQ(OpenXrRuntime::Create("vyr test", error), nullptr);
    EXPECT_NE(error.find("no OpenGL context"), std::string::npos) << error;
    EXPECT_EQ(VyrTestRuntimeSessionState(), 0) << "no session was left behind";
    unsetenv("XR_RUNTIME_JSON");
}

} // namespace

#endif

#include "app/HeadsetPlay.h"

#include "vr/VyrVrRig.h"

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/xr/OpenXrRuntime.h"
#include "engine/xr/SimulatedHeadset.h"
#include "engine/xr/StereoViews.h"

#include <SDL2/SDL.h>

namespace vyr::app {

// The real headset's eyes: each eye camera takes the runtime's pose and field of view and
// is drawn into that eye's swapchain image.
class HeadsetPlay::EyeDrawer : public engine::OpenXrRuntime::EyeDrawer {
public:
    EyeDrawer(engine::Renderer& r, engine::Scene& s, engine::Camera* const* eyes, const engine::XrPose& head)
        : renderer_(r), scene_(s), eyes_(eyes), head_(head)
    {
    }
    void DrawEye(int eye, const engine::OpenXrRuntime::EyeImage& image) override
    {
        engine::Camera& cam = *eyes_[eye];
        // The eyes are children of the head: their pose relative to it.
        const engine::Quaternion inv = glm::inverse(head_.rotation);
        cam.GetTransform().SetLocalPosition(inv * (image.eye.position - head_.position));
        cam.GetTransform().SetLocalRotation(inv * image.eye.rotation);
        cam.frustumTangents = image.tangents;
        renderer_.RenderToTexture(scene_, cam, image.colorTexture, image.depthTexture, image.width, image.height);
    }

private:
    engine::Renderer& renderer_;
    engine::Scene& scene_;
    engine::Camera* const* eyes_;
    const engine::XrPose& head_;
};

HeadsetPlay::~HeadsetPlay() = default;

std::unique_ptr<HeadsetPlay> HeadsetPlay::Start(std::string& message)
{
    auto play = std::unique_ptr<HeadsetPlay>(new HeadsetPlay());
    std::string why;
    if (auto runtime = engine::OpenXrRuntime::Create("Vyr", why)) {
        message = std::string("VR: ") + runtime->Name();
        play->runtime_ = runtime.get();
        play->device_ = std::move(runtime);
        return play;
    }
    auto simulated = std::make_unique<engine::SimulatedHeadset>();
    play->simulated_ = simulated.get();
    play->device_ = std::move(simulated);
    message = "VR: " + why +
              "; flying in the simulated headset (mouse: the hand, wheel: reach, left button: grip, Z: keep it "
              "closed, right button: trigger, Tab: the other hand, middle button held: look around)";
    return play;
}

bool HeadsetPlay::HandleEvent(const SDL_Event& e)
{
    if (!simulated_) return false;
    simulated_->HandleEvent(e);
    return e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
           e.type == SDL_MOUSEWHEEL;
}

void HeadsetPlay::AddRig(engine::Scene& scene, engine::InputSystem& input, const std::filesystem::path& contentRoot)
{
    drawer_.reset(); // it draws the scene it was made for
    auto* rig = scene.CreateObject("VR Rig")->AddComponent<VyrVrRig>();
    rig->device = device_.get();
    rig->input = &input;
    rig->contentRoot = contentRoot;
    for (int i = 0; i < 2; ++i) {
        engine::SceneObject* eye = scene.CreateObject(i == 0 ? "Left Eye" : "Right Eye");
        eye->GetTransform().SetParent(&rig->head->GetTransform(), false);
        eyes_[i] = eye->AddComponent<engine::Camera>();
        eyes_[i]->nearClipPlane = 0.05f; // the cockpit's controls are a forearm away
        eyes_[i]->fieldOfView = 90.0f;
        eyes_[i]->depth = 100.0f;        // never the scene's main camera
    }
}

bool HeadsetPlay::Ended() const { return runtime_ && runtime_->Ended(); }

void HeadsetPlay::KeepAlive(float dt)
{
    if (runtime_) runtime_->Update(dt);
}

void HeadsetPlay::Render(engine::Renderer& renderer, engine::Scene& scene, int width, int height)
{
    if (!eyes_[0] || !eyes_[1]) return;
    if (runtime_) {
        if (!drawer_) drawer_ = std::make_unique<EyeDrawer>(renderer, scene, eyes_, runtime_->Frame().head);
        runtime_->SetDepthRange(eyes_[0]->nearClipPlane, eyes_[0]->farClipPlane);
        runtime_->RenderFrame(*drawer_);
        // The window shows what the left eye sees, at the window's own shape.
        const engine::Vector4 tangents = eyes_[0]->frustumTangents;
        eyes_[0]->frustumTangents = engine::Vector4(0.0f);
        renderer.RenderView(scene, *eyes_[0], 0, width, height);
        eyes_[0]->frustumTangents = tangents;
        return;
    }
    const engine::StereoViews s =
        engine::StereoViews::SideBySide(device_->Frame().head, device_->EyeDistance(), width, height);
    for (int i = 0; i < 2; ++i) {
        const engine::StereoViews::View& v = s.views[size_t(i)];
        // The eyes sit on the head: their offset along its right axis, in the head's frame.
        engine::Transform& t = eyes_[i]->GetTransform();
        t.SetLocalPosition(engine::Vector3((i == 0 ? -0.5f : 0.5f) * device_->EyeDistance(), 0.0f, 0.0f));
        renderer.RenderView(scene, *eyes_[i], v.x, v.width, v.height);
    }
}

} // namespace vyr::app

#include "engine/widgets/Gui.h"

#include "engine/render/Camera.h"
#include "engine/render/GpuHandles.h"
#include "engine/render/internal/Registry.h"
#include "engine/scene/DebugDraw.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/ScreenRect.h"
#include "engine/widgets/Widget.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <glm/common.hpp>
#include <filesystem>

namespace engine {

namespace {

Gui* current = nullptr;

const char* const kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

void DrawTree(SceneObject& object, const Rect& parent, WidgetDrawContext& context)
{
    if (!object.ActiveSelf()) return;
    Rect rect = parent;
    if (ScreenRect* sr = object.GetComponent<ScreenRect>(); sr && sr->IsActiveAndEnabled()) {
        rect = sr->Resolve(parent, context.scale);
        sr->SetLastRect(rect);
    }
    context.rect = rect;
    for (const auto& c : object.Components())
        if (auto* w = dynamic_cast<Widget*>(c.get()); w && w->IsActiveAndEnabled()) {
            ImGui::PushID(w);
            w->Draw(context);
            ImGui::PopID();
        }
    for (Transform* child : object.GetTransform().Children()) DrawTree(child->Object(), rect, context);
}

} // namespace

Gui::Gui(Window& window) : window_(window)
{
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // A scalable outline font reads better than the built-in bitmap one when
    // widgets scale with the screen; without it, the built-in font is used.
    std::error_code ec;
    // Two sizes of it: large text (a 4K screen) drawn from the small one looks soft,
    // small text drawn from the large one thin (see internal::FontFor).
    if (std::filesystem::exists(kFontFile, ec)) {
        io.Fonts->AddFontFromFileTTF(kFontFile, 32.0f);
        io.Fonts->AddFontFromFileTTF(kFontFile, 64.0f);
    }
    if (io.Fonts->Fonts.empty()) io.Fonts->AddFontDefault();
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window.Handle(), window.GlContext());
    ImGui_ImplOpenGL3_Init("#version 330 core");
    subscription_ = window.onEvent.Subscribe([](const SDL_Event& e) { ImGui_ImplSDL2_ProcessEvent(&e); });
    current = this;
}

Gui::~Gui()
{
    window_.onEvent.Unsubscribe(subscription_);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    if (current == this) current = nullptr;
}

void Gui::BeginFrame()
{
    if (inFrame_) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    inFrame_ = true;
}

void Gui::DrawCanvases(Scene& scene)
{
    if (!inFrame_) return;
    canvases_.clear();
    for (Canvas* c : internal::Registry<Canvas>::All())
        if (&c->GetScene() == &scene) canvases_.push_back(c);
    // Insertion sort: stable, in place, and there are only a few canvases.
    for (size_t i = 1; i < canvases_.size(); ++i)
        for (size_t j = i; j > 0 && canvases_[j]->sortingOrder < canvases_[j - 1]->sortingOrder; --j)
            std::swap(canvases_[j], canvases_[j - 1]);
    const float w = float(std::max(1, window_.Width())), h = float(std::max(1, window_.Height()));
    const ImGuiIO& io = ImGui::GetIO();
    const float pixelsPerPoint = io.DisplayFramebufferScale.y > 0.0f ? io.DisplayFramebufferScale.y : 1.0f;
    for (Canvas* c : canvases_) {
        WidgetDrawContext context;
        context.scale = c->ScaleFor({w, h});
        context.screenHeight = h;
        context.pixelsPerPoint = pixelsPerPoint;
        const Rect screen{{0.0f, 0.0f}, {w, h}};
        ImGui::PushID(c);
        DrawTree(c->Object(), screen, context);
        ImGui::PopID();
    }
}

void Gui::EndFrame()
{
    if (!inFrame_) return;
    inFrame_ = false;
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Gui::DrawDebugLabels(Scene& scene)
{
    const DebugDraw& draw = DebugDraw::Shared();
    if (!inFrame_ || !draw.On()) return;
    const Camera* camera = Camera::Main(scene);
    if (!camera) return;
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    const float h = float(std::max(1, window_.Height()));
    const ImGuiIO& io = ImGui::GetIO();
    const float pointsPerPixel = io.DisplayFramebufferScale.y > 0.0f ? 1.0f / io.DisplayFramebufferScale.y : 1.0f;
    for (int layer = 0; layer < DebugDraw::kLayers; ++layer)
        for (const DebugDraw::Label& label : draw.Labels(layer)) {
            const Vector3 screen = camera->WorldToScreenPoint(label.at);
            if (!(screen.z > 0.0f)) continue; // behind the camera
            const Vector4 c = glm::clamp(label.color, Vector4(0.0f), Vector4(1.0f));
            // Screen points count from the bottom; ImGui's from the top.
            list->AddText({screen.x * pointsPerPixel, (h - screen.y) * pointsPerPixel},
                          ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, c.a}), label.text);
        }
}

void Gui::Draw(Scene& scene)
{
    BeginFrame();
    DrawDebugLabels(scene);
    DrawCanvases(scene);
    EndFrame();
}

bool Gui::WantsMouse() const { return ImGui::GetIO().WantCaptureMouse; }
bool Gui::WantsKeyboard() const { return ImGui::GetIO().WantCaptureKeyboard; }

uint32_t Gui::TextureId(const Texture& texture) { return current ? TextureHandle(texture, current->window_) : 0; }

} // namespace engine

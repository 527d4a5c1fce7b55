// The display drawn over the picture offscreen: the read-outs at the bottom left and
// a marker over an aircraft put in front of the camera, checked at the marker's
// projected place against the same frame with the display hidden. Set
// VYR_HUD_SCREENSHOT to a PNG path to keep the picture.
#include "HudFixture.h"

#include "core/TimeManager.h"
#include "crew/CrewMember.h"
#include "game/GameManager.h"
#include "ui/hud/PhotoMode.h"
#include "ui/hud/PostProcessFX.h"

#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Debug.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Gui.h"

#include <cstdlib>

namespace vyrtest {
namespace {

int Difference(glm::u8vec4 a, glm::u8vec4 b)
{
    return std::max({std::abs(int(a.r) - int(b.r)), std::abs(int(a.g) - int(b.g)), std::abs(int(a.b) - int(b.b))});
}

class HudScreenshot : public HudMission {
protected:
    void SetUp() override
    {
        engine::Window::Settings s;
        s.width = 1280;
        s.height = 720;
        s.hidden = true;
        std::string error;
        window = engine::Window::Create(s, error);
        if (!window) GTEST_SKIP() << "no OpenGL context in this environment: " << error;
        renderer = std::make_unique<engine::Renderer>(*window);
        ASSERT_TRUE(renderer->Ready()) << renderer->Error();
        gui = std::make_unique<engine::Gui>(*window);
        HudMission::SetUp();
    }

    void TearDown() override
    {
        // The player fixture quits SDL: the window and its context go first. Meshes may
        // outlive them, as in the game.
        gui.reset();
        renderer.reset();
        window.reset();
        HudMission::TearDown();
    }

    engine::Bitmap Draw()
    {
        renderer->Render(*scene);
        gui->Draw(*scene);
        return renderer->ReadScreen();
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::Gui> gui;
};

TEST_F(HudScreenshot, ReadoutsAndAMarkerOverTheAircraftInFront)
{
    // The aircraft have no meshes of their own yet: the foe gets a body to be seen.
    vyr::VyrAircraft* foe = Foe();
    ASSERT_NE(foe, nullptr);
    engine::MeshBuilder::Loft body;
    for (float z : {-4.0f, 0.0f, 4.0f})
        body.sections.push_back({{0.0f, 0.0f, z}, engine::MeshBuilder::Ellipse(z > 3.0f ? 0.4f : 1.0f, 1.0f, 12)});
    auto* look = scene->CreateObject("Look", &foe->GetTransform())->AddComponent<engine::MeshRenderer>();
    look->mesh = std::make_shared<engine::Mesh>(engine::MeshBuilder::LoftedBody(body));
    look->SetSharedMaterial(engine::Material::Create("Paint", engine::Material::Shader::Unlit, {0.2f, 0.2f, 0.2f, 1.0f}));

    Draw(); // the display learns the window's size
    engine::Camera* camera = vyr::UIManager::ViewCamera(*scene);
    ASSERT_NE(camera, nullptr);
    const engine::Transform& cam = camera->GetTransform();
    const engine::Vector3 ahead = cam.Position() + cam.Forward() * 150.0f + cam.Right() * 25.0f + cam.Up() * 12.0f;
    Move(*foe, ahead);
    Frame();
    Move(*foe, ahead);
    Frame();
    const engine::Bitmap shot = Draw();
    vyr::AircraftMarker* marker = MarkerOf(foe, false);
    ASSERT_TRUE(marker->markerShown) << "the foe is in front, on the screen";
    if (const char* keep = std::getenv("VYR_HUD_SCREENSHOT")) {
        std::string error;
        EXPECT_TRUE(shot.SavePng(keep, error)) << error;
    }

    hud->Object().GetComponent<engine::Canvas>()->SetEnabled(false);
    const engine::Bitmap bare = Draw();
    ASSERT_EQ(shot.Width(), 1280);

    // The marker's four corner brackets, in the foe's red, around its projected point.
    const engine::Vector3 projected = camera->WorldToViewportPoint(foe->GetTransform().Position());
    const float x = projected.x * float(shot.Width()), y = float(shot.Height()) * (1.0f - projected.y);
    EXPECT_NEAR(marker->placement.point.x, projected.x * 1280.0f, 1.0f);
    const float half = 0.5f * vyr::AircraftMarker::kSize * float(shot.Height()) / 1080.0f;
    for (const engine::Vector2 corner : {engine::Vector2(-1, -1), engine::Vector2(1, -1), engine::Vector2(1, 1), engine::Vector2(-1, 1)}) {
        int red = 0;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const int px = int(x + corner.x * half) + dx, py = int(y + corner.y * half) + dy;
                const glm::u8vec4 c = shot.At(px, py), b = bare.At(px, py);
                if (c.r > 180 && c.g < 120 && c.b < 120 && Difference(c, b) > 60) ++red;
            }
        EXPECT_GT(red, 2) << "bracket at corner " << corner.x << ", " << corner.y;
    }

    // The read-out panel at the bottom left darkens the picture and carries white text.
    int changed = 0, bright = 0;
    for (int py = shot.Height() - 200; py < shot.Height() - 30; ++py)
        for (int px = 25; px < 300; ++px) {
            if (Difference(shot.At(px, py), bare.At(px, py)) > 20) ++changed;
            if (shot.At(px, py).r > 220 && shot.At(px, py).g > 220 && shot.At(px, py).b > 220) ++bright;
        }
    EXPECT_GT(changed, 20000) << "the panel behind the read-outs";
    EXPECT_GT(bright, 400) << "the read-outs' text";
}

// The blackout darkens the picture in step with the body: the more blood has left the
// head of an exhausted pilot, the darker the screen, on the full quality (the camera's
// post-processing) and on the light-weight one (screen images).
TEST_F(HudScreenshot, BlackoutDarkensThePictureInStepWithTheBody)
{
    engine::Transform* camTr = vyr::PlayerCamera::CamTr();
    ASSERT_NE(camTr, nullptr);
    camTr->Object().AddComponent<engine::PostProcessVolume>();
    vyr::CrewMember* crew = vyr::PlayerManager::Crew();
    ASSERT_NE(crew, nullptr);
    vyr::PostProcessFX* fx = hud->visionEffects;
    ASSERT_NE(fx, nullptr);
    Draw();

    // Mean brightness of the middle of the screen, away from the read-outs.
    auto brightness = [](const engine::Bitmap& shot) {
        double sum = 0.0;
        int n = 0;
        for (int py = shot.Height() / 4; py < shot.Height() / 2; py += 2)
            for (int px = shot.Width() / 4; px < 3 * shot.Width() / 4; px += 2) {
                const glm::u8vec4 c = shot.At(px, py);
                sum += c.r + c.g + c.b;
                ++n;
            }
        return sum / (3.0 * n);
    };
    for (const bool lightWeight : {false, true}) {
        SCOPED_TRACE(lightWeight ? "light-weight" : "full quality");
        fx->lightWeight = lightWeight;
        double previous = 1e9;
        float previousBlackout = -1.0f;
        for (const float blood : {0.0f, 1.5f, 3.0f}) {
            crew->humanBody.blood = blood;
            crew->humanBody.stamina = 0.0f;
            crew->humanBody.buffer = 0.0f;
            Frame();
            const double b = brightness(Draw());
            EXPECT_GT(fx->blackout, previousBlackout) << "blood " << blood;
            EXPECT_LT(b, previous - 5.0) << "blood " << blood << ": the blackout " << fx->blackout;
            previous = b;
            previousBlackout = fx->blackout;
        }
        EXPECT_GT(fx->blackout, 0.9f);
        EXPECT_LT(previous, 40.0) << "blacked out";
    }
    // Rested again: the picture comes back.
    crew->humanBody.blood = 0.0f;
    crew->humanBody.stamina = vyr::HumanBody::maxStamina;
    Frame();
    EXPECT_NEAR(fx->blackout, 0.0f, 0.01f);
}

// The cameras editor and the photo mode draw their panels over the picture (set
// VYR_EDITOR_SCREENSHOT to a path prefix to keep both), and a photo taken in the photo
// mode is the scene as framed, without the display.
TEST_F(HudScreenshot, EditorAndPhotoModePanelsAndAPhotoWithoutTheDisplay)
{
    Draw();
    vyr::TimeManager::SetPause(false, vyr::Game::GameUI::CamerasEditor);
    Frame();
    const engine::Bitmap editor = Draw();
    vyr::TimeManager::SetPause(true, vyr::Game::GameUI::PhotoMode);
    vyr::PlayerCamera::SetView(2);
    Frame();
    const engine::Bitmap photoScreen = Draw();
    if (const char* keep = std::getenv("VYR_EDITOR_SCREENSHOT")) {
        std::string error;
        EXPECT_TRUE(editor.SavePng(std::string(keep) + "-editor.png", error)) << error;
        EXPECT_TRUE(photoScreen.SavePng(std::string(keep) + "-photo.png", error)) << error;
    }
    // The editor's panel darkens the left of the screen, top to bottom.
    int dark = 0;
    for (int py = 80; py < 620; py += 10)
        for (int px = 30; px < 330; px += 10)
            if (editor.At(px, py).r < 90 && editor.At(px, py).b < 110) ++dark;
    EXPECT_GT(dark, 1000);

    // A photo: the capture hook renders the scene alone, as the window does.
    engine::Camera* camera = vyr::PlayerCamera::Cam();
    ASSERT_NE(camera, nullptr);
    const std::filesystem::path file = folder / "photo.png";
    vyr::GameManager::captureScreen = [&](const std::filesystem::path&, int superSize, std::string& why) {
        return renderer->CaptureToPng(*scene, camera, file, superSize, why);
    };
    ASSERT_TRUE(hud->photo->TakePhoto());
    vyr::GameManager::captureScreen = nullptr;
    engine::Bitmap photo;
    std::string error;
    ASSERT_TRUE(engine::Bitmap::LoadPng(file, photo, error)) << error;
    renderer->Render(*scene);
    const engine::Bitmap bare = renderer->ReadScreen();
    ASSERT_EQ(photo.Width(), 2 * bare.Width()) << "taken at twice the window's size";
    // Every 16th pixel of the bare frame against the photo's matching 2 x 2 block.
    int off = 0, n = 0;
    for (int py = 0; py < bare.Height(); py += 16)
        for (int px = 0; px < bare.Width(); px += 16, ++n)
            if (Difference(bare.At(px, py), photo.At(2 * px, 2 * py)) > 24) ++off;
    EXPECT_LT(off, n / 20) << "the photo is the framed scene, with no panel over it";
}

} // namespace
} // namespace vyrtest

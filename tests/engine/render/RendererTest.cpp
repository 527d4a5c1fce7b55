// Pixels rendered offscreen and read back: what the player would see.
#include "RenderFixture.h"

#include "engine/render/LODGroup.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PointLight.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/Terrain.h"
#include "engine/scene/Debug.h"
#include "engine/scene/DebugDraw.h"
#include "support/TestFolder.h"

#include <stb_perlin.h>

namespace rendertest {
namespace {

using engine::Camera;
using engine::QualitySettings;

TEST_F(RenderFixture, AircraftSilhouetteStandsOutAgainstTheSky)
{
    AddSkyAndSun();
    const Bitmap sky = Frame();
    // The sky itself is a gradient, not a flat clear colour.
    EXPECT_GT(Difference(sky.At(kWidth / 2, 2), sky.At(kWidth / 2, kHeight / 2)), 10);

    Place(&camera->Object(), {0.0f, 3.0f, 0.0f}, {0.0f, 0.0f, 12.0f});
    const Bitmap skyFromAbove = Frame();
    AddMesh("Aircraft", AircraftLike(), Paint(), {0.0f, 0.0f, 12.0f});
    const Bitmap withAircraft = Frame();
    EXPECT_GT(Difference(Center(withAircraft), Center(skyFromAbove)), 40);
    // Seen from behind and above at 12 m the fuselage fills the middle of the picture,
    // the 10 m span about half its width, and nothing outside the aircraft changed.
    EXPECT_GT(ChangedFraction(skyFromAbove, withAircraft, 8, 0.46f, 0.45f, 0.54f, 0.55f), 0.5);
    EXPECT_GT(ChangedFraction(skyFromAbove, withAircraft, 8, 0.25f, 0.48f, 0.75f, 0.52f), 0.3) << "the wings";
    EXPECT_EQ(ChangedFraction(skyFromAbove, withAircraft, 1, 0.0f, 0.0f, 1.0f, 0.25f), 0.0);
    EXPECT_EQ(ChangedFraction(skyFromAbove, withAircraft, 1, 0.0f, 0.0f, 0.1f, 1.0f), 0.0);
}

TEST_F(RenderFixture, DebugLinesAreDrawnOverTheSceneWhileDebugDrawingIsOn)
{
    AddSkyAndSun();
    AddMesh("Wall", MeshBuilder::Box({20.0f, 20.0f, 1.0f}), Paint({0.2f, 0.5f, 0.2f, 1.0f}), {0.0f, 0.0f, 20.0f});
    engine::DebugDraw& draw = engine::DebugDraw::Shared();
    const Bitmap before = Frame();
    // Across the view, behind the wall: while off nothing is kept, and nothing drawn.
    const Vector4 red{1.0f, 0.0f, 0.0f, 1.0f};
    draw.AddLine({-8.0f, 0.0f, 30.0f}, {8.0f, 0.0f, 30.0f}, red);
    EXPECT_EQ(ChangedFraction(before, Frame(), 0), 0.0);

    draw.SetOn(true);
    draw.AddLine({-8.0f, 0.0f, 30.0f}, {8.0f, 0.0f, 30.0f}, red);
    const Bitmap on = Frame();
    draw.SetOn(false);
    const glm::u8vec4 mid = Center(on);
    EXPECT_GT(mid.r, 200) << "drawn over the wall in front of it";
    EXPECT_LT(mid.g, 60);
    EXPECT_GT(ChangedFraction(before, on, 30, 0.3f, 0.45f, 0.7f, 0.55f), 0.02) << "a line across the middle";
    EXPECT_EQ(ChangedFraction(before, on, 1, 0.0f, 0.0f, 1.0f, 0.35f), 0.0) << "and nothing above it";
    EXPECT_EQ(ChangedFraction(before, Frame(), 0), 0.0) << "switched off: gone";
}

TEST_F(RenderFixture, TerrainLiesBelowTheHorizon)
{
    AddSkyAndSun();
    Place(&camera->Object(), {0.0f, 400.0f, 0.0f}, {0.0f, 400.0f, 100.0f});
    const Bitmap skyOnly = Frame();

    MeshBuilder::HeightGrid grid;
    grid.width = grid.length = 129;
    grid.cellSize = 100.0f;
    for (int k = 0; k < grid.length; ++k)
        for (int i = 0; i < grid.width; ++i)
            grid.heights.push_back(40.0f + 60.0f * stb_perlin_noise3(float(i) * 0.1f, 0.0f, float(k) * 0.1f, 0, 0, 0));
    engine::SceneObject* ground = scene.CreateObject("Terrain");
    ground->GetTransform().SetPosition({-6400.0f, 0.0f, -1000.0f});
    auto* terrain = ground->AddComponent<engine::Terrain>();
    terrain->Build(grid);
    ASSERT_GT(terrain->ChunkCount(), 0);
    const Bitmap withTerrain = Frame();

    // A level camera puts the horizon at mid-height: the ground fills what is below
    // it and leaves the sky above untouched.
    EXPECT_GT(ChangedFraction(skyOnly, withTerrain, 6, 0.0f, 0.6f, 1.0f, 1.0f), 0.95);
    EXPECT_EQ(ChangedFraction(skyOnly, withTerrain, 1, 0.0f, 0.0f, 1.0f, 0.45f), 0.0);
}

TEST_F(RenderFixture, BothShaderLevelsDrawTheAircraft)
{
    AddSkyAndSun();
    const Bitmap sky = Frame();
    AddMesh("Aircraft", AircraftLike(), Paint(), {0.0f, 0.0f, 12.0f});
    Bitmap byLevel[2];
    for (int level : {0, 1}) {
        QualitySettings::SetQualityLevel(level);
        byLevel[level] = Frame();
        EXPECT_GT(ChangedFraction(sky, byLevel[level], 8, 0.46f, 0.45f, 0.54f, 0.55f), 0.5) << "quality " << level;
    }
    // Per-vertex and per-pixel lighting of the same surfaces are different pictures.
    EXPECT_GT(ChangedFraction(byLevel[0], byLevel[1], 2, 0.3f, 0.4f, 0.7f, 0.6f), 0.01);
}

TEST_F(RenderFixture, CaptureAtTwiceTheSizeHasTwiceTheDimensionsAndTheSamePicture)
{
    AddSkyAndSun();
    AddMesh("Aircraft", AircraftLike(), Paint(), {0.0f, 0.0f, 25.0f});
    const Bitmap screen = Frame();
    Bitmap big;
    std::string error;
    ASSERT_TRUE(renderer->Capture(scene, nullptr, 2, big, error)) << error;
    EXPECT_EQ(big.Width(), 2 * kWidth);
    EXPECT_EQ(big.Height(), 2 * kHeight);
    // Each 2 × 2 block of the capture averages to the screen's pixel, edges aside.
    int close = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            glm::ivec4 sum(0);
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) sum += glm::ivec4(big.At(2 * x + dx, 2 * y + dy));
            if (Difference(glm::u8vec4(sum / 4), screen.At(x, y)) <= 12) ++close;
        }
    EXPECT_GT(double(close) / double(kWidth * kHeight), 0.97);
    // The camera reports the window's size again after the capture.
    EXPECT_EQ(camera->PixelWidth(), kWidth);

    engine::test::TestFolder folder;
    ASSERT_TRUE(renderer->CaptureToPng(scene, nullptr, folder / "Capture1.png", 3, error)) << error;
    Bitmap read;
    ASSERT_TRUE(Bitmap::LoadPng(folder / "Capture1.png", read, error)) << error;
    EXPECT_EQ(read.Width(), 3 * kWidth);
    EXPECT_EQ(read.Height(), 3 * kHeight);
}

TEST_F(RenderFixture, CaptureRefusesSizesItCannotMake)
{
    Bitmap out;
    std::string error;
    EXPECT_FALSE(renderer->Capture(scene, nullptr, 0, out, error));
    EXPECT_NE(error.find("1 or more"), std::string::npos) << error;
    EXPECT_FALSE(renderer->Capture(scene, nullptr, 1000, out, error));
    EXPECT_NE(error.find("exceeds"), std::string::npos) << error;
    EXPECT_TRUE(out.Empty());
}

TEST_F(RenderFixture, RenderScaleDrawsASmallerSceneBufferScaledToTheWindow)
{
    AddSkyAndSun();
    AddMesh("Aircraft", AircraftLike(), Paint(), {0.0f, 0.0f, 25.0f});
    const Bitmap full = Frame();
    QualitySettings::SetRenderScale(0.5f);
    const Bitmap half = Frame();
    EXPECT_EQ(renderer->LastFrameStats().width, kWidth / 2);
    EXPECT_EQ(half.Width(), kWidth);
    // The same picture, only softer.
    EXPECT_LT(ChangedFraction(full, half, 24), 0.1);
}

TEST_F(RenderFixture, OnlyTheFrontOfATriangleIsDrawnUnlessDoubleSided)
{
    // Corners clockwise as seen from the camera (at the origin, looking along +z).
    Mesh quad("Quad");
    quad.Set({{-3, -3, 0}, {-3, 3, 0}, {3, 3, 0}, {3, -3, 0}}, {}, {}, {}, {0, 1, 2, 0, 2, 3});
    quad.RecalculateNormals();
    EXPECT_LT(quad.Normals()[0].z, 0.0f) << "the computed normal faces the camera";
    auto material = Paint({1, 1, 1, 1}, Material::Shader::Unlit);
    engine::MeshRenderer* r = AddMesh("Quad", quad, material, {0, 0, 10});
    const glm::u8vec4 background = Center(Bitmap(1, 1, 0xFF000000u));
    camera->backgroundColor = {0, 0, 0, 1};
    EXPECT_GT(Difference(Center(Frame()), background), 200);
    r->GetTransform().SetRotation(engine::AngleAxis(180.0f, engine::kUp));
    EXPECT_LT(Difference(Center(Frame()), background), 3);
    material->doubleSided = true;
    EXPECT_GT(Difference(Center(Frame()), background), 200);
}

TEST_F(RenderFixture, TexturesShowTheirTopRowAtTheTop)
{
    Bitmap picture(2, 2, 0xFFFF0000u); // blue (RGBA bytes: 0, 0, 255, 255)
    picture.Set(0, 0, {255, 0, 0, 255});
    picture.Set(1, 0, {255, 0, 0, 255}); // the top row red
    auto texture = std::make_shared<engine::Texture>(picture, "Flag");
    texture->filter = engine::Texture::Filter::Point;
    texture->wrap = engine::Texture::Wrap::Clamp;
    Mesh quad("Quad");
    quad.Set({{-3, -3, 0}, {-3, 3, 0}, {3, 3, 0}, {3, -3, 0}}, {}, {}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {0, 1, 2, 0, 2, 3});
    auto material = Paint({1, 1, 1, 1}, Material::Shader::Unlit);
    material->mainTexture = texture;
    AddMesh("Flag", quad, material, {0, 0, 10});
    const Bitmap shot = Frame();
    EXPECT_EQ(shot.At(kWidth / 2, kHeight / 2 - 15), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(shot.At(kWidth / 2, kHeight / 2 + 15), glm::u8vec4(0, 0, 255, 255));
    // A changed picture is uploaded again.
    picture.Set(0, 0, {0, 255, 0, 255});
    picture.Set(1, 0, {0, 255, 0, 255});
    texture->SetBitmap(picture);
    EXPECT_EQ(Frame().At(kWidth / 2, kHeight / 2 - 15), glm::u8vec4(0, 255, 0, 255));
}

TEST_F(RenderFixture, VisibilityFollowsFrustumLayersAndLevelsOfDetail)
{
    auto paint = Paint();
    engine::MeshRenderer* ahead = AddMesh("Ahead", MeshBuilder::Box({1, 1, 1}), paint, {0, 0, 10});
    engine::MeshRenderer* behind = AddMesh("Behind", MeshBuilder::Box({1, 1, 1}), paint, {0, 0, -10});
    engine::MeshRenderer* hidden = AddMesh("OtherLayer", MeshBuilder::Box({1, 1, 1}), paint, {1, 0, 10});
    hidden->Object().SetLayer(5);
    camera->cullingMask = engine::Layers::kAll & ~engine::Layers::Bit(5);
    Frame();
    EXPECT_TRUE(ahead->IsVisible());
    EXPECT_FALSE(behind->IsVisible());
    EXPECT_FALSE(hidden->IsVisible());

    // A group 2 m tall: level 0 while it fills at least half the picture's height.
    engine::SceneObject* group = scene.CreateObject("Group");
    group->GetTransform().SetPosition({0, 0, 3});
    engine::MeshRenderer* near = AddMesh("Near", MeshBuilder::Box({2, 2, 2}), paint);
    engine::MeshRenderer* far = AddMesh("Far", MeshBuilder::Box({2, 2, 2}), paint);
    near->Object().GetTransform().SetParent(&group->GetTransform(), false);
    far->Object().GetTransform().SetParent(&group->GetTransform(), false);
    auto* lod = group->AddComponent<engine::LODGroup>();
    lod->SetLODs({{0.5f, {near}}, {0.0f, {far}}});
    lod->size = 2.0f;
    Frame();
    EXPECT_EQ(lod->CurrentLevel(), 0);
    EXPECT_TRUE(near->IsVisible());
    EXPECT_FALSE(far->IsVisible());
    group->GetTransform().SetPosition({0, 0, 300});
    Frame();
    EXPECT_EQ(lod->CurrentLevel(), 1);
    EXPECT_FALSE(near->IsVisible());
    EXPECT_TRUE(far->IsVisible());
    // A disabled group lets all its renderers draw.
    lod->SetEnabled(false);
    Frame();
    EXPECT_TRUE(near->IsVisible());
    EXPECT_TRUE(far->IsVisible());
}

TEST_F(RenderFixture, FogTurnsDistantSurfacesTowardTheFogColour)
{
    auto* settings = scene.CreateObject("Settings")->AddComponent<engine::RenderSettings>();
    settings->fogColor = {0.0f, 0.0f, 1.0f};
    settings->fogDensity = 0.001f;
    AddMesh("Near", MeshBuilder::Box({1, 1, 1}), Paint({1, 0, 0, 1}, Material::Shader::Unlit), {0, 0, 5});
    AddMesh("Far", MeshBuilder::Box({8000, 8000, 1}), Paint({1, 0, 0, 1}, Material::Shader::Unlit), {0, 0, 3000});
    const Bitmap fogged = Frame();
    const glm::u8vec4 near = Center(fogged), far = fogged.At(5, 5);
    EXPECT_GT(near.r, 240);
    EXPECT_LT(near.b, 15);
    EXPECT_LT(far.r, 40); // exp(-(0.001 × 3000)²) of the red remains
    EXPECT_GT(far.b, 200);
    settings->fogMode = engine::RenderSettings::FogMode::Off;
    EXPECT_GT(Frame().At(5, 5).r, 240);
}

TEST_F(RenderFixture, PointLightsBrightenWhatIsNearThem)
{
    auto* settings = scene.CreateObject("Settings")->AddComponent<engine::RenderSettings>();
    settings->ambientIntensity = 0.1f;
    // Finely divided, so that the per-vertex lighting of level 0 can show a small light.
    engine::MeshRenderer* wall = AddMesh("Wall", MeshBuilder::SeaPlane(20.0f, 40, Vector4(1.0f)),
                                         Paint({0.8f, 0.8f, 0.8f, 1}), {0, 0, 10});
    wall->GetTransform().SetRotation(engine::AngleAxis(-90.0f, engine::kRight));
    for (int level : {0, 1}) {
        QualitySettings::SetQualityLevel(level);
        const Bitmap dark = Frame();
        engine::SceneObject* flash = scene.CreateObject("Flash");
        flash->GetTransform().SetPosition({0, 0, 8});
        auto* light = flash->AddComponent<engine::PointLight>();
        light->intensity = 3.0f;
        light->range = 6.0f;
        const Bitmap lit = Frame();
        EXPECT_GT(int(Center(lit).g), int(Center(dark).g) + 60) << "quality " << level;
        // Beyond its range the wall stays dark.
        EXPECT_LE(Difference(lit.At(1, 1), dark.At(1, 1)), 2) << "quality " << level;
        scene.DestroyImmediate(flash);
    }
}

TEST_F(RenderFixture, PostProcessEffectsChangeThePicture)
{
    AddMesh("Wall", MeshBuilder::Box({50, 50, 1}), Paint({0.8f, 0.5f, 0.2f, 1}, Material::Shader::Unlit), {0, 0, 10});
    const Bitmap plain = Frame();
    auto* volume = scene.CreateObject("Volume")->AddComponent<engine::PostProcessVolume>();
    EXPECT_EQ(ChangedFraction(plain, Frame(), 1), 0.0) << "a neutral profile changes nothing";

    volume->profile.vignette.intensity = 1.0f;
    const Bitmap vignette = Frame();
    EXPECT_LT(int(vignette.At(0, 0).r), int(plain.At(0, 0).r) - 100);
    EXPECT_LE(Difference(Center(vignette), Center(plain)), 2);
    volume->profile.vignette.intensity = 0.0f;

    volume->profile.colorAdjustments.saturation = -100.0f;
    const glm::u8vec4 grey = Center(Frame());
    EXPECT_LE(std::abs(int(grey.r) - int(grey.b)), 2);
    volume->weight = 0.0f;
    EXPECT_EQ(ChangedFraction(plain, Frame(), 1), 0.0) << "weight 0 is no effect";
    volume->weight = 1.0f;
    volume->profile.colorAdjustments.saturation = std::nanf("");
    EXPECT_EQ(ChangedFraction(plain, Frame(), 1), 0.0) << "a value that is not finite counts as neutral";
    volume->profile.colorAdjustments.saturation = 0.0f;

    // A striped wall shows the colour split and the bending.
    Mesh stripes("Stripes");
    std::vector<Vector3> v;
    std::vector<uint32_t> idx;
    for (int i = 0; i < 20; i += 2) {
        const auto base = uint32_t(v.size());
        const float x0 = -10.0f + float(i), x1 = x0 + 1.0f;
        v.insert(v.end(), {{x0, -10, 0}, {x0, 10, 0}, {x1, 10, 0}, {x1, -10, 0}});
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    stripes.Set(v, {}, {}, {}, idx);
    AddMesh("Stripes", stripes, Paint({1, 1, 1, 1}, Material::Shader::Unlit), {0, 0, 9});
    const Bitmap sharp = Frame();
    volume->profile.chromaticAberration.intensity = 1.0f;
    EXPECT_GT(ChangedFraction(sharp, Frame(), 20, 0.0f, 0.0f, 0.2f, 1.0f), 0.05);
    volume->profile.chromaticAberration.intensity = 0.0f;
    volume->profile.lensDistortion.intensity = 0.8f;
    EXPECT_GT(ChangedFraction(sharp, Frame(), 20, 0.0f, 0.0f, 0.2f, 1.0f), 0.05);
}

TEST_F(RenderFixture, ParticlesAndLinesAreDrawn)
{
    camera->backgroundColor = {0, 0, 0, 1};
    const Bitmap empty = Frame();
    engine::SceneObject* fx = scene.CreateObject("Fire");
    fx->GetTransform().SetPosition({0, 0, 10});
    auto* particles = fx->AddComponent<engine::ParticleSystem>();
    particles->emissionRate = 0.0f;
    particles->startSpeedMin = particles->startSpeedMax = 0.0f;
    particles->startSizeMin = particles->startSizeMax = 3.0f;
    particles->startColor = {1.0f, 0.5f, 0.1f, 1.0f};
    particles->Emit(5);
    const Bitmap fire = Frame();
    EXPECT_GT(int(Center(fire).r), 100);
    EXPECT_EQ(renderer->LastFrameStats().particles, 5);
    particles->Clear();

    auto* tracer = scene.CreateObject("Tracer")->AddComponent<engine::LineRenderer>();
    tracer->startWidth = tracer->endWidth = 0.5f;
    const Vector3 points[] = {{-5, 0, 10}, {5, 0, 10}};
    tracer->SetPositions(points);
    const Bitmap line = Frame();
    EXPECT_GT(int(Center(line).g), 200);
    EXPECT_EQ(line.At(kWidth / 2, 5), empty.At(kWidth / 2, 5));
    EXPECT_EQ(renderer->LastFrameStats().lineSegments, 1);
}

TEST_F(RenderFixture, AMeshThatCannotBeDrawnIsReportedAndSkipped)
{
    engine::DebugCapture log;
    Mesh broken("Broken");
    broken.Set({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {}, {}, {0, 1, 7});
    engine::MeshRenderer* r = AddMesh("Broken", broken, Paint(), {0, 0, 5});
    AddMesh("Fine", MeshBuilder::Box({1, 1, 1}), Paint(), {2, 0, 10});
    Frame();
    Frame();
    EXPECT_EQ(log.Count("mesh \"Broken\" cannot be drawn: index 7 beyond 3 vertices"), 1) << "reported once";
    EXPECT_EQ(renderer->LastFrameStats().drawCalls, 2) << "the fine box and the post-process pass";
    // Fixed, it draws.
    r->mesh->SetIndices({0, 1, 2});
    Frame();
    EXPECT_EQ(renderer->LastFrameStats().drawCalls, 3);
}

TEST_F(RenderFixture, ASceneWithoutCameraClearsToBlack)
{
    scene.DestroyImmediate(&camera->Object());
    AddMesh("Box", MeshBuilder::Box({1, 1, 1}), Paint(), {0, 0, 5});
    EXPECT_EQ(Center(Frame()), glm::u8vec4(0, 0, 0, 255));
    Bitmap out;
    std::string error;
    EXPECT_FALSE(renderer->Capture(scene, nullptr, 1, out, error));
    EXPECT_NE(error.find("no camera"), std::string::npos);
}

} // namespace
} // namespace rendertest

#include "RenderFixture.h"

#include "engine/render/DirectionalLight.h"
#include "engine/render/RenderSettings.h"

namespace rendertest {
namespace {

// Far grey walls left and right of the camera, the sun low beyond the right one: with
// fogSunGlow the haze on the sun's side takes the sun's colour, and only there.
TEST_F(RenderFixture, HazeTowardsTheSunTakesItsColour)
{
    auto* settings = scene.CreateObject("Settings")->AddComponent<engine::RenderSettings>();
    settings->fogColor = {0.3f, 0.3f, 0.3f};
    settings->fogDensity = 0.0005f;
    engine::SceneObject* sun = scene.CreateObject("Sun");
    sun->GetTransform().SetRotation(engine::LookRotation(glm::normalize(Vector3(-1.0f, -0.05f, 0.0f))));
    sun->AddComponent<engine::DirectionalLight>()->color = {1.0f, 0.5f, 0.2f};
    Place(&camera->Object(), {0, 0, 0}, {0, 0, 1});
    camera->fieldOfView = 100.0f;
    for (float side : {-1.0f, 1.0f})
        AddMesh("Wall", MeshBuilder::Box({10, 8000, 8000}), Paint({0.3f, 0.3f, 0.3f, 1}, Material::Shader::Unlit),
                {side * 3000.0f, 0, 1000.0f});
    const Bitmap plain = Frame();
    settings->fogSunGlow = 1.0f;
    const Bitmap glowing = Frame();
    const int y = plain.Height() / 2;
    const glm::u8vec4 left0 = plain.At(2, y), right0 = plain.At(plain.Width() - 3, y);
    const glm::u8vec4 left1 = glowing.At(2, y), right1 = glowing.At(glowing.Width() - 3, y);
    EXPECT_NEAR(int(left0.r), int(right0.r), 3) << "without the glow both sides are the fog's grey";
    EXPECT_GT(int(right1.r), int(right0.r) + 40) << "towards the sun the haze glows";
    EXPECT_GT(int(right1.r), int(right1.b) + 30) << "in the sun's colour";
    EXPECT_NEAR(int(left1.r), int(left0.r), 3) << "away from the sun nothing changes";
}

// The sea shader: at the lowest quality it falls back to the simple one, and it
// reflects more sky looking across it than looking down into it.
TEST_F(RenderFixture, WaterReflectsTheSkyAtGrazingAngles)
{
    EXPECT_EQ(Material("Sea", Material::Shader::Water).EffectiveShader(0), Material::Shader::SimpleLit);
    EXPECT_EQ(Material("Sea", Material::Shader::Water).EffectiveShader(2), Material::Shader::Water);
    auto* settings = scene.CreateObject("Settings")->AddComponent<engine::RenderSettings>();
    settings->fogMode = engine::RenderSettings::FogMode::Off;
    settings->fogColor = {0.9f, 0.9f, 0.9f};
    AddSkyAndSun();
    AddMesh("Sea", MeshBuilder::SeaPlane(20000.0f, 4, Vector4(1.0f)), Paint({0.02f, 0.08f, 0.12f, 1.0f}, Material::Shader::Water),
            {0, 0, 0});
    Place(&camera->Object(), {0, 50, 0}, {0, 0, 0.01f});
    const glm::u8vec4 down = Center(Frame());
    Place(&camera->Object(), {0, 50, 0}, {0, 47, 1000});
    const Bitmap across = Frame();
    const glm::u8vec4 far = across.At(across.Width() / 2, across.Height() / 2 + 6);
    EXPECT_LT(int(down.r) + down.g + down.b, 150) << "looking down: the dark water";
    EXPECT_GT(int(far.r) + far.g + far.b, int(down.r) + down.g + down.b + 150) << "across it: the bright sky in it";
}

} // namespace
} // namespace rendertest

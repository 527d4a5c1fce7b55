#pragma once
// A small offscreen window with a renderer, and a scene to draw: the pixel tests'
// fixture. Without a GL context (no driver) the test is skipped with SDL's reason.

#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace rendertest {

using engine::Bitmap;
using engine::Material;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Vector3;
using engine::Vector4;

/// An aircraft-like silhouette about 9 m long and 10 m wide, nose along +z.
inline Mesh AircraftLike()
{
    MeshBuilder::Loft body;
    const float zs[] = {-4.5f, -2.0f, 0.0f, 2.5f, 4.5f};
    const float ws[] = {0.2f, 0.8f, 1.1f, 1.0f, 0.5f};
    for (int i = 0; i < 5; ++i) body.sections.push_back({{0.0f, 0.0f, zs[i]}, MeshBuilder::Ellipse(ws[i], ws[i] * 1.2f)});
    const Mesh fuselage = MeshBuilder::LoftedBody(body);
    // Wing and fin: flat panels with a 12 % elliptic section.
    auto panel = [](const Vector3& rl, const Vector3& rt, const Vector3& tl, const Vector3& tt, const Vector3& up) {
        MeshBuilder::ProfiledSurface s;
        s.stations = MeshBuilder::PanelStations(rl, rt, tl, tt, up);
        s.thickness = [](float x) { return 0.24f * std::sqrt(std::max(0.0f, x * (1.0f - x))); };
        return MeshBuilder::Surface(s);
    };
    const Mesh wings = panel({-5.0f, 0.0f, 1.2f}, {-5.0f, 0.0f, -0.2f}, {5.0f, 0.0f, 1.2f}, {5.0f, 0.0f, -0.2f}, engine::kUp);
    const Mesh finMesh = panel({0.0f, 0.3f, -3.2f}, {0.0f, 0.3f, -4.5f}, {0.0f, 2.0f, -4.0f}, {0.0f, 2.0f, -4.6f}, engine::kRight);
    const engine::CombineInstance parts[] = {{&fuselage}, {&wings}, {&finMesh}};
    Mesh out("AircraftLike");
    out.CombineMeshes(parts);
    return out;
}

/// Largest per-channel difference of two pixels.
inline int Difference(glm::u8vec4 a, glm::u8vec4 b)
{
    return std::max({std::abs(int(a.r) - int(b.r)), std::abs(int(a.g) - int(b.g)), std::abs(int(a.b) - int(b.b))});
}

/// Fraction of pixels of a rectangle (in 0…1 picture fractions, y from the top)
/// that differ by more than tolerance.
inline double ChangedFraction(const Bitmap& a, const Bitmap& b, int tolerance, float x0 = 0.0f, float y0 = 0.0f,
                              float x1 = 1.0f, float y1 = 1.0f)
{
    int changed = 0, total = 0;
    for (int y = int(y0 * float(a.Height())); y < int(y1 * float(a.Height())); ++y)
        for (int x = int(x0 * float(a.Width())); x < int(x1 * float(a.Width())); ++x) {
            ++total;
            if (Difference(a.At(x, y), b.At(x, y)) > tolerance) ++changed;
        }
    return total ? double(changed) / double(total) : 0.0;
}

class RenderFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    // Declared first: the scene outlives the window, as meshes may in the game.
    engine::Scene scene;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    engine::Camera* camera = nullptr;

    void SetUp() override
    {
        engine::QualitySettings::SetQualityLevel(engine::QualitySettings::kDefaultLevel);
        engine::QualitySettings::SetRenderScale(1.0f);
        engine::Window::Settings s;
        s.width = kWidth;
        s.height = kHeight;
        s.hidden = true;
        std::string error;
        window = engine::Window::Create(s, error);
        if (!window) GTEST_SKIP() << "no OpenGL context in this environment: " << error;
        renderer = std::make_unique<engine::Renderer>(*window);
        ASSERT_TRUE(renderer->Ready()) << renderer->Error();
        camera = AddCamera({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    }

    void TearDown() override
    {
        renderer.reset();
        window.reset();
        engine::QualitySettings::SetQualityLevel(engine::QualitySettings::kDefaultLevel);
        engine::QualitySettings::SetRenderScale(1.0f);
    }

    engine::Camera* AddCamera(const Vector3& position, const Vector3& lookAt)
    {
        engine::SceneObject* o = scene.CreateObject("Camera");
        o->SetTag("MainCamera");
        o->GetTransform().SetPositionAndRotation(position, engine::LookRotation(lookAt - position));
        auto* c = o->AddComponent<engine::Camera>();
        c->farClipPlane = 20000.0f;
        return c;
    }

    void Place(engine::SceneObject* o, const Vector3& position, const Vector3& lookAt)
    {
        o->GetTransform().SetPositionAndRotation(position, engine::LookRotation(lookAt - position));
    }

    /// The sun high behind the camera's default view, and the sky dome.
    void AddSkyAndSun()
    {
        engine::SceneObject* sun = scene.CreateObject("Sun");
        const Vector3 direction = glm::normalize(Vector3(0.3f, -0.8f, 0.5f));
        sun->GetTransform().SetRotation(engine::LookRotation(direction));
        sun->AddComponent<engine::DirectionalLight>();
        engine::SceneObject* sky = scene.CreateObject("Sky");
        auto* r = sky->AddComponent<engine::MeshRenderer>();
        r->mesh = std::make_shared<Mesh>(MeshBuilder::SkyDome({}, direction));
        r->SetSharedMaterial(Material::Create("Sky", Material::Shader::Sky));
    }

    engine::MeshRenderer* AddMesh(const std::string& name, Mesh mesh, std::shared_ptr<Material> material,
                                  const Vector3& position = Vector3(0.0f))
    {
        engine::SceneObject* o = scene.CreateObject(name);
        o->GetTransform().SetPosition(position);
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = std::make_shared<Mesh>(std::move(mesh));
        r->SetSharedMaterial(std::move(material));
        return r;
    }

    static std::shared_ptr<Material> Paint(const Vector4& color = {0.6f, 0.1f, 0.1f, 1.0f},
                                           Material::Shader shader = Material::Shader::FullLit)
    {
        return Material::Create("Paint", shader, color);
    }

    Bitmap Frame()
    {
        renderer->Render(scene);
        return renderer->ReadScreen();
    }

    glm::u8vec4 Center(const Bitmap& b) const { return b.At(b.Width() / 2, b.Height() / 2); }
};

} // namespace rendertest

// The squadron's paint: a PNG of a plain name in the type's folder under the data
// folder; refused names never open a file, broken or missing files keep the default.

#include "core/ObjectMaterials.h"
#include "core/VyrComplex.h"

#include "engine/render/Bitmap.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Texture.h"
#include "engine/scene/Debug.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Fuselage and wing share one material and the canopy has its own, so a test can tell whether a
// repaint followed the shared material or touched renderers it should have left alone.
class Paint : public ::testing::Test {
protected:
    Paint()
    {
        // The data root is static and outlives this fixture. It must point at the temporary folder
        // before a test calls Paint, and the destructor clears it again.
        vyr::ObjectMaterials::dataRoot = dir.Path();
        engine::QualitySettings::SetQualityLevel(2);
        engine::SceneObject* root = scene.CreateObject("Aircraft");
        complex = root->AddComponent<vyr::VyrComplex>();
        materials = root->AddComponent<vyr::ObjectMaterials>();
        materials->vyrObject = complex;
        materials->folderName = "p51d";
        base = engine::Material::Create("Paint", engine::Material::Shader::FullLit);
        other = engine::Material::Create("Glass", engine::Material::Shader::FullLit);
        for (const char* part : {"Fuselage", "Wing", "Canopy"}) {
            auto* r = scene.CreateObject(part, &root->GetTransform())->AddComponent<engine::MeshRenderer>();
            // Wrapping the part name in a string makes this compare the text; two bare literals
            // would be compared by address.
            r->SetSharedMaterial(std::string(part) == "Canopy" ? other : base);
            renderers.push_back(r);
        }
    }
    ~Paint() override
    {
        vyr::ObjectMaterials::dataRoot.clear();
        // The quality level is global too, and the last test leaves it at 0, so it goes back to
        // the constructor's value here.
        engine::QualitySettings::SetQualityLevel(2);
    }

    void WritePng(const std::string& name)
    {
        std::filesystem::create_directories(dir.Path() / "p51d");
        // 4 × 4 pixels with 4 bytes each give 64 bytes, all 200. The width of 4 is what the first
        // test looks for after loading.
        std::vector<uint8_t> rgba(4 * 4 * 4, 200);
        const engine::Bitmap image = engine::Bitmap::FromBottomUp(4, 4, rgba.data());
        std::string error;
        // A failed assertion leaves only this helper; the calling test carries on.
        ASSERT_TRUE(image.SavePng(dir.Path() / "p51d" / name, error)) << error;
    }

    engine::test::TestFolder dir;
    engine::Scene scene;
    vyr::VyrComplex* complex = nullptr;
    vyr::ObjectMaterials* materials = nullptr;
    std::shared_ptr<engine::Material> base, other;
    std::vector<engine::MeshRenderer*> renderers;
};

TEST_F(Paint, ThePaintFileGoesOnEveryRendererThatSharedTheFuselagesMaterial)
{
    WritePng("invasion.png");
    materials->textureName = "invasion.png";
    materials->Paint(*renderers[0]);
    const auto& painted = renderers[0]->SharedMaterial();
    ASSERT_NE(painted, base);
    ASSERT_TRUE(painted->mainTexture);
    EXPECT_EQ(painted->mainTexture->Width(), 4);
    // The new material's name is the base name with the file name appended: "Paint" +
    // "invasion.png".
    EXPECT_EQ(painted->name, "Paintinvasion.png");
    EXPECT_EQ(renderers[1]->SharedMaterial(), painted) << "the wing shared the fuselage's material";
    EXPECT_EQ(renderers[2]->SharedMaterial(), other) << "the canopy did not";
    EXPECT_FALSE(base->mainTexture) << "the template's material is left as it was";
}

TEST_F(Paint, RefusedMissingAndBrokenPaintsAreReportedAndTheDefaultPaintStays)
{
    std::filesystem::create_directories(dir.Path() / "p51d");
    engine::test::TestFolder::Write(dir.Path() / "p51d" / "broken.png", "not a png");
    // This file exists one level above the type's folder, so "../secret.png" has a real target.
    // The expected message then shows that the name was refused, not that the file was absent.
    engine::test::TestFolder::Write(dir.Path() / "secret.png", "outside the type's folder");
    struct Case {
        const char* texture;
        const char* folder;
        const char* reported;
    } cases[] = {
        {"../secret.png", "p51d", "not a plain file name"},
        {"sub/camo.png", "p51d", "not a plain file name"},
        {"..\\secret.png", "p51d", "not a plain file name"},
        {"..", "p51d", "not a plain file name"},
        {"camo.png", "../..", "not a plain folder name"},
        {"missing.png", "p51d", "missing.png"},
        {"broken.png", "p51d", "broken.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " / " + c.texture);
        materials->textureName = c.texture;
        materials->folderName = c.folder;
        // A fresh capture for each case keeps a message from an earlier case from satisfying this
        // one.
        engine::DebugCapture capture;
        materials->Paint(*renderers[0]);
        EXPECT_TRUE(capture.Contains(c.reported));
        EXPECT_FALSE(renderers[0]->SharedMaterial()->mainTexture) << "the default paint";
        // Both renderers go back to the shared base material, so the next case starts from the
        // same state whatever Paint left on them.
        renderers[0]->SetSharedMaterial(base);
        renderers[1]->SetSharedMaterial(base);
    }
}

TEST_F(Paint, NoPaintNameKeepsThePaintAndQualityZeroTakesTheSimpleShader)
{
    engine::DebugCapture capture;
    materials->textureName = "";
    materials->Paint(*renderers[0]);
    // An empty name means no paint is wanted, so nothing is reported, unlike a name whose file is
    // missing.
    EXPECT_TRUE(capture.Messages().empty());
    EXPECT_FALSE(renderers[0]->SharedMaterial()->mainTexture);
    EXPECT_EQ(renderers[0]->SharedMaterial()->shader, engine::Material::Shader::FullLit);
    engine::QualitySettings::SetQualityLevel(0);
    // The shader is chosen even when there is no texture to load: level 2 kept FullLit above,
    // level 0 gives SimpleLit.
    materials->Paint(*renderers[0]);
    EXPECT_EQ(renderers[0]->SharedMaterial()->shader, engine::Material::Shader::SimpleLit);
}

} // namespace

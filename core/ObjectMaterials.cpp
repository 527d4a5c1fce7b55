#include "core/ObjectMaterials.h"

#include "core/VyrComplex.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Texture.h"
#include "engine/scene/Debug.h"
#include "engine/scene/SceneObject.h"
#include "engine/store/DataFolder.h"

namespace vyr {

namespace {

// A plain name: something, no separator, not a step up.
bool PlainName(std::string_view name)
{
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos && name != "." &&
           name.find("..") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

} // namespace

std::optional<std::filesystem::path> ObjectMaterials::PaintFile(std::string_view folder, std::string_view texture,
                                                                std::string& error)
{
    if (!PlainName(texture)) {
        error = "the paint name \"" + std::string(texture) + "\" is not a plain file name; the default paint stays";
        return std::nullopt;
    }
    if (!PlainName(folder)) {
        error = "the paint folder \"" + std::string(folder) + "\" is not a plain folder name; the default paint stays";
        return std::nullopt;
    }
    const engine::DataFolder data(dataRoot.empty() ? engine::DataFolder::DefaultRoot() : dataRoot);
    auto path = data.Resolve(std::string(folder) + "/" + std::string(texture));
    if (!path) error = "the paint \"" + std::string(texture) + "\" cannot be named in the data folder";
    return path;
}

std::shared_ptr<engine::Texture> ObjectMaterials::LoadPaint() const
{
    if (textureName.empty()) return nullptr;
    std::string error;
    const auto file = PaintFile(folderName, textureName, error);
    if (!file) {
        engine::Debug::LogError(error, Name());
        return nullptr;
    }
    auto texture = engine::Texture::Load(*file, error);
    if (!texture) engine::Debug::LogError("paint " + file->string() + ": " + error + "; the default paint stays", Name());
    return texture;
}

std::shared_ptr<engine::Material> ObjectMaterials::MainMaterial(const engine::Material& base) const
{
    auto m = std::make_shared<engine::Material>(base);
    m->shader = engine::QualitySettings::GetQualityLevel() == 0 ? engine::Material::Shader::SimpleLit
                                                                : engine::Material::Shader::FullLit;
    if (auto paint = LoadPaint()) {
        m->mainTexture = std::move(paint);
        m->name += textureName;
    }
    return m;
}

void ObjectMaterials::ReplaceMaterial(const std::shared_ptr<engine::Material>& newMat, engine::MeshRenderer& refRenderer)
{
    const std::shared_ptr<engine::Material> old = refRenderer.SharedMaterial();
    if (vyrObject && old)
        for (engine::MeshRenderer* r : vyrObject->Object().GetComponentsInChildren<engine::MeshRenderer>(true))
            if (r->SharedMaterial() == old) r->SetSharedMaterial(newMat);
    refRenderer.SetSharedMaterial(newMat);
}

void ObjectMaterials::Paint(engine::MeshRenderer& fuselageRenderer)
{
    const std::shared_ptr<engine::Material>& base = fuselageRenderer.SharedMaterial();
    if (!base) return;
    ReplaceMaterial(MainMaterial(*base), fuselageRenderer);
}

} // namespace vyr

#include "crew/ParachuteLibrary.h"

#include "crew/Parachute.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentFolder.h"
#include "engine/assets/ErrorReport.h"
#include "engine/scene/Debug.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateCache.h"

#include <memory>

namespace vyr {

namespace {

std::unique_ptr<engine::AssetDatabase> database;
engine::TemplateCache templates;
bool bound = false;

void Bind(const std::filesystem::path& root)
{
    database = root.empty() ? nullptr : std::make_unique<engine::AssetDatabase>(root);
    templates.SetDatabase(database.get());
    bound = true;
}

} // namespace

void ParachuteLibrary::SetContentRoot(const std::filesystem::path& root) { Bind(root); }

Parachute* ParachuteLibrary::Spawn(engine::Scene& scene, const std::string& id, const engine::Vector3& position,
                                   const engine::Quaternion& rotation)
{
    if (!bound) Bind(engine::ContentFolder());
    engine::ErrorReport report;
    const engine::Template* t = templates.Get(id, report);
    if (!report.Empty()) engine::Debug::LogError("Parachute \"" + id + "\": " + report.ToString(), id);
    if (!t) return nullptr;
    engine::SceneObject* object = t->Instantiate(scene, position, rotation);
    if (!object) return nullptr;
    Parachute* chute = object->GetComponent<Parachute>();
    if (!chute) {
        engine::Debug::LogError("Parachute \"" + id + "\" has no Parachute on its root", id);
        scene.Destroy(object);
    }
    return chute;
}

} // namespace vyr

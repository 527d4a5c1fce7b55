#include "crew/ParachuteLibrary.h"

#include "crew/Parachute.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ErrorReport.h"
#include "engine/scene/Debug.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"

#include <map>
#include <memory>
#include <optional>

namespace vyr {

namespace {

std::unique_ptr<engine::AssetDatabase> database;
// nullopt: the id failed once and was reported.
std::map<std::string, std::optional<engine::Template>, std::less<>> templates;

} // namespace

void ParachuteLibrary::SetContentRoot(const std::filesystem::path& root)
{
    templates.clear();
    database = root.empty() ? nullptr : std::make_unique<engine::AssetDatabase>(root);
}

Parachute* ParachuteLibrary::Spawn(engine::Scene& scene, const std::string& id, const engine::Vector3& position,
                                   const engine::Quaternion& rotation)
{
    if (id.empty() || !database) return nullptr;
    auto it = templates.find(id);
    if (it == templates.end()) {
        engine::ErrorReport report;
        std::optional<engine::Template> loaded;
        if (const nlohmann::json* json = database->Load(id, report)) {
            engine::Template t = engine::Template::Load(*json, database->FileOf(id), report);
            if (!t.Empty()) loaded = std::move(t);
        }
        if (!report.Empty()) engine::Debug::LogError("Parachute \"" + id + "\": " + report.ToString(), id);
        it = templates.emplace(id, std::move(loaded)).first;
    }
    if (!it->second) return nullptr;
    engine::SceneObject* object = it->second->Instantiate(scene, position, rotation);
    if (!object) return nullptr;
    Parachute* chute = object->GetComponent<Parachute>();
    if (!chute) {
        engine::Debug::LogError("Parachute \"" + id + "\" has no Parachute on its root", id);
        scene.Destroy(object);
    }
    return chute;
}

} // namespace vyr

#include "core/EffectLibrary.h"

#include "engine/assets/ErrorReport.h"
#include "engine/scene/Debug.h"
#include "engine/scene/TemplateCache.h"

namespace vyr {

namespace {

engine::TemplateCache templates;

} // namespace

void EffectLibrary::SetDatabase(engine::AssetDatabase* db) { templates.SetDatabase(db); }

engine::SceneObject* EffectLibrary::Spawn(engine::Scene& scene, const std::string& id, const engine::Vector3& position,
                                          const engine::Quaternion& rotation, engine::Transform* parent)
{
    engine::ErrorReport report;
    const engine::Template* t = templates.Get(id, report);
    if (!report.Empty()) engine::Debug::LogError("Effect \"" + id + "\": " + report.ToString(), id);
    return t ? t->Instantiate(scene, position, rotation, parent) : nullptr;
}

} // namespace vyr

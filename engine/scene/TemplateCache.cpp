#include "engine/scene/TemplateCache.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ErrorReport.h"

namespace engine {

void TemplateCache::SetDatabase(AssetDatabase* database)
{
    database_ = database;
    templates_.clear();
}

const Template* TemplateCache::Get(std::string_view id, ErrorReport& report)
{
    if (id.empty() || !database_) return nullptr;
    auto it = templates_.find(id);
    if (it == templates_.end()) {
        std::optional<Template> loaded;
        if (const nlohmann::json* json = database_->Load(id, report)) {
            Template t = Template::Load(*json, database_->FileOf(id), report);
            if (!t.Empty()) loaded = std::move(t);
        }
        it = templates_.emplace(std::string(id), std::move(loaded)).first;
    }
    return it->second ? &*it->second : nullptr;
}

} // namespace engine

#pragma once
// TemplateCache: templates by content id ("effects/fire", "aircraft/p51d"), each
// parsed and checked once from an asset database and then kept. A template that
// fails to load is remembered as failed, so its errors reach a report only the
// first time it is asked for and later requests cost one look-up. Main thread only.

#include "engine/scene/Template.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AssetDatabase;
class ErrorReport;

class TemplateCache {
public:
    explicit TemplateCache(AssetDatabase* database = nullptr) : database_(database) {}

    /// Binds the content database (not owned; null unbinds) and forgets every template.
    void SetDatabase(AssetDatabase* database);
    AssetDatabase* Database() const { return database_; }

    /// The template `id`, or null for an empty id, no database, or a missing or broken
    /// template; the reasons go to `report` on the first request only.
    const Template* Get(std::string_view id, ErrorReport& report);

    void Clear() { templates_.clear(); }

private:
    AssetDatabase* database_ = nullptr;
    std::map<std::string, std::optional<Template>, std::less<>> templates_; ///< nullopt: failed once
};

} // namespace engine

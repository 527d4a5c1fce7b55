#pragma once
// PresetLibrary: shared, read-only presets by content id ("engines/merlin_iii"),
// each loaded on its first request from a content folder and kept. A preset file
// that cannot be read gives null with the reasons; one that reads with problems
// loads with the defaults its Load keeps for them, and the problems are logged
// once, with file and field. Load time only.
//
//     PresetLibrary<EnginePreset> engines{"content", "EngineLibrary"};
//     auto p = engines.Get("engines/merlin_iii", report, &EnginePreset::Load);

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ErrorReport.h"
#include "engine/assets/JsonReader.h"
#include "engine/scene/Debug.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace vyr {

template <typename Preset>
class PresetLibrary {
public:
    /// `logContext` names the library in logged problems.
    PresetLibrary(std::filesystem::path root, std::string logContext)
        : root_(std::move(root)), context_(std::move(logContext))
    {
    }

    /// Where ids are looked up from now on; forgets what was loaded.
    void SetRoot(const std::filesystem::path& root)
    {
        root_ = root;
        assets_.reset();
        cache_.clear();
    }

    /// The preset `id`, read with load(engine::JsonReader) at its first request.
    template <typename LoadFn>
    std::shared_ptr<const Preset> Get(std::string_view id, engine::ErrorReport& report, LoadFn&& load)
    {
        if (const auto it = cache_.find(id); it != cache_.end()) return it->second;
        if (!assets_) assets_ = std::make_unique<engine::AssetDatabase>(root_);
        const nlohmann::json* tree = assets_->Load(id, report);
        if (!tree) return nullptr;
        engine::ErrorReport problems;
        auto preset = std::make_shared<const Preset>(load(engine::JsonReader(*tree, assets_->FileOf(id), problems)));
        for (const engine::ContentError& e : problems.Errors()) engine::Debug::LogError(e.ToString(), context_);
        cache_.emplace(std::string(id), preset);
        return preset;
    }

    /// The id a preset of this library was loaded under; "" for one made elsewhere.
    std::string IdOf(const Preset* preset) const
    {
        for (const auto& [id, p] : cache_)
            if (p.get() == preset) return id;
        return {};
    }

    /// Forgets every loaded preset (holders keep theirs).
    void Clear() { cache_.clear(); }

private:
    std::filesystem::path root_;
    std::string context_;
    std::unique_ptr<engine::AssetDatabase> assets_;
    std::map<std::string, std::shared_ptr<const Preset>, std::less<>> cache_;
};

} // namespace vyr

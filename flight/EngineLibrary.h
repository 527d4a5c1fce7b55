#pragma once
// EngineLibrary: the engine and propeller presets that templates name
// ("preset": "engines/merlin_v1650_7", "propellers/hamilton_24d50"), loaded once
// from the content folder and shared by every engine and propeller of the type.
// A template may also carry its preset inline, as a preset object. Load time
// only: nothing here runs per step.
//
// Problems in a preset are logged once, with the file and field, and the preset
// keeps its defaults for those fields; a preset that cannot be read at all refuses
// the template field, which then reports why.

#include "engine/scene/FieldCodec.h"

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {
class ErrorReport;
}

namespace vyr {

class EnginePreset;
class PropellerPreset;

class EngineLibrary {
public:
    EngineLibrary() = delete;

    /// Where preset ids are looked up (the content folder until set); forgets what was loaded.
    static void SetContentRoot(const std::filesystem::path& root);
    /// The engine preset `id`, loaded at its first request and shared; null, with the reasons in
    /// `report`, when it cannot be read.
    static std::shared_ptr<const EnginePreset> GetEngine(std::string_view id, engine::ErrorReport& report);
    /// The propeller preset `id`, as GetEngine.
    static std::shared_ptr<const PropellerPreset> GetPropeller(std::string_view id, engine::ErrorReport& report);
    /// The id a shared preset was loaded under; "" for one that was not (inline, or made in code).
    static std::string IdOf(const EnginePreset* preset);
    static std::string IdOf(const PropellerPreset* preset);
    /// Forgets every loaded preset (engines and propellers keep theirs).
    static void Clear();
};

} // namespace vyr

namespace engine {

/// An engine's preset in a template: a preset id, an inline preset object, or null for none.
template <>
struct FieldCodec<std::shared_ptr<const vyr::EnginePreset>> {
    static const char* TypeName() { return "engine preset (id or object)"; }
    static bool Read(const nlohmann::json& j, std::shared_ptr<const vyr::EnginePreset>& v, const FieldContext& c,
                     std::string& error);
    static nlohmann::json Write(const std::shared_ptr<const vyr::EnginePreset>& v, const FieldContext& c);
};

/// A propeller's preset in a template: a preset id, an inline preset object, or null for none.
template <>
struct FieldCodec<std::shared_ptr<const vyr::PropellerPreset>> {
    static const char* TypeName() { return "propeller preset (id or object)"; }
    static bool Read(const nlohmann::json& j, std::shared_ptr<const vyr::PropellerPreset>& v, const FieldContext& c,
                     std::string& error);
    static nlohmann::json Write(const std::shared_ptr<const vyr::PropellerPreset>& v, const FieldContext& c);
};

} // namespace engine

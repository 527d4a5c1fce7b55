#pragma once
// AirfoilLibrary: the airfoil presets that templates name, loaded once from the
// content folder and shared by every section that uses them ("foil":
// "airfoils/naca2412"). A template may also carry its airfoil inline, as a preset
// object. Load time only: nothing here runs per step.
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

class Airfoil;

class AirfoilLibrary {
public:
    AirfoilLibrary() = delete;

    /// Where preset ids are looked up (the content folder until set); forgets what was loaded.
    static void SetContentRoot(const std::filesystem::path& root);
    /// The preset `id` ("airfoils/naca2412"), loaded at its first request and shared; null, with the
    /// reasons in `report`, when it cannot be read.
    static std::shared_ptr<Airfoil> Get(std::string_view id, engine::ErrorReport& report);
    /// The id a shared preset was loaded under; "" for one that was not (inline, or made in code).
    static std::string IdOf(const Airfoil* airfoil);
    /// Forgets every loaded preset (sections keep theirs).
    static void Clear();
};

} // namespace vyr

namespace engine {

/// An airframe's airfoil in a template: a preset id, an inline preset object, or null for none.
template <>
struct FieldCodec<std::shared_ptr<vyr::Airfoil>> {
    static const char* TypeName() { return "airfoil (preset id or object)"; }
    static bool Read(const nlohmann::json& j, std::shared_ptr<vyr::Airfoil>& v, const FieldContext& c,
                     std::string& error);
    static nlohmann::json Write(const std::shared_ptr<vyr::Airfoil>& v, const FieldContext& c);
};

} // namespace engine

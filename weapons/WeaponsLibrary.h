#pragma once
// WeaponsLibrary: the gun and ammunition presets that templates name
// ("gunPreset": "guns/m2_browning"), loaded once from the content folder and
// shared. Load time only: nothing here runs per step. Problems in a preset are
// logged once with the file and field, and the preset keeps its defaults there.

#include "weapons/GunPreset.h"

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

struct BombPreset;
struct Explosive;

class AmmunitionPreset;
class GunPreset;

class WeaponsLibrary {
public:
    WeaponsLibrary() = delete;

    /// Where ids are looked up ("content" until set); forgets what was loaded.
    static void SetContentRoot(const std::filesystem::path& root);
    /// The gun preset `id` (its ammunition resolved), loaded at its first request; null with
    /// the reasons in `report` when the file cannot be read.
    static std::shared_ptr<const GunPreset> GetGun(std::string_view id, engine::ErrorReport& report);
    static std::shared_ptr<const AmmunitionPreset> GetAmmunition(std::string_view id, engine::ErrorReport& report);
    /// An explosive type (content/explosives/*.json).
    static std::shared_ptr<const Explosive> GetExplosive(std::string_view id, engine::ErrorReport& report);
    /// A bomb type (content/ordnance/*.json).
    static std::shared_ptr<const BombPreset> GetBomb(std::string_view id, engine::ErrorReport& report);
    /// Resolves a gun preset's ammunition id through this library.
    static GunPreset::AmmunitionSource AmmunitionResolver();
    /// The id a shared gun preset was loaded under; "" for one made in code.
    static std::string IdOf(const GunPreset* preset);
};

} // namespace vyr

namespace engine {

/// A gun's preset in a template: a preset id, or null for none.
template <>
struct FieldCodec<std::shared_ptr<const vyr::GunPreset>> {
    static const char* TypeName() { return "gun preset id"; }
    static bool Read(const nlohmann::json& j, std::shared_ptr<const vyr::GunPreset>& v, const FieldContext& c,
                     std::string& error);
    static nlohmann::json Write(const std::shared_ptr<const vyr::GunPreset>& v, const FieldContext& c);
};

} // namespace engine

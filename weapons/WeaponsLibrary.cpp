#include "weapons/WeaponsLibrary.h"

#include "weapons/AmmunitionPreset.h"
#include "weapons/BombPreset.h"
#include "weapons/ExplosiveFiller.h"
#include "weapons/GunPreset.h"

#include "core/PresetLibrary.h"
#include "engine/assets/ContentFolder.h"
#include "engine/assets/ErrorReport.h"
#include "engine/assets/JsonReader.h"

namespace vyr {

namespace {

struct Library {
    PresetLibrary<GunPreset> guns{engine::ContentFolder(), "WeaponsLibrary"};
    PresetLibrary<AmmunitionPreset> ammunition{engine::ContentFolder(), "WeaponsLibrary"};
    PresetLibrary<Explosive> explosives{engine::ContentFolder(), "WeaponsLibrary"};
    PresetLibrary<BombPreset> bombs{engine::ContentFolder(), "WeaponsLibrary"};
};

Library& Shared()
{
    static Library library;
    return library;
}

} // namespace

void WeaponsLibrary::SetContentRoot(const std::filesystem::path& root)
{
    Shared().guns.SetRoot(root);
    Shared().ammunition.SetRoot(root);
    Shared().explosives.SetRoot(root);
    Shared().bombs.SetRoot(root);
}

std::shared_ptr<const Explosive> WeaponsLibrary::GetExplosive(std::string_view id, engine::ErrorReport& report)
{
    return Shared().explosives.Get(id, report, &Explosive::Load);
}

std::shared_ptr<const BombPreset> WeaponsLibrary::GetBomb(std::string_view id, engine::ErrorReport& report)
{
    return Shared().bombs.Get(id, report, &BombPreset::Load);
}

std::shared_ptr<const AmmunitionPreset> WeaponsLibrary::GetAmmunition(std::string_view id, engine::ErrorReport& report)
{
    return Shared().ammunition.Get(id, report, &AmmunitionPreset::Load);
}

std::shared_ptr<const GunPreset> WeaponsLibrary::GetGun(std::string_view id, engine::ErrorReport& report)
{
    return Shared().guns.Get(id, report,
                             [](const engine::JsonReader& r) { return GunPreset::Load(r, AmmunitionResolver()); });
}

GunPreset::AmmunitionSource WeaponsLibrary::AmmunitionResolver()
{
    return [](std::string_view id, std::string& why) {
        engine::ErrorReport report;
        auto a = GetAmmunition(id, report);
        if (!a) why = report.ToString();
        return a;
    };
}

std::string WeaponsLibrary::IdOf(const GunPreset* preset) { return Shared().guns.IdOf(preset); }

} // namespace vyr

namespace engine {

bool FieldCodec<std::shared_ptr<const vyr::GunPreset>>::Read(const nlohmann::json& j,
                                                            std::shared_ptr<const vyr::GunPreset>& v,
                                                            const FieldContext&, std::string& error)
{
    if (j.is_null()) return v = nullptr, true;
    if (!j.is_string()) return error = "expected a gun preset id or null", false;
    engine::ErrorReport report;
    auto preset = vyr::WeaponsLibrary::GetGun(j.get<std::string>(), report);
    if (!preset) return error = "gun preset \"" + j.get<std::string>() + "\" cannot be loaded: " + report.ToString(), false;
    v = std::move(preset);
    return true;
}

nlohmann::json FieldCodec<std::shared_ptr<const vyr::GunPreset>>::Write(const std::shared_ptr<const vyr::GunPreset>& v,
                                                                        const FieldContext&)
{
    if (!v) return nullptr;
    return vyr::WeaponsLibrary::IdOf(v.get());
}

} // namespace engine

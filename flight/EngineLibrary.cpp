#include "flight/EngineLibrary.h"

#include "flight/EnginePreset.h"
#include "flight/PropellerPreset.h"

#include "core/PresetLibrary.h"
#include "engine/assets/ContentFolder.h"
#include "engine/assets/ErrorReport.h"
#include "engine/assets/JsonReader.h"


namespace vyr {

namespace {

struct Library {
    PresetLibrary<EnginePreset> engines{engine::ContentFolder(), "EngineLibrary"};
    PresetLibrary<PropellerPreset> propellers{engine::ContentFolder(), "EngineLibrary"};
};

Library& Shared()
{
    static Library library;
    return library;
}

template <typename Preset>
bool ReadPreset(const nlohmann::json& j, std::shared_ptr<const Preset>& v, std::string& error, const char* what,
                std::shared_ptr<const Preset> (*get)(std::string_view, engine::ErrorReport&))
{
    if (j.is_null()) return v = nullptr, true;
    if (j.is_string()) {
        engine::ErrorReport report;
        std::shared_ptr<const Preset> preset = get(j.get<std::string>(), report);
        if (!preset)
            return error = std::string(what) + " \"" + j.get<std::string>() + "\" cannot be loaded: " + report.ToLine(),
                   false;
        v = std::move(preset);
        return true;
    }
    if (j.is_object()) {
        engine::ErrorReport report;
        Preset preset = Preset::Load(engine::JsonReader(j, std::string("inline ") + what, report));
        if (!report.Empty()) return error = std::string("inline ") + what + ": " + report.ToLine(), false;
        v = std::make_shared<const Preset>(std::move(preset));
        return true;
    }
    return error = std::string("expected a ") + what + " id, a preset object or null", false;
}

} // namespace

void EngineLibrary::SetContentRoot(const std::filesystem::path& root)
{
    Shared().engines.SetRoot(root);
    Shared().propellers.SetRoot(root);
}

std::shared_ptr<const EnginePreset> EngineLibrary::GetEngine(std::string_view id, engine::ErrorReport& report)
{
    return Shared().engines.Get(id, report, &EnginePreset::Load);
}

std::shared_ptr<const PropellerPreset> EngineLibrary::GetPropeller(std::string_view id, engine::ErrorReport& report)
{
    return Shared().propellers.Get(id, report, &PropellerPreset::Load);
}

std::string EngineLibrary::IdOf(const EnginePreset* preset) { return Shared().engines.IdOf(preset); }
std::string EngineLibrary::IdOf(const PropellerPreset* preset) { return Shared().propellers.IdOf(preset); }

void EngineLibrary::Clear()
{
    Shared().engines.Clear();
    Shared().propellers.Clear();
}

} // namespace vyr

namespace engine {

bool FieldCodec<std::shared_ptr<const vyr::EnginePreset>>::Read(const nlohmann::json& j,
                                                                std::shared_ptr<const vyr::EnginePreset>& v,
                                                                const FieldContext&, std::string& error)
{
    return vyr::ReadPreset(j, v, error, "engine preset", &vyr::EngineLibrary::GetEngine);
}

nlohmann::json FieldCodec<std::shared_ptr<const vyr::EnginePreset>>::Write(
    const std::shared_ptr<const vyr::EnginePreset>& v, const FieldContext& c)
{
    if (!v) return nullptr;
    if (std::string id = vyr::EngineLibrary::IdOf(v.get()); !id.empty()) return id;
    // Not a shared preset: written inline, in the preset file's own form (presentation ids left out).
    const vyr::EnginePreset& p = *v;
    static const char* const types[] = {"V", "Radial", "Inverted", "Jet"};
    const int type = int(p.type);
    return {{"designation", p.designation},
            {"constructor", p.constructor},
            {"source", p.source},
            {"type", types[type >= 0 && type < 4 ? type : 0]},
            {"fuelMixer", p.fuelMixer == vyr::EnginePreset::FuelMixerType::Injection ? "Injection" : "Carburettor"},
            {"cylinders", p.cylinders},
            {"weight", p.weight},
            {"material", FieldCodec<std::shared_ptr<const vyr::ModuleMaterial>>::Write(p.material, c)},
            {"nominalRPS", p.nominalRPS},
            {"boostRPS", p.boostRPS},
            {"idleRPS", p.idleRPS},
            {"ignitionTime", p.ignitionTime},
            {"gears", p.gears},
            {"boostValue", p.boostValue},
            {"boostTime", p.boostTime},
            {"boostBestAltitude", p.boostBestAltitude},
            {"boostMaxAltitude", p.boostMaxAltitude},
            {"gear1", FieldCodec<ResponseCurve>::Write(p.gear1, c)},
            {"gear2", FieldCodec<ResponseCurve>::Write(p.gear2, c)},
            {"maxThrust", p.maxThrust},
            {"waterTemperature", p.waterTemperature},
            {"oilTemperature", p.oilTemperature},
            {"tempIdle", p.tempIdle},
            {"tempFull", p.tempFull},
            {"idleConsumption", p.idleConsumption},
            {"halfConsumption", p.halfConsumption},
            {"fullConsumption", p.fullConsumption},
            {"fullRps", p.fullRps}};
}

bool FieldCodec<std::shared_ptr<const vyr::PropellerPreset>>::Read(const nlohmann::json& j,
                                                                   std::shared_ptr<const vyr::PropellerPreset>& v,
                                                                   const FieldContext&, std::string& error)
{
    return vyr::ReadPreset(j, v, error, "propeller preset", &vyr::EngineLibrary::GetPropeller);
}

nlohmann::json FieldCodec<std::shared_ptr<const vyr::PropellerPreset>>::Write(
    const std::shared_ptr<const vyr::PropellerPreset>& v, const FieldContext& c)
{
    if (!v) return nullptr;
    if (std::string id = vyr::EngineLibrary::IdOf(v.get()); !id.empty()) return id;
    const vyr::PropellerPreset& p = *v;
    nlohmann::json shape = nlohmann::json::array();
    for (const Vector2& e : p.propShape) shape.push_back({e.x, e.y});
    const vyr::AirfoilProfile& b = p.bladeShape;
    return {{"designation", p.designation},
            {"source", p.source},
            {"diameter", p.diameter},
            {"bladesAmount", p.bladesAmount},
            {"propShape", shape},
            {"bladeShape",
             {{"name", b.name},
              {"source", b.source},
              {"liftCurve", FieldCodec<ResponseCurve>::Write(b.liftCurve, c)},
              {"dragCurve", FieldCodec<ResponseCurve>::Write(b.dragCurve, c)}}},
            {"material", FieldCodec<std::shared_ptr<const vyr::ModuleMaterial>>::Write(p.material, c)},
            {"phiOff", p.phiOff}};
}

} // namespace engine

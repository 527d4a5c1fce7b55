#include "flight/AirfoilLibrary.h"

#include "flight/Airfoil.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentFolder.h"
#include "engine/assets/ErrorReport.h"
#include "engine/assets/JsonReader.h"
#include "engine/scene/Debug.h"

#include <map>

namespace vyr {

namespace {

struct Library {
    std::filesystem::path root = engine::ContentFolder();
    std::unique_ptr<engine::AssetDatabase> assets;
    std::map<std::string, std::shared_ptr<Airfoil>, std::less<>> presets;
};

Library& Shared()
{
    static Library library;
    return library;
}

/// Logs the problems of a preset that still loaded, once, each with its file and field.
void LogProblems(const engine::ErrorReport& report)
{
    for (const engine::ContentError& e : report.Errors()) engine::Debug::LogError(e.ToString(), "AirfoilLibrary");
}

} // namespace

void AirfoilLibrary::SetContentRoot(const std::filesystem::path& root)
{
    Library& l = Shared();
    l.root = root;
    l.assets.reset();
    l.presets.clear();
}

std::shared_ptr<Airfoil> AirfoilLibrary::Get(std::string_view id, engine::ErrorReport& report)
{
    Library& l = Shared();
    if (const auto it = l.presets.find(id); it != l.presets.end()) return it->second;
    if (!l.assets) l.assets = std::make_unique<engine::AssetDatabase>(l.root);

    const nlohmann::json* tree = l.assets->Load(id, report);
    if (!tree) return nullptr;
    engine::ErrorReport problems;
    auto airfoil = std::make_shared<Airfoil>(Airfoil::Load(engine::JsonReader(*tree, l.assets->FileOf(id), problems)));
    LogProblems(problems);
    l.presets.emplace(std::string(id), airfoil);
    return airfoil;
}

std::string AirfoilLibrary::IdOf(const Airfoil* airfoil)
{
    for (const auto& [id, preset] : Shared().presets)
        if (preset.get() == airfoil) return id;
    return {};
}

void AirfoilLibrary::Clear() { Shared().presets.clear(); }

} // namespace vyr

namespace engine {

bool FieldCodec<std::shared_ptr<vyr::Airfoil>>::Read(const nlohmann::json& j, std::shared_ptr<vyr::Airfoil>& v,
                                                     const FieldContext&, std::string& error)
{
    if (j.is_null()) return v = nullptr, true;
    if (j.is_string()) {
        ErrorReport report;
        std::shared_ptr<vyr::Airfoil> airfoil = vyr::AirfoilLibrary::Get(j.get<std::string>(), report);
        if (!airfoil) return error = "airfoil \"" + j.get<std::string>() + "\" cannot be loaded: " + report.ToLine(), false;
        v = std::move(airfoil);
        return true;
    }
    if (j.is_object()) {
        ErrorReport report;
        vyr::Airfoil airfoil = vyr::Airfoil::Load(JsonReader(j, "inline airfoil", report));
        if (!report.Empty()) return error = "inline airfoil: " + report.ToLine(), false;
        v = std::make_shared<vyr::Airfoil>(std::move(airfoil));
        return true;
    }
    return error = "expected an airfoil preset id (\"airfoils/naca2412\"), a preset object or null", false;
}

nlohmann::json FieldCodec<std::shared_ptr<vyr::Airfoil>>::Write(const std::shared_ptr<vyr::Airfoil>& v,
                                                                 const FieldContext&)
{
    if (!v) return nullptr;
    if (std::string id = vyr::AirfoilLibrary::IdOf(v.get()); !id.empty()) return id;
    // Not a preset: written out inline, in the preset's own form.
    const auto sim = [](const vyr::AirfoilSim& s) {
        return nlohmann::json{{"zeroCl", s.zeroCl}, {"maxCl", s.maxCl}, {"maxAlpha", s.maxAlpha},
                              {"minAlpha", s.minAlpha}, {"minCd", s.minCd}};
    };
    static const char* const types[] = {"Standard", "Symmetrical", "WithFlaps"};
    const int type = int(v->airfoilType);
    return {{"name", v->name},
            {"source", v->source},
            {"airfoilType", types[type >= 0 && type < 3 ? type : 0]},
            {"airfoilSim", sim(v->airfoilSim)},
            {"flappedAirfoilSim", sim(v->flappedAirfoilSim)},
            {"editorFlaps", v->editorFlaps}};
}

} // namespace engine

#include "app/ContentValidation.h"

#include "aircraft/AircraftCard.h"
#include "app/GameSetup.h"
#include "app/flighttest/ReferenceFigures.h"
#include "engine/input/InputActionAsset.h"
#include "engine/scene/Template.h"
#include "flight/Airfoil.h"
#include "flight/EnginePreset.h"
#include "flight/PropellerPreset.h"
#include "game/Formation.h"
#include "weapons/AmmunitionPreset.h"
#include "weapons/GunPreset.h"
#include "weapons/WeaponsLibrary.h"

#include <filesystem>

namespace vyr::app {

std::vector<ContentFolderChecker> ContentCheckers()
{
    std::vector<ContentFolderChecker> checkers;
    checkers.push_back({"airfoils", [](const nlohmann::json& json, const std::string& file, engine::ErrorReport& report) {
                            vyr::Airfoil::Load(engine::JsonReader(json, file, report));
                        }});
    checkers.push_back({"engines", [](const nlohmann::json& json, const std::string& file, engine::ErrorReport& report) {
                            vyr::EnginePreset::Load(engine::JsonReader(json, file, report));
                        }});
    checkers.push_back({"propellers", [](const nlohmann::json& json, const std::string& file, engine::ErrorReport& report) {
                            vyr::PropellerPreset::Load(engine::JsonReader(json, file, report));
                        }});
    checkers.push_back({"ammunition", [](const nlohmann::json& json, const std::string& file, engine::ErrorReport& report) {
                            vyr::AmmunitionPreset::Load(engine::JsonReader(json, file, report));
                        }});
    checkers.push_back({"guns", [](const nlohmann::json& json, const std::string& file, engine::ErrorReport& report) {
                            vyr::GunPreset::Load(engine::JsonReader(json, file, report),
                                                 vyr::WeaponsLibrary::AmmunitionResolver());
                        }});
    checkers.push_back({"input", [](const nlohmann::json& json, const std::string& file, engine::ErrorReport& report) {
                            engine::InputActionAsset::FromJson(json, file, report);
                        }});
    checkers.push_back({"formations", [](const nlohmann::json& json, const std::string& file, engine::ErrorReport& report) {
                            vyr::Formation::FromJson(json, file, report);
                        }});
    checkers.push_back({"effects", [](const nlohmann::json& json, const std::string& file, engine::ErrorReport& report) {
                            RegisterAllComponents();
                            engine::Template::Load(json, file, report);
                        }});
    checkers.push_back({"parachutes", [](const nlohmann::json& json, const std::string& file, engine::ErrorReport& report) {
                            RegisterAllComponents();
                            engine::Template::Load(json, file, report);
                        }});
    // Aircraft templates, with their cards in cards/ and the type list beside them.
    checkers.push_back({"aircraft", [](const nlohmann::json& json, const std::string& file, engine::ErrorReport& report) {
                            const std::filesystem::path path(file);
                            if (path.parent_path().filename() == "cards") {
                                vyr::AircraftCard::FromJson(json, file, report);
                                ReferenceFigures::FromJson(engine::JsonReader(json, file, report).Child("reference"));
                            } else if (path.filename() == "list.json") {
                                const engine::JsonReader r(json, file, report);
                                for (const engine::JsonReader& e : r.RequiredElements("list")) {
                                    std::string cardId;
                                    if (e.Node() && !e.Node()->is_null()) e.ReadValue(cardId); // null keeps an index free
                                }
                            } else {
                                RegisterAllComponents();
                                engine::Template::Load(json, file, report);
                            }
                        }});
    return checkers;
}

namespace {

// The content folder a file sits in: the nearest folder above it whose child on the way
// down is one of the known content folders ("content" for content/aircraft/p51d.json).
std::filesystem::path ContentRootOf(const std::filesystem::path& file)
{
    const auto checkers = ContentCheckers();
    const std::filesystem::path absolute = std::filesystem::absolute(file).lexically_normal();
    for (std::filesystem::path dir = absolute.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
        const std::string first = absolute.lexically_relative(dir).begin()->string();
        for (const auto& c : checkers)
            if (c.folder == first) return dir;
        if (first == "maps") return dir;
    }
    return {};
}

ValidationResult ValidateContentFile(const std::filesystem::path& file)
{
    ValidationResult result;
    const std::filesystem::path root = ContentRootOf(file);
    if (root.empty() || file.extension() != ".json") {
        result.report.Add(file.string(), "", "not a .json file inside a content folder (aircraft/, airfoils/, ...)");
        return result;
    }
    SetContentRoot(root);
    engine::AssetDatabase db(root);
    std::filesystem::path id = std::filesystem::absolute(file).lexically_normal().lexically_relative(root);
    id.replace_extension();
    ++result.files;
    const nlohmann::json* json = db.Load(id.generic_string(), result.report);
    if (!json) return result;
    const std::string folder = id.begin()->string();
    for (const auto& c : ContentCheckers())
        if (c.folder == folder) c.check(*json, db.FileOf(id.generic_string()), result.report);
    return result;
}

} // namespace

ValidationResult ValidateContent(const std::string& root)
{
    if (std::filesystem::is_regular_file(root)) return ValidateContentFile(root);
    ValidationResult result;
    if (!std::filesystem::is_directory(root)) {
        result.report.Add(root, "", "no such content folder or file");
        return result;
    }
    // Templates resolve their airfoil, engine and propeller presets while they load.
    SetContentRoot(root);
    engine::AssetDatabase db(root);
    const auto checkers = ContentCheckers();
    for (const std::string& id : db.ListIds()) {
        ++result.files;
        const nlohmann::json* json = db.Load(id, result.report);
        if (!json) continue;
        const std::string folder = id.substr(0, id.find('/'));
        for (const auto& c : checkers)
            if (c.folder == folder) c.check(*json, db.FileOf(id), result.report);
    }
    return result;
}

} // namespace vyr::app

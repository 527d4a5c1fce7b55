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
    checkers.push_back({"input", [](const nlohmann::json& json, const std::string& file, engine::ErrorReport& report) {
                            engine::InputActionAsset::FromJson(json, file, report);
                        }});
    checkers.push_back({"formations", [](const nlohmann::json& json, const std::string& file, engine::ErrorReport& report) {
                            vyr::Formation::FromJson(json, file, report);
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

ValidationResult ValidateContent(const std::string& root)
{
    ValidationResult result;
    if (!std::filesystem::is_directory(root)) {
        result.report.Add(root, "", "no such content folder");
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

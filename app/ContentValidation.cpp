#include "audio/SoundLibrary.h"
#include "app/ContentValidation.h"

#include "aircraft/AircraftCard.h"
#include "aircraft/AircraftShape.h"
#include "app/GameSetup.h"
#include "app/flighttest/ReferenceFigures.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/input/InputActionAsset.h"
#include "engine/scene/Template.h"
#include "engine/scene/TemplateCache.h"
#include "flight/Airfoil.h"
#include "flight/EnginePreset.h"
#include "flight/PropellerPreset.h"
#include "aircraft/Squadron.h"
#include "aircraft/VyrAircraft.h"
#include "core/AircraftSystem.h"
#include "core/EffectLibrary.h"
#include "core/Features.h"
#include "crew/CrewBodyDesc.h"
#include "crew/ParachuteLibrary.h"
#include "game/FlyingScene.h"
#include "game/Formation.h"
#include "game/MapData.h"
#include "weapons/AmmunitionPreset.h"
#include "weapons/BombPreset.h"
#include "weapons/ExplosiveFiller.h"
#include "weapons/GunPreset.h"
#include "weapons/WeaponsLibrary.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Debug.h"
#include "engine/scene/Scene.h"

#include <filesystem>
#include <set>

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
    checkers.push_back({"explosives", [](const nlohmann::json& json, const std::string& file, engine::ErrorReport& report) {
                            vyr::Explosive::Load(engine::JsonReader(json, file, report));
                        }});
    checkers.push_back({"ordnance", [](const nlohmann::json& json, const std::string& file, engine::ErrorReport& report) {
                            const vyr::BombPreset bomb = vyr::BombPreset::Load(engine::JsonReader(json, file, report));
                            // The burst's effect shows only when a bomb goes off: check that it exists.
                            const std::filesystem::path root = std::filesystem::path(file).parent_path().parent_path();
                            const std::string& fx = bomb.filler.fx;
                            if (!fx.empty() && (!engine::AssetDatabase::CheckId(fx).empty() ||
                                                !std::filesystem::exists(root / (fx + ".json"))))
                                report.Add(file, "/filler/fx", "\"" + fx + "\" names no effect in " + root.string());
                        }});
    checkers.push_back({"sounds", [](const nlohmann::json& json, const std::string& file, engine::ErrorReport& report) {
                            vyr::SoundLibrary::CheckRecipe(engine::JsonReader(json, file, report));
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
    // Templates spawned as they are: parachutes, anti-aircraft guns, hand-fed magazines.
    for (const char* folder : {"parachutes", "antiaircraft", "magazines"})
        checkers.push_back({folder, [](const nlohmann::json& json, const std::string& file, engine::ErrorReport& report) {
                                RegisterAllComponents();
                                engine::Template::Load(json, file, report);
                            }});
    checkers.push_back({"crew", [](const nlohmann::json& json, const std::string& file, engine::ErrorReport& report) {
                            vyr::CrewBodyDesc::FromJson(json, file, report);
                        }});
    // A map's metadata and the height grid it names, decoded and matched against it.
    checkers.push_back({"maps", [](const nlohmann::json& json, const std::string& file, engine::ErrorReport& report) {
                            if (std::filesystem::path(file).filename() == "map.json") MapData().Load(json, file, report);
                        }});
    // Aircraft templates, with their cards in cards/, their shapes in shapes/ and the type
    // list beside them.
    checkers.push_back({"aircraft", [](const nlohmann::json& json, const std::string& file, engine::ErrorReport& report) {
                            const std::filesystem::path path(file);
                            if (path.parent_path().filename() == "cards") {
                                vyr::AircraftCard::FromJson(json, file, report);
                                ReferenceFigures::FromJson(engine::JsonReader(json, file, report).Child("reference"));
                            } else if (path.parent_path().filename() == "shapes") {
                                vyr::AircraftShape::FromJson(json, file, report);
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

// Long enough for every part to set itself up and take a few steps of flight.
constexpr double kSpawnSeconds = 1.0;

// Every warning and error `capture` holds, once each, as errors of `file`. A message
// that names a field of the file ("file:/children/3/...: no object") is reported at it.
void ReportLogged(const engine::DebugCapture& capture, const std::string& file, const std::string& what,
                  engine::ErrorReport& report)
{
    std::set<std::string> seen;
    const std::string prefix = file + ":";
    for (const engine::Debug::Message& m : capture.Messages()) {
        if (m.level == engine::Debug::Level::Info) continue;
        std::string text = m.text, path;
        if (const size_t colon = text.find(": ", prefix.size()); text.rfind(prefix, 0) == 0 && colon != std::string::npos) {
            path = text.substr(prefix.size(), colon - prefix.size());
            text = text.substr(colon + 2);
        } else if (!m.context.empty()) {
            text = m.context + ": " + text;
        }
        if (seen.insert(path + "\n" + text).second) report.Add(file, path, what + ": " + text);
    }
}

// One flying scene, as the game builds it, with no stored mission: only what a check
// spawns flies.
class SpawnScene {
public:
    SpawnScene(const std::string& root, const std::string& map) : world_(scene_)
    {
        FlyingSceneSetup setup;
        setup.contentRoot = root;
        setup.map = map;
        setup.storeDefaultMission = false;
        manager_ = CreateFlyingScene(scene_, setup);
    }
    ~SpawnScene() { Game::Reset(); }

    engine::Scene& Scene() { return scene_; }
    GameManager* Manager() { return manager_; }
    void Fly() { scene_.RunHeadless(kSpawnSeconds, 60.0f); }

private:
    engine::Scene scene_{"Validation"};
    engine::PhysicsWorld world_;
    GameManager* manager_ = nullptr;
};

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

void CheckSpawnedContent(const std::string& root, const std::string& map, engine::ErrorReport& report)
{
    RegisterAllComponents();
    SetContentRoot(root);
    engine::AssetDatabase db(root);
    EffectLibrary::SetDatabase(&db);
    // No settings store: the check neither reads nor writes the player's mission.
    engine::SettingsStore* store = Features::Store();
    Features::SetStore(nullptr);

    size_t types = 0;
    {
        engine::DebugCapture capture;
        SpawnScene flying(root, map);
        if (flying.Manager()) types = flying.Manager()->list.list.size();
        ReportLogged(capture, db.FileOf("aircraft/list"), "building the flying scene", report);
    }
    // One type per scene, so that each message belongs to one template. A card refers
    // into its own scene's list: it is taken from there, never kept across scenes.
    for (size_t i = 0; i < types; ++i) {
        // What building the scene logs was reported once, above.
        SpawnScene flying(root, map);
        engine::DebugCapture capture;
        GameManager* manager = flying.Manager();
        if (!manager || i >= manager->list.list.size() || !manager->list.list[i]) continue;
        const AircraftCard& card = *manager->list.list[i];
        Game::Squadron parked(card, card.team, 1, 0.5f, false);
        parked.airfield = manager->airfields.empty() ? -1 : 0;
        Game::Squadron aloft(card, card.team, 1, 0.5f, false);
        aloft.airfield = -1;
        aloft.startPosition = {0.0f, 1500.0f, 0.0f};
        const auto a = GameManager::SpawnSquadron(parked);
        const auto b = GameManager::SpawnSquadron(aloft);
        if (a->aircrafts.empty() || b->aircrafts.empty())
            report.Add(db.FileOf(card.aircraft), "", "the game cannot spawn this aircraft:");
        // Every load-out option once, in the air, its ordnance released: a bomb or rocket
        // that names nothing shows when it is hung, dropped or fired.
        std::vector<std::shared_ptr<Game::Squadron>> loaded;
        for (int station = 0; station < StationCount(card); ++station)
            for (int option = 1; option < StationOptionCount(card, station); ++option) {
                Game::Squadron s = aloft;
                s.stations.assign(size_t(StationCount(card)), 0);
                s.stations[size_t(station)] = option;
                s.startPosition.x = 200.0f * float(loaded.size() + 1);
                loaded.push_back(GameManager::SpawnSquadron(s));
            }
        flying.Fly();
        for (const auto& s : loaded)
            for (const auto& ref : s->aircrafts)
                if (VyrAircraft* plane = ref.Get()) {
                    if (plane->bombBay) plane->bombBay->SetInstant(true);
                    VyrAircraft::DropBomb(*plane);
                    VyrAircraft::FireRocket(*plane);
                }
        flying.Fly();
        ReportLogged(capture, db.FileOf(card.aircraft), "when spawned", report);
    }
    for (const std::string& id : db.ListIds()) {
        const bool parachute = id.rfind("parachutes/", 0) == 0, effect = id.rfind("effects/", 0) == 0;
        const bool plain = id.rfind("antiaircraft/", 0) == 0 || id.rfind("magazines/", 0) == 0;
        if (!parachute && !effect && !plain) continue;
        SpawnScene flying(root, map);
        engine::DebugCapture capture;
        const engine::Vector3 at{0.0f, 1500.0f, 0.0f};
        engine::TemplateCache templates(&db);
        engine::ErrorReport loading;
        const engine::Template* t = plain ? templates.Get(id, loading) : nullptr;
        const bool spawned =
            parachute ? ParachuteLibrary::Spawn(flying.Scene(), id, at, engine::kIdentityRotation) != nullptr
            : effect  ? EffectLibrary::Spawn(flying.Scene(), id, at, engine::kIdentityRotation) != nullptr
                      : t && t->Instantiate(flying.Scene(), at, engine::kIdentityRotation) != nullptr;
        if (!spawned) report.Add(db.FileOf(id), "", "the game cannot spawn this template:");
        flying.Fly();
        ReportLogged(capture, db.FileOf(id), "when spawned", report);
    }

    EffectLibrary::SetDatabase(nullptr);
    Features::SetStore(store);
}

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
    // Over the first map, as a mission flies.
    std::string map;
    for (const std::string& id : db.ListIds())
        if (id.rfind("maps/", 0) == 0 && std::filesystem::path(id).filename() == "map") {
            map = std::filesystem::path(id).parent_path().filename().string();
            break;
        }
    CheckSpawnedContent(root, map, result.report);
    return result;
}

} // namespace vyr::app

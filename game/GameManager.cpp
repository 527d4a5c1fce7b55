#include "game/GameManager.h"

#include "aircraft/AircraftsList.h"
#include "aircraft/Squadron.h"
#include "aircraft/VyrAircraft.h"
#include "core/Features.h"
#include "core/StoredNumber.h"
#include "flight/AircraftParts.h"
#include "game/Airfield.h"
#include "game/Game.h"
#include "game/MapData.h"
#include "game/MapTool.h"
#include "ui/UnitsConverter.h"

#include "engine/math/Rotation.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/Debug.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/store/SettingsStore.h"

#include <algorithm>

namespace vyr {

namespace {

constexpr const char* kContext = "GameManager";

void ReportAll(const engine::ErrorReport& report)
{
    for (const engine::ContentError& e : report.Errors()) engine::Debug::LogError(e.ToString(), kContext);
}

// A stored number of either kind; one of the wrong kind, or outside the widest sane
// range, is reported and the default used. Callers check their own tighter limits.
int StoredInt(const char* key, int defaultValue)
{
    const engine::SettingsStore* store = Features::Store();
    return store ? vyr::StoredInt(*store, key, defaultValue, engine::FieldRange::Signed(1e9), kContext) : defaultValue;
}

float StoredFloat(const char* key, float defaultValue)
{
    const engine::SettingsStore* store = Features::Store();
    return store ? vyr::StoredFloat(*store, key, defaultValue, engine::FieldRange::Signed(1e9), kContext)
                 : defaultValue;
}

} // namespace

void GameManager::ApplyDisplaySettings()
{
    engine::QualitySettings::SetTargetFrameRate(StoredInt("TargetFrameRate", 60));
    const int quality = StoredInt("Quality", engine::QualitySettings::GetQualityLevel());
    if (quality < 0 || quality >= engine::QualitySettings::kLevelCount)
        engine::Debug::LogError("Quality is " + std::to_string(quality) + ", which is no quality level (0 to " +
                                    std::to_string(engine::QualitySettings::kLevelCount - 1) + "); the nearest is used",
                                kContext);
    engine::QualitySettings::SetQualityLevel(quality);
    const float scale = StoredFloat("RenderScale", 100.0f);
    if (!(scale >= 25.0f && scale <= 200.0f))
        engine::Debug::LogError("RenderScale is " + std::to_string(scale) + " %; the renderer takes 25 to 200 %",
                                kContext);
    engine::QualitySettings::SetRenderScale(scale / 100.0f);
}

void GameManager::Awake()
{
    ApplyDisplaySettings();
    Game::fullElevator = StoredInt("FullElevatorControl", 0) == 1;
    Game::controls = Game::ControlsMode::Direct;
    Game::device = vr ? Game::Device::VR : Game::Device::Mobile;
    Game::playableScene = playableScene;
    UnitsConverter::Initialize(Features::Store());
    if (!playableScene)
        if (engine::SettingsStore* store = Features::Store()) {
            store->SetFloat("CockpitVolume", -80.0f);
            store->SetFloat("ExternalVolume", -80.0f);
        }

    gm = this;
    MapTool* tool = Object().GetComponent<MapTool>();
    if (tool && mapData) tool->SetMapData(mapData);
    map = tool;

    engine::ErrorReport report;
    if (!assets) assets = std::make_shared<engine::AssetDatabase>(contentRoot);
    if (list.list.empty() && !listId.empty()) list = AircraftsList::Load(*assets, listId, report);
    else list.UpdateCards(*assets, report);
    ReportAll(report);

    Game::squadrons.clear();
    Game::vyrObjects.clear();
    VyrAircraft::allyAircrafts.clear();
    VyrAircraft::axisAircrafts.clear();
    Game::SetMap(mapTr, mapRb);
    if (airfields.empty() && mapData) airfields = Airfield::CreateAirfields(GetScene(), *mapData, mapTr);
    overflowSlots_.assign(airfields.size(), 0);

    if (!playableScene) return;
    if (vr) {
        if (createVrRig) createVrRig(*this);
    } else {
        if (createPlayerCamera) createPlayerCamera(*this);
        if (createHud) createHud(*this);
    }
    CreateMission();
}

void GameManager::Start()
{
    // The engine pushes moved transforms into the physics world once per step by itself
    // (no automatic per-move synchronization to turn off).
    if (playableScene && createListener) createListener(*this);
}

void GameManager::OnDestroy()
{
    if (gm.Is(this)) gm = nullptr;
}

void GameManager::CreateMission()
{
    engine::SettingsStore* store = Features::Store();
    if (store) store->SetInt("FirstGame", 1);
    Game::war = StoredInt("War", 0) == 1;
    const int stored = StoredInt("SquadronsAmount", 0);
    const int count = std::clamp(stored, 0, kMaxSquadrons);
    if (count != stored)
        engine::Debug::LogError("SquadronsAmount is " + std::to_string(stored) + "; " + std::to_string(count) +
                                    " squadrons are read",
                                kContext);
    if (!store) return;
    for (int id = 0; id < count; ++id) {
        std::string unflyable;
        Game::Squadron squad = Game::Squadron::LoadSquadron(id, *store, list, &unflyable);
        if (unflyable.empty() && squad.airfield >= int(airfields.size()))
            unflyable = Game::Squadron::Key(id, "Airfield") + " is " + std::to_string(squad.airfield) +
                        ", but the map has " + std::to_string(airfields.size()) + " airfields";
        if (!unflyable.empty()) {
            engine::Debug::LogError(unflyable + "; squadron " + std::to_string(id) + " is skipped", kContext);
            squad.amount = 0; // keeps its index, so later squadrons' ids still match
        }
        SpawnSquadron(squad);
    }
}

std::shared_ptr<Game::Squadron> GameManager::SpawnSquadron(const Game::Squadron& squad)
{
    if (!gm) {
        engine::Debug::LogError("no game manager: squadron " + std::to_string(squad.id) + " is not spawned", kContext);
        return nullptr;
    }
    auto spawned = std::make_shared<Game::Squadron>(squad);
    spawned->id = int(Game::squadrons.size());
    spawned->aircrafts.clear();
    Game::squadrons.push_back(spawned);
    for (int wing = 0; wing < squad.amount; ++wing)
        if (VyrAircraft* a = SpawnAircraft(spawned, wing)) spawned->aircrafts.emplace_back(a);
    return spawned;
}

VyrAircraft* GameManager::SpawnAircraft(const std::shared_ptr<Game::Squadron>& squad, int wing)
{
    GameManager* manager = gm.Get();
    if (!manager || !squad) return nullptr;
    const AircraftCard& card = squad->aircraftCard;
    const std::string who = "aircraft " + std::to_string(wing) + " of squadron " + std::to_string(squad->id);
    const engine::Template* plane = manager->TemplateOf(card);
    if (!plane) {
        engine::Debug::LogError(who + ": the type \"" + card.completeName + "\" has no template to spawn", kContext);
        return nullptr;
    }
    const Formation* formation = manager->FormationOf(card);
    const Formation fallback;
    const engine::Vector3 slot = (formation ? *formation : fallback).SlotOffset(wing);

    engine::Vector3 position{0.0f};
    engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool startInAir = false;
    if (squad->airfield < 0) {
        rotation = engine::AngleAxis(-squad->startHeading, engine::kUp);
        position = squad->startPosition + rotation * slot;
    } else {
        if (squad->airfield >= int(manager->airfields.size()) || !manager->airfields[size_t(squad->airfield)]) {
            engine::Debug::LogError(who + ": airfield " + std::to_string(squad->airfield) + " does not exist", kContext);
            return nullptr;
        }
        Airfield& airfield = *manager->airfields[size_t(squad->airfield)];
        const MapTool* tool = map.Get();
        if (engine::Transform* spot = airfield.GetNextSpawn()) {
            const engine::Vector3 at = spot->Position();
            const engine::Vector3 local = plane->RootPosition();
            const float ground = tool && tool->HasGrid() ? tool->HeightAtPoint(at) : at.y;
            position = {at.x + local.x, ground + local.y, at.z + local.z};
            rotation = spot->Rotation() * plane->RootRotation();
        } else {
            // More aircraft than parking places: the extra ones start in the air above the
            // field rather than inside each other on the last place.
            engine::Debug::LogError("airfield \"" + airfield.airfieldName + "\" has " +
                                        std::to_string(airfield.spawnLocations.size()) + " parking places; " + who +
                                        " starts in the air above it",
                                    kContext);
            const engine::Transform& field = airfield.GetTransform();
            const engine::Vector3 centre = field.Position();
            const float ground = tool && tool->HasGrid() ? tool->HeightAtPoint(centre) : centre.y;
            rotation = field.Rotation();
            const Formation& pattern = formation ? *formation : fallback;
            position = engine::Vector3(centre.x, ground + kOverflowHeight, centre.z) +
                       rotation * pattern.SlotOffset(manager->NextOverflowSlot(squad->airfield));
            startInAir = true;
        }
    }

    engine::SceneObject* o = plane->Instantiate(manager->GetScene(), position, rotation);
    VyrAircraft* aircraft = o ? o->GetComponent<VyrAircraft>() : nullptr;
    if (!aircraft) {
        engine::Debug::LogError(who + ": the template " + plane->File() + " has no VyrAircraft on its root", kContext);
        if (o) manager->GetScene().DestroyImmediate(o);
        return nullptr;
    }
    if (const std::string missing = MissingAircraftParts(*o); !missing.empty()) {
        engine::Debug::LogError(who + ": the template " + plane->File() + " cannot fly: " + missing, kContext);
        manager->GetScene().DestroyImmediate(o);
        return nullptr;
    }
    aircraft->card = card;
    aircraft->squadron = squad;
    aircraft->placeInSquad = wing;
    aircraft->startInAir = startInAir;
    return aircraft;
}

int GameManager::NextOverflowSlot(int airfield)
{
    if (airfield < 0 || airfield >= int(overflowSlots_.size())) return 0;
    return overflowSlots_[size_t(airfield)]++;
}

const engine::Template* GameManager::TemplateOf(const AircraftCard& card)
{
    if (card.aircraft.empty()) return nullptr;
    auto it = templates_.find(card.aircraft);
    if (it == templates_.end()) {
        engine::ErrorReport report;
        engine::Template t;
        const nlohmann::json* tree = card.vyrAircraft;
        if (!tree && assets) tree = assets->Load(card.aircraft, report);
        if (tree) t = engine::Template::Load(*tree, assets ? assets->FileOf(card.aircraft) : card.aircraft, report);
        ReportAll(report);
        it = templates_.emplace(card.aircraft, std::move(t)).first;
    }
    return it->second.Empty() ? nullptr : &it->second;
}

const Formation* GameManager::FormationOf(const AircraftCard& card)
{
    if (card.formation.empty()) return nullptr;
    auto it = formations_.find(card.formation);
    if (it == formations_.end()) {
        engine::ErrorReport report;
        std::optional<Formation> f;
        if (assets)
            if (const nlohmann::json* json = assets->Load(card.formation, report))
                f = Formation::FromJson(*json, assets->FileOf(card.formation), report);
        if (f && f->aircraftPositions.empty()) f.reset();
        ReportAll(report);
        it = formations_.emplace(card.formation, std::move(f)).first;
    }
    return it->second ? &*it->second : nullptr;
}

std::optional<std::filesystem::path> GameManager::ScreenShot()
{
    engine::SettingsStore* store = Features::Store();
    const int stored = store ? vyr::StoredInt(*store, "Screenshots", 0, engine::FieldRange::NonNegative(1e9), kContext) : 0;
    const GameManager* manager = gm.Get();
    const engine::DataFolder folder = manager ? manager->dataFolder : engine::DataFolder();
    if (!captureScreen) {
        engine::Debug::LogError("no screen to capture", kContext);
        return std::nullopt;
    }
    // The counter may lag behind the folder (a store reset, files copied in): never
    // overwrite a capture, take the next free number instead.
    const auto name = folder.NextFreeName("Captures", "Capture", ".png", stored);
    if (!name) {
        engine::Debug::LogError("no free capture name in " + (folder.Root() / "Captures").string(), kContext);
        return std::nullopt;
    }
    std::string error;
    if (!captureScreen(name->path, 2, error)) {
        std::string smaller;
        if (!captureScreen(name->path, 1, smaller)) {
            engine::Debug::LogError("the screenshot could not be saved: " + error + "; " + smaller, kContext);
            return std::nullopt;
        }
    }
    if (store) store->SetInt("Screenshots", name->number + 1);
    return name->path;
}

void GameManager::DeclareFields(engine::FieldList& f)
{
    f.Add("playableScene", &GameManager::playableScene);
    f.Add("vr", &GameManager::vr);
    f.Add("listId", &GameManager::listId);
}

Game::Squadron GameManager::LoadSquadron(int n)
{
    static const AircraftsList kNoList;
    const engine::SettingsStore* store = Features::Store();
    const GameManager* gm = GameManager::gm.Get();
    if (!store) {
        engine::Debug::LogError("no settings store is bound; squadron " + std::to_string(n) + " reads its defaults",
                                "Squadron");
        Game::Squadron s;
        s.id = n;
        s.airfield = 0;
        return s;
    }
    return Game::Squadron::LoadSquadron(n, *store, gm ? gm->list : kNoList);
}

} // namespace vyr

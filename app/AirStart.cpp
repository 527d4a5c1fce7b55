#include "app/AirStart.h"

#include "aircraft/AircraftLook.h"
#include "aircraft/AircraftsList.h"
#include "aircraft/VyrAircraft.h"
#include "flight/AircraftParts.h"
#include "game/Game.h"
#include "engine/math/Rotation.h"
#include "engine/scene/Scene.h"

namespace vyr::app {

namespace {

/// Slot i of a side's formation: ranks of four, 40 m apart sideways and 50 m back.
engine::Vector3 FormationSlot(int i)
{
    const int rank = i / 4, file = i % 4;
    return {(float(file) - 1.5f) * 40.0f, float(rank % 2) * 10.0f, -float(rank) * 50.0f};
}

} // namespace

AirStart::AirStart(engine::Scene& scene, const std::filesystem::path& contentDir) : scene_(scene), assets_(contentDir), templates_(&assets_) {}

AirStart::~AirStart() = default;

const engine::Template* AirStart::TemplateOf(const std::string& id, engine::ErrorReport& report)
{
    return templates_.Get("aircraft/" + id, report);
}

const AircraftCard* AirStart::CardOf(const std::string& id, engine::ErrorReport& report)
{
    if (!list_) list_ = std::make_unique<AircraftsList>(AircraftsList::Load(assets_, "aircraft/list", report));
    for (const auto& card : list_->list)
        if (card && card->aircraft == "aircraft/" + id) return &*card;
    return nullptr;
}

std::vector<VyrAircraft*> AirStart::SpawnSide(const std::string& id, int count, bool ally, engine::ErrorReport& report,
                                              const std::vector<int>& stations)
{
    std::vector<VyrAircraft*> out;
    const engine::Template* plane = TemplateOf(id, report);
    if (!plane) return out;
    const engine::Quaternion heading = engine::Euler(0.0f, ally ? 0.0f : 180.0f, 0.0f);
    const engine::Vector3 origin = ally ? engine::Vector3(0.0f, 3000.0f, 0.0f) : engine::Vector3(0.0f, 3300.0f, 6000.0f);
    for (int i = 0; i < count; ++i) {
        const engine::Vector3 slot = FormationSlot(spawned_[ally ? 0 : 1]++);
        engine::SceneObject* o = plane->Instantiate(scene_, origin + heading * slot, heading);
        auto* a = o ? o->GetComponent<VyrAircraft>() : nullptr;
        if (!a) {
            report.Add(plane->File(), "/components", "the template has no VyrAircraft on its root");
            if (o) scene_.DestroyImmediate(o);
            return out;
        }
        if (const std::string missing = MissingAircraftParts(*o); !missing.empty()) {
            report.Add(plane->File(), "", "the aircraft cannot fly: " + missing);
            scene_.DestroyImmediate(o);
            return out;
        }
        // One squadron per side: the aircraft takes its team (tag and team list) from it.
        auto& squadron = squadrons_[ally ? 0 : 1];
        if (!squadron) {
            squadron = std::make_shared<VyrAircraft::Squadron>();
            squadron->id = ally ? 0 : 1;
            squadron->team = ally ? Game::Team::Ally : Game::Team::Axis;
            squadron->stations = stations;
        }
        a->squadron = squadron;
        a->placeInSquad = int(squadron->aircrafts.size());
        // Where aircraft are drawn they wear their type's look, named by the type's card.
        if (AircraftLook::enabled)
            if (const AircraftCard* card = CardOf(id, report)) {
                a->card.aircraft = card->aircraft;
                a->card.fileName = card->fileName;
                a->card.shape = card->shape;
                a->card.shapeData = card->shapeData;
            }
        a->Initialize();
        squadron->aircrafts.emplace_back(a);
        VyrAircraft::SetEngines(*a, true, true);
        out.push_back(a);
    }
    return out;
}

} // namespace vyr::app

#include "game/Airfield.h"

#include "game/MapData.h"

#include "engine/math/Rotation.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace vyr {

engine::Transform* Airfield::GetNextSpawn()
{
    if (spawned >= int(spawnLocations.size())) return nullptr;
    return spawnLocations[size_t(spawned++)];
}

void Airfield::DeclareFields(engine::FieldList& f)
{
    f.Add("airfieldName", &Airfield::airfieldName);
    f.Add("id", &Airfield::id, engine::FieldRange::Between(0, 9999));
}

std::vector<Airfield*> Airfield::CreateAirfields(engine::Scene& scene, const MapData& map, engine::Transform* parent)
{
    std::vector<Airfield*> out;
    for (size_t i = 0; i < map.airfields.size(); ++i) {
        const MapData::AirfieldSite& site = map.airfields[i];
        engine::SceneObject* o = scene.CreateObject("Airfield " + site.airfieldName, parent);
        o->GetTransform().SetPosition(site.position);
        o->GetTransform().SetRotation(engine::Euler(0.0f, site.runwayHeading, 0.0f));
        auto* airfield = o->AddComponent<Airfield>();
        airfield->airfieldName = site.airfieldName;
        // Squadrons index the list the game manager holds, so the index is the id.
        airfield->id = int(i);
        for (size_t k = 0; k < site.spawnLocations.size(); ++k) {
            const MapData::SpawnPlace& place = site.spawnLocations[k];
            engine::SceneObject* spot = scene.CreateObject("Spawn " + std::to_string(k), &o->GetTransform());
            spot->GetTransform().SetPosition(place.position);
            spot->GetTransform().SetRotation(engine::Euler(0.0f, place.heading, 0.0f));
            airfield->spawnLocations.push_back(&spot->GetTransform());
        }
        out.push_back(airfield);
    }
    return out;
}

} // namespace vyr

#pragma once
// Airfield: one airfield of the flying scene, on its own object at the runway's
// centre (facing along the runway), with one child transform per parking place.
// Squadrons starting from it take the places in order, each place once; squadrons
// sharing the airfield take successive places in spawn order.
//
// Made from the map's airfields when the game manager wakes (CreateAirfields);
// `spawned` starts at 0 in each scene.

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

#include <string>
#include <vector>

namespace engine {
class Scene;
class Transform;
}

namespace vyr {

class MapData;

class Airfield : public engine::Component {
public:
    std::string airfieldName;
    int id = 0; ///< index in the game manager's airfields, as squadrons store it
    /// The parking places in order (world pose: position on the ground, facing the taxi direction).
    std::vector<engine::Transform*> spawnLocations;

    /// The next free parking place, which is then taken; null when every place is taken
    /// (the caller must not overrun the airfield: see GameManager::SpawnAircraft).
    engine::Transform* GetNextSpawn();
    /// How many places were handed out (never more than spawnLocations).
    int Spawned() const { return spawned; }

    /// One object "Airfield <name>" per airfield of `map`, in the map's order (under
    /// `parent` when given), each with its places as children "Spawn 0", "Spawn 1", ….
    static std::vector<Airfield*> CreateAirfields(engine::Scene& scene, const MapData& map,
                                                  engine::Transform* parent = nullptr);

    static void DeclareFields(engine::FieldList& f);

private:
    int spawned = 0;
};

} // namespace vyr

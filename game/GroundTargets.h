#pragma once
// GroundTargets: what stands on the map's airfields to be bombed and strafed —
// hangars, fuel stores, huts and parked aircraft — each a simple destructible
// object (VyrObject + VyrSimple: hit points in kg of TNT, bullets affect it) with a
// box collider on the Default layer (rounds and fragments meet it) and a look of
// its own built from its size (GroundTargetMeshes): an intact version, and a
// flattened, blackened one shown once it is destroyed.
//
// The layouts are content (content/targets/<map>.json), apart from the map files
// that the map generator writes:
//   { "source": "…", "notes": "…",
//     "kinds":   { "hangar": { "label": "Hangar", "shape": "hangar", "size": [w, h, l] (m),
//                              "tntHp": kg, "bulletHp": kJ, "radius": m }, … },
//     "layouts": { "grass field": [ { "kind": "hangar", "at": [x, z], "heading": deg }, … ] },
//     "airfields": [ { "airfield": "Northcliffe", "layout": "grass field" }, … ] }
// "at" is in the airfield's frame: x to the right of the runway, z along it, from its
// centre, metres; "heading" turns the object about world up from the runway's
// direction. Each object stands on the terrain under it. A kind, layout or airfield
// that names nothing is reported with the file and field and skipped.
//
// A kind with a "gun" (the content id of an anti-aircraft gun's template, e.g.
// "antiaircraft/flak30") places that gun instead, manned by an artificial gunner of
// the airfield's side, in a pit of the kind's shape and size; "barrel" ([w, h, l], m)
// sizes the barrel drawn on its cradle. Guns are destroyed by blast only.
//
// The tally (Tally) counts, per side and kind, what stands and what was destroyed,
// and for the guns what their rounds did: the battle report's ground section.

#include "game/Game.h"

#include "engine/math/Types.h"
#include "engine/scene/Ref.h"

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class ErrorReport;
class Scene;
class Transform;
}

namespace vyr {

class Airfield;
class HeightLookup;
class MapData;
class VyrObject;
class VyrSimple;

class GroundTargets {
public:
    /// One object placed.
    struct Target {
        std::string kind;        ///< the kind's key ("hangar")
        std::string label;       ///< its display name ("Hangar")
        std::string airfield;    ///< the airfield it stands on
        Game::Team team = Game::Team::Ally; ///< the airfield's side
        engine::Ref<VyrSimple> simple;
        engine::Ref<VyrObject> gun; ///< an anti-aircraft gun's object (its combat record), or null
        bool isGun = false;         ///< placed as an anti-aircraft gun
        bool Destroyed() const;
    };

    /// Per side and kind: how many were placed and how many are destroyed.
    struct TallyLine {
        Game::Team team = Game::Team::Ally;
        std::string label;
        int placed = 0, destroyed = 0;
        /// Anti-aircraft guns: what their rounds did (summed over the side's guns of the kind).
        bool gun = false;
        long roundsFired = 0, hitsGiven = 0, friendlyHits = 0;
        int kills = 0;
    };

    /// The targets of the scene's last Create (empty before).
    static std::vector<Target>& Placed();

    /// Reads content/targets/<mapName>.json (nothing when it does not exist) and places its
    /// objects on `airfields` (world poses of the map's airfields), under `parent`. Returns
    /// how many were placed; problems go to `report`.
    static int Create(engine::Scene& scene, const std::filesystem::path& contentRoot, const std::string& mapName,
                      const MapData& map, const std::vector<Airfield*>& airfields, const HeightLookup* height,
                      engine::Transform* parent, engine::ErrorReport& report);

    /// The ground section of the battle report, in side then kind order of first placing.
    static std::vector<TallyLine> Tally();
    /// Destroyed ground objects of one side.
    static int DestroyedOf(Game::Team team);
};

} // namespace vyr

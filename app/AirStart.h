#pragma once
// Air starts for the modes that fly without the game manager (vyr bench): aircraft
// of a type spawned in ranks, engines on. Two sides face each other 6 km apart,
// Axis 300 m higher.

#include "aircraft/VyrAircraft.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/scene/TemplateCache.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Scene;
}


namespace vyr {
class AircraftsList;
}

namespace vyr::app {

class AirStart {
public:
    AirStart(engine::Scene& scene, const std::filesystem::path& contentDir);
    ~AirStart();

    /// Spawns `count` aircraft of template "aircraft/<id>" for one side; an empty list
    /// with the reasons in `report` when the template is missing or broken.
    /// `stations`: the load-out, one option index per station (the side's first spawn sets it
    /// for the side; empty: every station's first option).
    std::vector<VyrAircraft*> SpawnSide(const std::string& id, int count, bool ally, engine::ErrorReport& report,
                                        const std::vector<int>& stations = {});

private:
    const AircraftCard* CardOf(const std::string& id, engine::ErrorReport& report);
    const engine::Template* TemplateOf(const std::string& id, engine::ErrorReport& report);

    engine::Scene& scene_;
    engine::AssetDatabase assets_;
    engine::TemplateCache templates_;
    std::unique_ptr<AircraftsList> list_; // the types' cards, read when first needed
    int spawned_[2] = {0, 0}; // slots taken per side: Ally, Axis
    std::shared_ptr<VyrAircraft::Squadron> squadrons_[2];
};

} // namespace vyr::app

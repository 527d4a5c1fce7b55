#pragma once
// AircraftCard: the data of one aircraft type, a content asset
// (content/aircraft/cards/<type>.json). It names the template the spawner
// instantiates and what the menus and the AI need to know about the type.
// Speeds in the file are km/h, as the menus show them; StartingSpeed() gives m/s.
//
//   {"completeName": "P-51D Mustang", "fileName": "p51d", "aircraft": "aircraft/p51d",
//    "team": "Ally", "bombBay": false, "forwardGuns": true, "fighter": true,
//    "bomber": false, "formation": "formations/finger4", "startingSpeed": 400,
//    "icon": "icons/p51d.png", "shape": "aircraft/shapes/p51d"}

#include "core/GameState.h"

#include <nlohmann/json.hpp>
#include <memory>
#include <string>

namespace engine {
class ErrorReport;
}

namespace vyr {

struct AircraftShape;

class AircraftCard {
public:
    std::string completeName = "Aircraft Mk.I"; ///< display name
    std::string fileName = "aircraft_mki";      ///< folder of the type's custom paint files
    std::string aircraft;                       ///< content id of the aircraft template
    /// The template's tree, filled when the list is loaded (null when it failed to load).
    const nlohmann::json* vyrAircraft = nullptr;
    GameState::Team team = GameState::Team::Ally;
    bool bombBay = false;     ///< the type has a bomb bay (the AI bombardier checks it)
    bool forwardGuns = true;  ///< guns firing forward; false for turret fighters
    bool fighter = false;
    bool bomber = false;
    std::string formation;    ///< content id of the squadron's formation offsets
    float startingSpeed = 350.0f; ///< speed of an air start. unit: km/h
    std::string icon;         ///< picture for the menus
    std::string shape;        ///< content id of the type's shape file (what it looks like); "" none
    /// The shape file, read when the list is loaded (null without one or when it failed).
    std::shared_ptr<const AircraftShape> shapeData;
    int id = -1;              ///< index in the aircraft list, set when the list is loaded

    /// Air-start speed. unit: m/s
    float StartingSpeed() const { return startingSpeed / 3.6f; }

    /// Reads a card; a broken field is reported (file and field) and keeps its default.
    static AircraftCard FromJson(const nlohmann::json& j, const std::string& file, engine::ErrorReport& report);
};

} // namespace vyr

#include "aircraft/AircraftCard.h"

#include "engine/assets/ErrorReport.h"
#include "engine/assets/JsonReader.h"

#include <cmath>

namespace vyr {

AircraftCard AircraftCard::FromJson(const nlohmann::json& j, const std::string& file, engine::ErrorReport& report)
{
    AircraftCard c;
    engine::JsonReader r(j, file, report);
    r.Read("completeName", c.completeName);
    r.Read("fileName", c.fileName);
    r.Required("aircraft", c.aircraft);
    r.ReadEnum("team", c.team,
               {{"Ally", GameState::Team::Ally}, {"Axis", GameState::Team::Axis}, {"Neutral", GameState::Team::Neutral}});
    r.Read("bombBay", c.bombBay);
    r.Read("forwardGuns", c.forwardGuns);
    r.Read("fighter", c.fighter);
    r.Read("bomber", c.bomber);
    r.Read("formation", c.formation);
    r.ReadInRange("startingSpeed", c.startingSpeed, 0.0f, 2000.0f);
    r.Read("icon", c.icon);
    r.Read("shape", c.shape);
    // "reference" holds the type's published performance for the flight-test bench,
    // which reads and checks it itself; the game has no use for it.
    r.ReportUnknownFields({"completeName", "fileName", "aircraft", "team", "bombBay", "forwardGuns", "fighter",
                           "bomber", "formation", "startingSpeed", "icon", "shape", "source", "reference"});
    return c;
}

} // namespace vyr

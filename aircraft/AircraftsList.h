#pragma once
// AircraftsList: every aircraft type of the game, a content asset
// (content/aircraft/list.json: {"list": ["aircraft/cards/p51d", null, ...]}).
// Squadrons refer to a type by its index here; an empty (null) entry keeps its
// place so that stored indices stay valid.

#include "aircraft/AircraftCard.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class AssetDatabase;
class ErrorReport;
}

namespace vyr {

class AircraftsList {
public:
    /// One entry per index; empty for a null entry or a card that failed to load.
    std::vector<std::optional<AircraftCard>> list;

    /// Loads the list and each card (and, through UpdateCards, each template) from
    /// `assets`; broken files are reported and leave their entries empty.
    static AircraftsList Load(engine::AssetDatabase& assets, const std::string& id, engine::ErrorReport& report);

    /// Sets each card's id to its index and its vyrAircraft to its template's tree;
    /// a template that does not load is reported and leaves vyrAircraft null.
    void UpdateCards(engine::AssetDatabase& assets, engine::ErrorReport& report);

    /// The card at `index`, or null when the index is out of range or the entry empty.
    const AircraftCard* Card(int index) const;
};

} // namespace vyr

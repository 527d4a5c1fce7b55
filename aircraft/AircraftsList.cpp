/*
 * Builds the table of aircraft cards whose position is the index that squadrons store. Load makes
 * one slot per list element, fills it where the card can be read, then has UpdateCards resolve
 * what each card refers to: its template tree and its shape. Card is the bounds-checked lookup
 * over the result.
 */
#include "aircraft/AircraftsList.h"

#include "aircraft/AircraftShape.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ErrorReport.h"
#include "engine/assets/JsonReader.h"

namespace vyr {

AircraftsList AircraftsList::Load(engine::AssetDatabase& assets, const std::string& id, engine::ErrorReport& report)
{
    AircraftsList out;
    engine::JsonReader r = assets.Reader(id, report);
    for (const engine::JsonReader& e : r.RequiredElements("list")) {
        // The reference holds only until the next emplace_back, which may move the elements. An
        // entry that fails further down still takes its index.
        std::optional<AircraftCard>& slot = out.list.emplace_back();
        if (!e.Node() || e.Node()->is_null()) continue; // an empty entry keeps its index
        std::string cardId;
        if (!e.ReadValue(cardId)) continue;
        if (const nlohmann::json* card = assets.Load(cardId, report))
            slot = AircraftCard::FromJson(*card, assets.FileOf(cardId), report);
    }
    out.UpdateCards(assets, report);
    return out;
}

void AircraftsList::UpdateCards(engine::AssetDatabase& assets, engine::ErrorReport& report)
{
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) continue;
        AircraftCard& c = *list[i];
        c.id = int(i);
        c.vyrAircraft = c.aircraft.empty() ? nullptr : assets.Load(c.aircraft, report);
        // Cleared first, so that a repeated run does not keep an old shape when the new one is
        // missing or fails to load.
        c.shapeData = nullptr;
        if (!c.shape.empty())
            if (const nlohmann::json* j = assets.Load(c.shape, report))
                c.shapeData = std::make_shared<AircraftShape>(AircraftShape::FromJson(*j, assets.FileOf(c.shape), report));
    }
}

const AircraftCard* AircraftsList::Card(int index) const
{
    if (index < 0 || index >= int(list.size()) || !list[size_t(index)]) return nullptr;
    return &*list[size_t(index)];
}

} // namespace vyr

/*
 * Turns an aircraft type's stations into rows of drop-downs and reads the choices back as option
 * indexes. Build creates every row once; Show then fills and reveals the ones the card needs and
 * sets the station count that Selection relies on. Before the first Show that count is 0, so
 * Selection returns an empty vector.
 */
#include "ui/menu/ModsDropdown.h"

#include "aircraft/AircraftCard.h"
#include "aircraft/Squadron.h"
#include "ui/menu/MenuLayout.h"

#include "engine/scene/SceneObject.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Text.h"

#include <algorithm>

namespace vyr::menu {

void ModsDropdown::Build(float x, float y, float width)
{
    engine::Transform& p = GetTransform();
    title_ = AddText(p, "", x, y, width, 50);
    for (int i = 0; i < kMaxStations; ++i) {
        const float row = y + kRow * float(i + 1);
        labels_[size_t(i)] = AddText(p, "", x, row, 260, 50);
        lists_[size_t(i)] = AddDropdown(p, {}, x + 270, row, width - 270, 50);
    }
}

void ModsDropdown::Show(const AircraftCard& card, const std::vector<int>& chosen)
{
    // The cap keeps later indexing, including Selection's, inside the fixed arrays.
    stations_ = std::min(StationCount(card), kMaxStations);
    if (title_) title_->text = stations_ > 0 ? card.completeName + " Modifications (This Squadron)" : "No load-out to choose";
    for (int i = 0; i < kMaxStations; ++i) {
        engine::Text* label = labels_[size_t(i)];
        engine::Dropdown* list = lists_[size_t(i)];
        if (!label || !list) continue;
        const bool shown = i < stations_;
        label->Object().SetActive(shown);
        list->Object().SetActive(shown);
        if (!shown) continue;
        label->text = StationName(card, i);
        list->options = StationOptionNames(card, i);
        const int pick = i < int(chosen.size()) ? chosen[size_t(i)] : 0;
        // The choice may come from another type's load-out: index 5 in a list of 3 options falls
        // back to 0, as does a negative one.
        list->SetValueWithoutNotify(pick >= 0 && pick < int(list->options.size()) ? pick : 0);
    }
}

std::vector<int> ModsDropdown::Selection() const
{
    std::vector<int> out;
    for (int i = 0; i < stations_; ++i) out.push_back(std::max(0, lists_[size_t(i)] ? lists_[size_t(i)]->Value() : 0));
    return out;
}

} // namespace vyr::menu

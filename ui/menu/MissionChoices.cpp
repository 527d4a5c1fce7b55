/*
 * Holds the rules both mission pages apply to aircraft types, squadron sizes, typed numbers and
 * headings, so that they cannot drift apart.
 */
#include "ui/menu/MissionChoices.h"

#include "aircraft/AircraftsList.h"
#include "game/GameManager.h"

#include "engine/math/Scalar.h"

#include <algorithm>
#include <charconv>

namespace vyr::menu {

std::vector<const AircraftCard*> PickableCards(const AircraftsList& list)
{
    std::vector<const AircraftCard*> cards;
    // Entries that are empty are skipped, so positions in the result can differ from those in the
    // list. The pointers refer into the list, which must outlive them.
    for (const auto& card : list.list)
        if (card) cards.push_back(&*card);
    return cards;
}

std::vector<std::string> CardNames(const std::vector<const AircraftCard*>& cards)
{
    std::vector<std::string> names;
    for (const AircraftCard* c : cards) names.push_back(c->completeName);
    return names;
}

int FormationPlaces(const AircraftCard& card)
{
    GameManager* gm = GameManager::gm.Get();
    const Formation* f = gm ? gm->FormationOf(card) : nullptr;
    return f && !f->aircraftPositions.empty() ? int(f->aircraftPositions.size()) : 1;
}

std::optional<int> ParseWhole(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // from_chars takes a minus sign but no plus, so the plus is dropped first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: " 250 " gives 250, while "12a", an empty field and a number
    // too large for int give nothing.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

int ClampedAmount(std::string_view text, int previous, const AircraftCard& card)
{
    const int places = FormationPlaces(card);
    // places is at least 1, which keeps the clamp's bounds in order. With 12 places "20" gives 12
    // and "0" gives 1; `previous` is clamped too.
    return std::clamp(ParseWhole(text).value_or(previous), 1, places);
}

// Negating and wrapping is its own inverse: 90 becomes 270, and 270 becomes 90 again.
float CompassHeading(float startHeading) { return engine::Repeat(-startHeading, 360.0f); }
float StartHeadingOf(float compassHeading) { return engine::Repeat(-compassHeading, 360.0f); }

} // namespace vyr::menu

#pragma once
// What the quick mission and the mission creator share: the aircraft types a player can
// pick, the size limit of a squadron (its formation's places) and the reading of
// whole numbers typed into their fields.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vyr {
class AircraftCard;
class AircraftsList;
} // namespace vyr

namespace vyr::menu {

/// The cards of the list that loaded, in list order.
std::vector<const AircraftCard*> PickableCards(const AircraftsList& list);
/// Their complete names, for a drop-down.
std::vector<std::string> CardNames(const std::vector<const AircraftCard*>& cards);
/// Places in the card's formation (the scene's game manager's); 1 when it has none.
int FormationPlaces(const AircraftCard& card);
/// A squadron size typed by the player: a whole number, at least 1, at most the places of
/// the formation; text that is not a whole number keeps `previous`.
int ClampedAmount(std::string_view text, int previous, const AircraftCard& card);
/// The whole number of `text` (spaces around allowed), or nothing.
std::optional<int> ParseWhole(std::string_view text);
/// A compass heading (degrees clockwise from north, 0…360) for a squadron's stored
/// startHeading (turned the other way), and back.
float CompassHeading(float startHeading);
float StartHeadingOf(float compassHeading);

} // namespace vyr::menu

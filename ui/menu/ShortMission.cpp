/*
 * Prepares the quick mission and writes it to the settings store. Preset fills cards_ and the two
 * squadrons from the aircraft list; Build calls it first, then makes the widgets and shows the
 * preset values in them. StartMission reads the widgets back into the members, limits what was
 * typed and saves the result. Widgets may be null, in which case the members keep their values.
 * cards_ holds plain pointers, so the aircraft cards have to stay alive until StartMission has
 * run.
 */
#include "ui/menu/ShortMission.h"

#include "aircraft/AircraftsList.h"
#include "game/DefaultMission.h"
#include "ui/menu/MenuLayout.h"
#include "ui/menu/MissionChoices.h"

#include "engine/math/Scalar.h"
#include "engine/store/SettingsStore.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/TextField.h"
#include "engine/widgets/Toggle.h"

#include <algorithm>
#include <cmath>

namespace vyr::menu {

namespace {

// Null for an empty list only. The fallback index is held to the last card: with a single card,
// fallback 1 gives card 0, and both sides fly the same type.
const AircraftCard* CardFor(const std::vector<const AircraftCard*>& cards, const char* aircraft, size_t fallback)
{
    for (const AircraftCard* c : cards)
        if (c->aircraft == aircraft) return c;
    return cards.empty() ? nullptr : cards[std::min(fallback, cards.size() - 1)];
}

// Compares ids rather than addresses, because a squadron holds its own copy of the card. A card
// that is not found selects the first entry.
int IndexOf(const std::vector<const AircraftCard*>& cards, const AircraftCard& card)
{
    for (size_t i = 0; i < cards.size(); ++i)
        if (cards[i]->id == card.id) return int(i);
    return 0;
}

} // namespace

void ShortMission::Preset(const AircraftsList& list)
{
    cards_ = PickableCards(list);
    const AircraftCard* mine = CardFor(cards_, "aircraft/spitfire1", 0);
    const AircraftCard* theirs = CardFor(cards_, "aircraft/bf109e4", 1);
    // With no pickable cards the squadrons stay as they were.
    if (!mine || !theirs) return;
    squads[0] = Game::Squadron(*mine, Game::Team::Ally, 2, 0.5f, true);
    squads[1] = Game::Squadron(*theirs, Game::Team::Axis, 2, 0.5f, false);
    // Over the Channel map's first airfield, the player heading out along the runway and
    // the enemy coming the other way.
    const float h = DefaultMission::kRunwayHeading * engine::Deg2Rad;
    // Headings run from +z towards +x: 0° gives (0, 0, 1) and 90° gives (1, 0, 0).
    const engine::Vector3 along{std::sin(h), 0.0f, std::cos(h)};
    const engine::Vector3 start{DefaultMission::kAirfieldX, 1500.0f, DefaultMission::kAirfieldZ};
    squads[0].startPosition = start;
    squads[0].startHeading = StartHeadingOf(DefaultMission::kRunwayHeading);
    // The enemy starts kSeparation further along the same line and is turned by 180°, so the two
    // sides meet head on.
    squads[1].startPosition = start + along * kSeparation;
    squads[1].startHeading = StartHeadingOf(DefaultMission::kRunwayHeading + 180.0f);
}

void ShortMission::Build(const AircraftsList& list)
{
    // Has to come first: the drop-down names come from cards_ and the values shown below come from
    // squads.
    Preset(list);
    engine::Transform& root = GetTransform();
    const std::vector<std::string> names = CardNames(cards_);
    AddText(root, "Quick mission", 60, 130, 900, 70, 48);
    AddText(root, "Your squadron", 60, 230, 500, 50);
    playerAircraft = AddDropdown(root, names, 560, 230, 500, 50);
    AddText(root, "Aircraft", 1100, 230, 200, 50);
    playerAmount = AddTextField(root, 1300, 230, 120, 50);
    AddText(root, "Enemy squadron", 60, 300, 500, 50);
    ennemyAircraft = AddDropdown(root, names, 560, 300, 500, 50);
    AddText(root, "Aircraft", 1100, 300, 200, 50);
    ennemyAmount = AddTextField(root, 1300, 300, 120, 50);
    AddText(root, "Altitude (m, 600 to 5000)", 60, 370, 500, 50);
    altitude = AddTextField(root, 560, 370, 200, 50);
    AddText(root, "Enemy skill (%)", 60, 440, 500, 50);
    difficulty = AddTextField(root, 560, 440, 200, 50);
    warToggle = AddToggle(root, "War", 60, 510, 400, 50);
    winterToggle = AddToggle(root, "Winter", 560, 510, 400, 50);
    AddText(root, "Hour", 60, 580, 500, 50);
    hourSlider = AddSlider(root, 560, 580, 500, 50, 0.0f, 23.75f, false);

    if (cards_.empty()) return;
    // The presets are shown without notifying, so filling the screen does not count as a change by
    // the player.
    playerAircraft->SetValueWithoutNotify(IndexOf(cards_, squads[0].aircraftCard));
    ennemyAircraft->SetValueWithoutNotify(IndexOf(cards_, squads[1].aircraftCard));
    playerAmount->SetTextWithoutNotify(std::to_string(squads[0].amount));
    ennemyAmount->SetTextWithoutNotify(std::to_string(squads[1].amount));
    altitude->SetTextWithoutNotify(std::to_string(int(squads[0].startPosition.y)));
    // Rounded, because a fraction times 100 may land just below the whole number and truncation
    // would then show one percent less.
    difficulty->SetTextWithoutNotify(std::to_string(int(std::lround(squads[1].difficulty * 100.0f))));
    warToggle->SetIsOnWithoutNotify(war);
    winterToggle->SetIsOnWithoutNotify(winter);
    hourSlider->SetValueWithoutNotify(hour);
}

void ShortMission::StartMission(engine::SettingsStore& store)
{
    if (warToggle) war = warToggle->IsOn();
    if (winterToggle) winter = winterToggle->IsOn();
    if (hourSlider) hour = hourSlider->Value();
    // The slider ends at 23.75, but hour is a public member and may hold another value when there
    // is no slider.
    hour = engine::Repeat(hour, 24.0f);
    store.SetInt("Winter", winter ? 1 : 0);
    store.SetInt("War", war ? 1 : 0);
    store.SetFloat("Hour", hour);
    store.SetInt("SquadronsAmount", int(squads.size()));

    auto pick = [&](engine::Dropdown* d, Game::Squadron& s) {
        if (!d || cards_.empty() || d->Value() < 0) return;
        const AircraftCard& card = *cards_[size_t(d->Value())];
        // The same type again keeps the squadron's load-out and texture. A new type resets both,
        // since they belong to the old one: a card with three stations gets {0, 0, 0}, the first
        // option at each.
        if (card.id == s.aircraftCard.id) return;
        s.aircraftCard = card;
        s.stations.assign(size_t(StationCount(card)), 0);
        s.textureName.clear();
    };
    // The types are settled before the amounts, because ClampedAmount takes the squadron's card as
    // it is after the pick.
    pick(playerAircraft, squads[0]);
    pick(ennemyAircraft, squads[1]);
    if (playerAmount) squads[0].amount = ClampedAmount(playerAmount->Value(), squads[0].amount, squads[0].aircraftCard);
    if (ennemyAmount) squads[1].amount = ClampedAmount(ennemyAmount->Value(), squads[1].amount, squads[1].aircraftCard);
    // Both squadrons get the same height, so they still meet. A typed 300 becomes 600 and 9000
    // becomes 5000; text that does not parse leaves the preset.
    if (altitude)
        if (const auto a = ParseWhole(altitude->Value()))
            for (Game::Squadron& s : squads) s.startPosition.y = float(std::clamp(*a, 600, 5000));
    // A typed percentage becomes a fraction: 75 gives 0.75, and 130 is held to 100 and gives 1.
    if (difficulty)
        if (const auto d = ParseWhole(difficulty->Value()))
            for (Game::Squadron& s : squads) s.difficulty = float(std::clamp(*d, 0, 100)) / 100.0f;
    // Saved last, once the choices above are in. The indices run from 0 to one below the stored
    // "SquadronsAmount".
    for (size_t i = 0; i < squads.size(); ++i) squads[i].SaveSquadron(int(i), store);
    store.SetInt("FirstGame", 1);
}

} // namespace vyr::menu

/*
 * Keeps a squadron's set-up and moves it to and from the settings store. The free functions read
 * an aircraft's weapon stations and their options out of the card's template tree; a squadron's
 * stations vector runs parallel to them, holding one option index per station. SaveSquadron writes
 * each value under a key made by Key, and LoadSquadron reads the same keys back, looks the
 * aircraft up in the list and checks the choices against its template. Both need cards whose
 * vyrAircraft is already set, since without it an aircraft has no stations.
 */
#include "aircraft/Squadron.h"

#include "aircraft/AircraftsList.h"
#include "core/Features.h"
#include "core/StoredNumber.h"

#include "engine/math/Scalar.h"
#include "engine/scene/Debug.h"
#include "engine/store/SettingsStore.h"

#include <algorithm>

namespace vyr {

namespace {

constexpr const char* kContext = "Squadron";

// The VyrAircraft component of a template tree's root, or null.
const nlohmann::json* AircraftComponent(const AircraftCard& card)
{
    const nlohmann::json* tree = card.vyrAircraft;
    // The tree is content, so its shape is checked at each level. A mismatch gives null, which the
    // station functions below turn into a count of 0 or an empty result. The pointer returned
    // leads into the card's tree and lasts only as long as that does.
    if (!tree || !tree->is_object()) return nullptr;
    const auto components = tree->find("components");
    if (components == tree->end() || !components->is_array()) return nullptr;
    for (const nlohmann::json& c : *components)
        if (const auto type = c.is_object() ? c.find("type") : c.end(); type != c.end() && *type == "VyrAircraft")
            return &c;
    return nullptr;
}

const nlohmann::json* Stations(const AircraftCard& card)
{
    const nlohmann::json* aircraft = AircraftComponent(card);
    if (!aircraft) return nullptr;
    const auto stations = aircraft->find("stations");
    return stations != aircraft->end() && stations->is_array() ? &*stations : nullptr;
}

} // namespace

int StationCount(const AircraftCard& card)
{
    const nlohmann::json* stations = Stations(card);
    return stations ? int(stations->size()) : 0;
}

// Counts all entries of the options array, including those that are not strings, so the result is
// the exclusive upper limit for a stored option index. A bad station index or a malformed station
// gives 0.
int StationOptionCount(const AircraftCard& card, int station)
{
    const nlohmann::json* stations = Stations(card);
    if (!stations || station < 0 || station >= int(stations->size())) return 0;
    const nlohmann::json& s = (*stations)[size_t(station)];
    if (!s.is_object()) return 0;
    const auto options = s.find("options");
    return options != s.end() && options->is_array() ? int(options->size()) : 0;
}

namespace {

const nlohmann::json* StationOf(const AircraftCard& card, int station)
{
    const nlohmann::json* stations = Stations(card);
    if (!stations || station < 0 || station >= int(stations->size())) return nullptr;
    const nlohmann::json& s = (*stations)[size_t(station)];
    return s.is_object() ? &s : nullptr;
}

} // namespace

// An empty result means there is no such station; a station that exists but has no name gets the
// general label.
std::string StationName(const AircraftCard& card, int station)
{
    const nlohmann::json* s = StationOf(card, station);
    if (!s) return {};
    const auto name = s->find("name");
    return name != s->end() && name->is_string() ? name->get<std::string>() : std::string("Bombs Load");
}

std::vector<std::string> StationOptionNames(const AircraftCard& card, int station)
{
    std::vector<std::string> names;
    const nlohmann::json* s = StationOf(card, station);
    if (!s) return names;
    const auto options = s->find("options");
    if (options == s->end() || !options->is_array()) return names;
    for (const nlohmann::json& o : *options) {
        if (!o.is_string()) {
            // An entry that is not a path still gets a name, so that names stay in step with
            // option indices: [null, "weapons/bombs/a"] gives "Empty" and "a".
            names.push_back("Empty");
            continue;
        }
        const std::string path = o.get<std::string>();
        const size_t slash = path.rfind('/');
        names.push_back(slash == std::string::npos ? path : path.substr(slash + 1));
    }
    return names;
}

// Delegates to the default constructor, so the members not passed in keep their defaults. Each
// station of the card starts at option 0.
GameState::Squadron::Squadron(const AircraftCard& card, Team team, int amount, float difficulty, bool player) : Squadron()
{
    aircraftCard = card;
    this->team = team;
    this->amount = amount;
    this->difficulty = difficulty;
    this->player = player;
    stations.assign(size_t(StationCount(card)), 0);
}

// Key(2, "Fuel") gives "Squadron2Fuel". Saved settings depend on this exact text and on the
// suffixes as spelled, so changing either leaves stored values unread.
std::string GameState::Squadron::Key(int id, const char* suffix) { return "Squadron" + std::to_string(id) + suffix; }

void GameState::Squadron::SaveSquadron(int n, engine::SettingsStore& store) const
{
    store.SetInt(Key(n, "Team"), int(team));
    store.SetInt(Key(n, "Aircraft"), aircraftCard.id);
    store.SetInt(Key(n, "Amount"), amount);
    // One key shared by all squadrons: saving another squadron leaves it alone, and the last
    // player squadron saved wins.
    if (player) store.SetInt("PlayerSquadron", n);
    store.SetFloat(Key(n, "PosX"), startPosition.x);
    store.SetFloat(Key(n, "PosY"), startPosition.y);
    store.SetFloat(Key(n, "PosZ"), startPosition.z);
    store.SetFloat(Key(n, "Heading"), startHeading);
    store.SetFloat(Key(n, "Difficulty"), engine::Clamp01(difficulty));
    store.SetInt(Key(n, "Airfield"), airfield);
    store.SetFloat(Key(n, "Fuel"), engine::Clamp01(fuel));
    store.SetFloat(Key(n, "Convergeance"), convergeance);
    store.SetFloat(Key(n, "RocketsFuze"), rocketsFuzeMeters);
    store.SetFloat(Key(n, "BombsFuze"), bombsFuzeSeconds);
    const int count = StationCount(aircraftCard);
    for (int i = 0; i < count; ++i) {
        // The card decides how many stations are written. A shorter vector is filled up with 0,
        // which also overwrites a choice stored earlier under the same key.
        const int value = i < int(stations.size()) ? stations[size_t(i)] : 0;
        store.SetInt(Key(n, ("Station" + std::to_string(i)).c_str()), value);
    }
    store.SetString(Key(n, "TextureName"), textureName);
}

void GameState::Squadron::SaveSquadron(int n) const
{
    engine::SettingsStore* store = Features::Store();
    if (!store) {
        engine::Debug::LogError("no settings store is bound; squadron " + std::to_string(n) + " is not saved",
                                "Squadron");
        return;
    }
    SaveSquadron(n, *store);
}

// Returns a squadron even when something is wrong, so the caller has to look at `unflyable`: it
// receives the first problem found, or an empty text when there is none. Values that fail a check
// keep their defaults.
GameState::Squadron GameState::Squadron::LoadSquadron(int n, const engine::SettingsStore& store, const AircraftsList& list,
                                            std::string* unflyable)
{
    Squadron s;
    s.id = n;
    std::string problem;
    auto fail = [&problem](std::string text) {
        if (problem.empty()) problem = std::move(text);
    };

    // Hand-edited files write 1500 for 1500.0: every number is read whatever its kind,
    // and one of the wrong kind or out of range is reported by its key.
    using engine::FieldRange;
    const auto whole = [&](const char* suffix, int fallback, const FieldRange& range) {
        return StoredInt(store, Key(n, suffix), fallback, range, kContext);
    };
    const auto number = [&](const char* suffix, float fallback, const FieldRange& range) {
        return StoredFloat(store, Key(n, suffix), fallback, range, kContext);
    };

    // The wide range lets a wrong side such as 3 reach the check below, which refuses the squadron
    // instead of moving it to another side.
    const int team = whole("Team", 0, FieldRange::Signed(1e9));
    if (team < int(Team::Ally) || team > int(Team::Neutral))
        fail(Key(n, "Team") + " is " + std::to_string(team) + ", which is no side (0 Ally, 1 Axis, 2 Neutral)");
    else
        s.team = Team(team);

    const int aircraft = whole("Aircraft", 0, FieldRange::Signed(1e9));
    if (const AircraftCard* card = list.Card(aircraft))
        s.aircraftCard = *card;
    else
        fail(Key(n, "Aircraft") + " is " + std::to_string(aircraft) + ", which names no aircraft of the list (" +
             std::to_string(list.list.size()) + " entries)");

    // Out of range: the nearest that can be flown (none below 0, kMaxAmount at most).
    s.amount = whole("Amount", 0, FieldRange::Between(0, kMaxAmount));
    // An air start's place (m) and heading (degrees); the altitude is above the sea.
    s.startPosition = {number("PosX", 0.0f, FieldRange::Signed(1e7)), number("PosY", 0.0f, FieldRange::Between(0, 2e4)),
                       number("PosZ", 0.0f, FieldRange::Signed(1e7))};
    s.startHeading = number("Heading", 0.0f, FieldRange::Signed(360));
    s.difficulty = number("Difficulty", 0.0f, FieldRange::Fraction());
    // -1 is an air start; the map's airfields are checked when the mission is built.
    s.airfield = whole("Airfield", 0, FieldRange::Between(-1, 1e6));
    s.fuel = number("Fuel", 1.0f, FieldRange::Fraction());
    s.convergeance = number("Convergeance", 250.0f, FieldRange::Positive(5000));
    s.rocketsFuzeMeters = number("RocketsFuze", 0.0f, FieldRange::NonNegative(1e4));
    s.bombsFuzeSeconds = number("BombsFuze", 3.0f, FieldRange::NonNegative(600));

    // The stations come after the aircraft because the card found above decides how many there are
    // and which options each one has.
    const int count = StationCount(s.aircraftCard);
    s.stations.assign(size_t(count), 0);
    for (int i = 0; i < count; ++i) {
        const std::string key = Key(n, ("Station" + std::to_string(i)).c_str());
        const int option = StoredInt(store, key, 0, engine::FieldRange::Signed(1e9), kContext);
        const int options = StationOptionCount(s.aircraftCard, i);
        // A station with three options accepts 0 to 2; a stored 3 is reported and the slot stays
        // at 0.
        if (option < 0 || option >= options)
            fail(key + " is " + std::to_string(option) + ", but that station has " + std::to_string(options) +
                 " options");
        else
            s.stations[size_t(i)] = option;
    }
    s.textureName = store.GetString(Key(n, "TextureName"), "");

    // Written on success too, so a text left from an earlier load is cleared.
    if (unflyable) *unflyable = problem;
    return s;
}

} // namespace vyr

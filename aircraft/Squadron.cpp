#include "aircraft/Squadron.h"

#include "aircraft/AircraftsList.h"
#include "core/Features.h"

#include "engine/math/Scalar.h"
#include "engine/scene/Debug.h"
#include "engine/store/SettingsStore.h"

#include <algorithm>

namespace vyr {

namespace {

// The VyrAircraft component of a template tree's root, or null.
const nlohmann::json* AircraftComponent(const AircraftCard& card)
{
    const nlohmann::json* tree = card.vyrAircraft;
    if (!tree || !tree->is_object()) return nullptr;
    const auto components = tree->find("components");
    if (components == tree->end() || !components->is_array()) return nullptr;
    for (const nlohmann::json& c : *components)
        if (c.is_object() && c.value("type", std::string()) == "VyrAircraft") return &c;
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

int StationOptionCount(const AircraftCard& card, int station)
{
    const nlohmann::json* stations = Stations(card);
    if (!stations || station < 0 || station >= int(stations->size())) return 0;
    const nlohmann::json& s = (*stations)[size_t(station)];
    if (!s.is_object()) return 0;
    const auto options = s.find("options");
    return options != s.end() && options->is_array() ? int(options->size()) : 0;
}

GameState::Squadron::Squadron(const AircraftCard& card, Team team, int amount, float difficulty, bool player) : Squadron()
{
    aircraftCard = card;
    this->team = team;
    this->amount = amount;
    this->difficulty = difficulty;
    this->player = player;
    stations.assign(size_t(StationCount(card)), 0);
}

std::string GameState::Squadron::Key(int id, const char* suffix) { return "Squadron" + std::to_string(id) + suffix; }

void GameState::Squadron::SaveSquadron(int n, engine::SettingsStore& store) const
{
    store.SetInt(Key(n, "Team"), int(team));
    store.SetInt(Key(n, "Aircraft"), aircraftCard.id);
    store.SetInt(Key(n, "Amount"), amount);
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

GameState::Squadron GameState::Squadron::LoadSquadron(int n, const engine::SettingsStore& store, const AircraftsList& list,
                                            std::string* unflyable)
{
    Squadron s;
    s.id = n;
    std::string problem;
    auto fail = [&problem](std::string text) {
        if (problem.empty()) problem = std::move(text);
    };

    const int team = store.GetInt(Key(n, "Team"), 0);
    if (team < int(Team::Ally) || team > int(Team::Neutral))
        fail(Key(n, "Team") + " is " + std::to_string(team) + ", which is no side (0 Ally, 1 Axis, 2 Neutral)");
    else
        s.team = Team(team);

    const int aircraft = store.GetInt(Key(n, "Aircraft"), 0);
    if (const AircraftCard* card = list.Card(aircraft))
        s.aircraftCard = *card;
    else
        fail(Key(n, "Aircraft") + " is " + std::to_string(aircraft) + ", which names no aircraft of the list (" +
             std::to_string(list.list.size()) + " entries)");

    s.amount = store.GetInt(Key(n, "Amount"), 0);
    if (s.amount < 0 || s.amount > kMaxAmount) {
        const int clamped = std::clamp(s.amount, 0, kMaxAmount);
        engine::Debug::LogError(Key(n, "Amount") + " is " + std::to_string(s.amount) + "; " +
                                    std::to_string(clamped) + " aircraft are spawned",
                                "Squadron");
        s.amount = clamped;
    }
    s.startPosition = {store.GetFloat(Key(n, "PosX"), 0.0f), store.GetFloat(Key(n, "PosY"), 0.0f),
                       store.GetFloat(Key(n, "PosZ"), 0.0f)};
    s.startHeading = store.GetFloat(Key(n, "Heading"), 0.0f);
    s.difficulty = engine::Clamp01(store.GetFloat(Key(n, "Difficulty"), 0.0f));
    s.airfield = store.GetInt(Key(n, "Airfield"), 0);
    s.fuel = engine::Clamp01(store.GetFloat(Key(n, "Fuel"), 1.0f));
    s.convergeance = store.GetFloat(Key(n, "Convergeance"), 250.0f);
    s.rocketsFuzeMeters = store.GetFloat(Key(n, "RocketsFuze"), 0.0f);
    s.bombsFuzeSeconds = store.GetFloat(Key(n, "BombsFuze"), 3.0f);

    const int count = StationCount(s.aircraftCard);
    s.stations.assign(size_t(count), 0);
    for (int i = 0; i < count; ++i) {
        const std::string key = Key(n, ("Station" + std::to_string(i)).c_str());
        const int option = store.GetInt(key, 0);
        const int options = StationOptionCount(s.aircraftCard, i);
        if (option < 0 || option >= options)
            fail(key + " is " + std::to_string(option) + ", but that station has " + std::to_string(options) +
                 " options");
        else
            s.stations[size_t(i)] = option;
    }
    s.textureName = store.GetString(Key(n, "TextureName"), "");

    if (unflyable) *unflyable = problem;
    return s;
}

} // namespace vyr

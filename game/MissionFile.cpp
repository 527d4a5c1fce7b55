/*
 * Carries a mission between the settings store and a JSON file, with a MissionFile object as the
 * halfway form. Import runs Read and then Store; Export runs FromStore and then Write. Read checks
 * each JSON object through a small field reader that reports a bad value, hands back a fallback
 * and carries on, so one pass collects the problems of the whole mission. The JSON keys in Read
 * and Write, and the store keys in FromStore and Store, have to stay in step.
 */
#include "game/MissionFile.h"

#include "aircraft/AircraftsList.h"
#include "game/GameManager.h"

#include "engine/store/AtomicWrite.h"
#include "engine/store/SettingsStore.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>

namespace vyr {

namespace {

// The order is the numeric order of Game::Team: Read casts an index of this table to the enum and
// Write indexes the table with the enum value, so reordering it would swap sides.
constexpr const char* kTeams[] = {"Ally", "Axis", "Neutral"};

// Reads the fields of one JSON object, naming each bad one in the report.
class Fields {
public:
    // Keeps references to the JSON object and the report, so both must outlive the reader. The
    // pointer is the path of the object itself: "/squadrons/2" makes a bad fuel value show up as
    // "/squadrons/2/fuel", and the top level passes an empty one.
    Fields(const nlohmann::json& j, std::string file, std::string pointer, engine::ErrorReport& report)
        : j_(j), file_(std::move(file)), pointer_(std::move(pointer)), report_(report)
    {
    }
    // Starts true and is only ever lowered, by Error; read it after the last field has been
    // checked.
    bool ok = true;

    void Error(const std::string& field, const std::string& message)
    {
        report_.Add(file_, pointer_ + "/" + field, message);
        ok = false;
    }
    // The result points into the JSON object and is null when the key is absent, which counts as
    // an error only for a required field.
    const nlohmann::json* Find(const char* field, bool required)
    {
        const auto it = j_.find(field);
        if (it != j_.end()) return &*it;
        if (required) Error(field, "missing");
        return nullptr;
    }
    // Both limits are inclusive. The fallback serves two cases: an optional field left out, which
    // is fine, and a bad value, where it merely lets the reading go on after the error.
    float Number(const char* field, float fallback, float lo, float hi, bool required = false)
    {
        const nlohmann::json* v = Find(field, required);
        if (!v) return fallback;
        // The type test comes first because get<double>() throws on a value that is not a number,
        // such as a string.
        if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < lo || v->get<double>() > hi) {
            Error(field, "expected a number from " + Shown(lo) + " to " + Shown(hi));
            return fallback;
        }
        return v->get<float>();
    }
    // Accepts JSON integers only, so 2.0 is refused. The limits are compared as long long before
    // narrowing to int: 5000000000 is reported instead of being cut down to some other value.
    int Whole(const char* field, int fallback, int lo, int hi, bool required = false)
    {
        const nlohmann::json* v = Find(field, required);
        if (!v) return fallback;
        if (!v->is_number_integer() || v->get<long long>() < lo || v->get<long long>() > hi) {
            Error(field, "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
            return fallback;
        }
        return v->get<int>();
    }
    bool Flag(const char* field, bool fallback)
    {
        const nlohmann::json* v = Find(field, false);
        if (!v) return fallback;
        if (!v->is_boolean()) {
            Error(field, "expected true or false");
            return fallback;
        }
        return v->get<bool>();
    }
    // Gives an empty string after reporting a missing required field or a value of the wrong type;
    // callers skip their own check on empty text, so that field is not reported twice.
    std::string Text(const char* field, bool required)
    {
        const nlohmann::json* v = Find(field, required);
        if (!v) return {};
        if (!v->is_string()) {
            Error(field, "expected a string");
            return {};
        }
        return v->get<std::string>();
    }

private:
    // %g keeps limits short in messages: 24 and 0.5, where std::to_string would print 24.000000
    // and 0.500000.
    static std::string Shown(float v)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", double(v));
        return text;
    }
    const nlohmann::json& j_;
    std::string file_, pointer_;
    engine::ErrorReport& report_;
};

// Exact match on the content id, skipping empty slots. The pointer refers to the list's own card,
// so Read copies the card into the squadron.
const AircraftCard* CardOf(const AircraftsList& list, const std::string& aircraft)
{
    for (const auto& card : list.list)
        if (card && card->aircraft == aircraft) return &*card;
    return nullptr;
}

} // namespace

MissionFile MissionFile::FromStore(const engine::SettingsStore& store, const AircraftsList& list,
                                   engine::ErrorReport& report)
{
    MissionFile m;
    m.war = store.GetInt("War", 0) == 1;
    m.winter = store.GetInt("Winter", 0) == 1;
    m.hour = store.GetFloat("Hour", 12.0f);
    m.playerSquadron = store.GetInt("PlayerSquadron", 0);
    // Bounds the loop whatever number is stored: −3 becomes 0, and a count above the limit becomes
    // kMaxSquadrons.
    const int count = std::clamp(store.GetInt("SquadronsAmount", 0), 0, GameManager::kMaxSquadrons);
    for (int id = 0; id < count; ++id) {
        // LoadSquadron fills this with the reason when the squadron cannot be used; text here
        // means report and skip, while the remaining squadrons are still loaded.
        std::string unflyable;
        Game::Squadron s = Game::Squadron::LoadSquadron(id, store, list, &unflyable);
        if (!unflyable.empty()) {
            report.Add(store.File().generic_string(), Game::Squadron::Key(id, ""), unflyable + "; left out");
            continue;
        }
        m.squadrons.push_back(std::move(s));
    }
    return m;
}

// Fills a local mission and assigns it to this object only at the end, so a failed read leaves the
// object as it was.
bool MissionFile::Read(const std::filesystem::path& file, const AircraftsList& list, engine::ErrorReport& report)
{
    const std::string name = file.generic_string();
    std::ifstream in(file);
    if (!in) {
        report.Add(name, "", "cannot read the file");
        return false;
    }
    // The false turns exceptions off: a syntax error comes back as a discarded value, tested next.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        report.Add(name, "", "not a JSON object");
        return false;
    }
    Fields top(j, name, "", report);
    MissionFile m;
    m.war = top.Flag("war", false);
    m.winter = top.Flag("winter", false);
    m.hour = top.Number("hour", 12.0f, 0.0f, 24.0f);
    const auto* squads = top.Find("squadrons", true);
    if (squads && (!squads->is_array() || squads->size() > size_t(GameManager::kMaxSquadrons))) {
        top.Error("squadrons", "expected a list of at most " + std::to_string(GameManager::kMaxSquadrons) + " squadrons");
        // Nulling the list makes count 0, so the squadron loop is skipped while the check of
        // playerSquadron still runs.
        squads = nullptr;
    }
    const int count = squads ? int(squads->size()) : 0;
    // Three squadrons allow 0 to 2. An empty list allows only 0, where count − 1 alone would make
    // the upper limit −1.
    m.playerSquadron = top.Whole("playerSquadron", 0, 0, std::max(0, count - 1));
    // Taken after the last top-level check; an error added through top later would not reach this
    // copy.
    bool ok = top.ok;
    for (int i = 0; i < count; ++i) {
        const nlohmann::json& sj = (*squads)[size_t(i)];
        const std::string pointer = "/squadrons/" + std::to_string(i);
        if (!sj.is_object()) {
            report.Add(name, pointer, "expected an object");
            ok = false;
            continue;
        }
        Fields f(sj, name, pointer, report);
        Game::Squadron s;
        const std::string aircraft = f.Text("aircraft", true);
        const AircraftCard* card = CardOf(list, aircraft);
        if (!aircraft.empty() && !card) f.Error("aircraft", "\"" + aircraft + "\" is no aircraft type of this game");
        const std::string team = f.Text("team", true);
        int teamIndex = -1;
        for (int t = 0; t < 3; ++t)
            if (team == kTeams[t]) teamIndex = t;
        if (!team.empty() && teamIndex < 0) f.Error("team", "expected \"Ally\", \"Axis\" or \"Neutral\"");
        s.amount = f.Whole("amount", 1, 1, Game::Squadron::kMaxAmount, true);
        if (const auto* p = f.Find("position", true)) {
            // The order of the tests matters: the array and its three entries are established
            // first, and each entry is known to be a number before it is converted. Magnitudes
            // have to stay below 1e6.
            if (p->is_array() && p->size() == 3 && std::all_of(p->begin(), p->end(), [](const auto& v) {
                    return v.is_number() && std::isfinite(v.template get<double>()) && std::abs(v.template get<double>()) < 1e6;
                }))
                s.startPosition = {(*p)[0].get<float>(), (*p)[1].get<float>(), (*p)[2].get<float>()};
            else
                f.Error("position", "expected [x, altitude, z] in metres");
        }
        s.startHeading = f.Number("heading", 0.0f, -360.0f, 360.0f);
        s.difficulty = f.Number("difficulty", 0.0f, 0.0f, 1.0f);
        s.airfield = f.Whole("airfield", -1, -1, 1000);
        s.fuel = f.Number("fuel", 1.0f, 0.0f, 1.0f);
        s.convergeance = f.Number("convergeance", 250.0f, 0.0f, 2000.0f);
        s.rocketsFuzeMeters = f.Number("rocketsFuze", 0.0f, 0.0f, 10000.0f);
        s.bombsFuzeSeconds = f.Number("bombsFuze", 3.0f, 0.0f, 60.0f);
        s.textureName = f.Text("textureName", false);
        // Station count and option limits come from the card, so without one the stations cannot
        // be checked.
        if (card) {
            s.aircraftCard = *card;
            // Each station starts at option 0, so a shorter list is allowed: with four stations,
            // [2, 1] gives 2, 1, 0, 0.
            s.stations.assign(size_t(StationCount(*card)), 0);
            if (const auto* st = f.Find("stations", false)) {
                if (!st->is_array() || st->size() > s.stations.size()) {
                    f.Error("stations", "expected a list of at most " + std::to_string(s.stations.size()) +
                                            " option numbers, one per station of " + card->completeName);
                } else {
                    for (size_t k = 0; k < st->size(); ++k) {
                        // The limit is looked up per station: one with 3 options takes 0 to 2.
                        const int options = StationOptionCount(*card, int(k));
                        const auto& v = (*st)[k];
                        if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() >= options)
                            f.Error("stations/" + std::to_string(k),
                                    "expected an option number from 0 to " + std::to_string(options - 1));
                        else
                            s.stations[k] = v.get<int>();
                    }
                }
            }
        }
        s.team = teamIndex >= 0 ? Game::Team(teamIndex) : Game::Team::Ally;
        // A bad squadron does not end the loop, so later ones are checked too; the entry pushed
        // next is dropped with m when ok is false.
        ok = ok && f.ok;
        m.squadrons.push_back(std::move(s));
    }
    if (!ok) return false;
    *this = std::move(m);
    return true;
}

bool MissionFile::Write(const std::filesystem::path& file, std::string& error) const
{
    nlohmann::json j;
    j["war"] = war;
    j["winter"] = winter;
    j["hour"] = hour;
    j["playerSquadron"] = playerSquadron;
    j["squadrons"] = nlohmann::json::array();
    for (const Game::Squadron& s : squadrons) {
        nlohmann::json sj;
        sj["aircraft"] = s.aircraftCard.aircraft;
        // The clamp keeps the index inside the three names of the table.
        sj["team"] = kTeams[std::clamp(int(s.team), 0, 2)];
        sj["amount"] = s.amount;
        sj["position"] = {s.startPosition.x, s.startPosition.y, s.startPosition.z};
        sj["heading"] = s.startHeading;
        sj["difficulty"] = s.difficulty;
        sj["airfield"] = s.airfield;
        sj["fuel"] = s.fuel;
        sj["convergeance"] = s.convergeance;
        sj["rocketsFuze"] = s.rocketsFuzeMeters;
        sj["bombsFuze"] = s.bombsFuzeSeconds;
        sj["stations"] = s.stations;
        sj["textureName"] = s.textureName;
        j["squadrons"].push_back(std::move(sj));
    }
    return engine::WriteFileAtomically(file, j.dump(2) + "\n", error);
}

// Squadrons are saved under their position in the list, 0 upward, which is how FromStore looks
// them up. The flags go in as 1 or 0 because FromStore tests for exactly 1.
void MissionFile::Store(engine::SettingsStore& store) const
{
    store.SetInt("SquadronsAmount", int(squadrons.size()));
    store.SetInt("War", war ? 1 : 0);
    store.SetInt("Winter", winter ? 1 : 0);
    store.SetFloat("Hour", hour);
    store.SetInt("PlayerSquadron", playerSquadron);
    for (size_t i = 0; i < squadrons.size(); ++i) squadrons[i].SaveSquadron(int(i), store);
}

bool MissionFile::Import(const std::filesystem::path& file, engine::SettingsStore& store, const AircraftsList& list,
                         engine::ErrorReport& report)
{
    MissionFile m;
    if (!m.Read(file, list, report)) return false;
    m.Store(store);
    return true;
}

// A squadron left out by FromStore adds to the report but does not fail the export, so true can
// come with entries in the report; only a failed write gives false.
bool MissionFile::Export(const std::filesystem::path& file, const engine::SettingsStore& store,
                         const AircraftsList& list, engine::ErrorReport& report)
{
    const MissionFile m = FromStore(store, list, report);
    std::string error;
    if (!m.Write(file, error)) {
        report.Add(file.generic_string(), "", error);
        return false;
    }
    return true;
}

} // namespace vyr

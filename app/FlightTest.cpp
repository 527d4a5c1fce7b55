#include "app/FlightTest.h"

#include "aircraft/AircraftCard.h"
#include "app/GameSetup.h"
#include "app/flighttest/Charts.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/scene/Template.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>

namespace vyr::app {

namespace {

double OneDecimal(double v) { return std::round(v * 10.0) / 10.0; }

/// The figure at `altitude` in `points`, when one was given there.
const ReferenceFigures::Point* At(const std::vector<ReferenceFigures::Point>& points, float altitude)
{
    for (const auto& p : points)
        if (std::fabs(p.altitude - altitude) < 1.0f) return &p;
    return nullptr;
}

std::string Cell(const char* format, float value)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

/// The reference figure and the model's difference from it, or blanks of the same width.
std::string ReferenceCells(const ReferenceFigures::Point* ref, float model)
{
    if (!ref) return std::string(6 + 9, ' ');
    return Cell("%6.1f", ref->value) + Cell(" %+7.1f%%", DifferencePercent(model, ref->value));
}

/// " (reference R, ±d%)" when there is a reference and a figure to compare with it.
std::string Against(const std::optional<ReferenceFigures::Point>& ref, float model, const char* format)
{
    if (!ref || !(model > 0.0f)) return "";
    return " (reference " + Cell(format, ref->value) + "," + Cell(" %+.1f%%)", DifferencePercent(model, ref->value));
}

/// {"reference": R, "diff_percent": d} for a figure with a reference, else null.
nlohmann::json Compared(const std::optional<ReferenceFigures::Point>& ref, double model)
{
    if (!ref || !(model > 0.0)) return nullptr;
    return {{"reference", OneDecimal(ref->value)}, {"diff_percent", OneDecimal(DifferencePercent(float(model), ref->value))}};
}

} // namespace

nlohmann::json FlightTestJson(const std::string& aircraft, const FlightTestResults& r, const ReferenceFigures& ref)
{
    nlohmann::json level = nlohmann::json::array(), climb = nlohmann::json::array();
    for (const auto& l : r.levelSpeed) level.push_back({{"altitude_m", OneDecimal(l.altitude)}, {"tas_kmh", OneDecimal(l.tas * 3.6)}});
    for (const auto& c : r.climb)
        climb.push_back({{"altitude_m", OneDecimal(c.altitude)}, {"rate_ms", OneDecimal(c.rate)}, {"ias_kmh", OneDecimal(c.ias * 3.6)}});
    nlohmann::json turns = nlohmann::json::array();
    for (const auto& t : r.turns)
        turns.push_back({{"tas_kmh", OneDecimal(t.tas * 3.6)},
                         {"sustained_deg_s", OneDecimal(t.sustained)},
                         {"instantaneous_deg_s", OneDecimal(t.instantaneous)}});
    return {
        {"aircraft", aircraft},
        {"level_speed", level},
        {"climb", climb},
        {"service_ceiling_m", OneDecimal(r.serviceCeiling)},
        {"time_to_5000m_s", OneDecimal(r.timeTo5000)},
        {"stall_kmh", {{"clean", OneDecimal(r.stallClean * 3.6)}, {"flaps", OneDecimal(r.stallFlaps * 3.6)}}},
        {"turn_1000m", {{"sustained_deg_s", OneDecimal(r.sustainedTurn)}, {"instantaneous_deg_s", OneDecimal(r.instantaneousTurn)}, {"by_speed", turns}}},
        {"roll_rate_300kmh_deg_s", OneDecimal(r.RollRate())},
        {"roll_rate_500kmh_deg_s", OneDecimal(r.RollRate500())},
        {"g_600kmh", OneDecimal(r.g600)},
        {"weight_kg", OneDecimal(r.weight)},
        {"inertia_kgm2", {{"pitch", std::round(r.inertia.x)}, {"yaw", std::round(r.inertia.y)}, {"roll", std::round(r.inertia.z)}}},
        {"compared",
         {{"service_ceiling_m", Compared(ref.serviceCeiling, r.serviceCeiling)},
          {"time_to_5000m_s", Compared(ref.timeTo5000, r.timeTo5000)},
          {"stall_clean_kmh", Compared(ref.stallClean, r.stallClean * 3.6)},
          {"stall_flaps_kmh", Compared(ref.stallFlaps, r.stallFlaps * 3.6)},
          {"sustained_turn_deg_s", Compared(ref.sustainedTurn, r.sustainedTurn)},
          {"instantaneous_turn_deg_s", Compared(ref.instantaneousTurn, r.instantaneousTurn)},
          {"roll_300kmh_deg_s", Compared(ref.roll300, r.RollRate())},
          {"roll_500kmh_deg_s", Compared(ref.roll500, r.RollRate500())},
          {"g_600kmh", Compared(ref.g600, r.g600)},
          {"weight_kg", Compared(ref.weight, r.weight)},
          {"inertia_pitch_kgm2", Compared(ref.inertiaPitch, r.inertia.x)},
          {"inertia_yaw_kgm2", Compared(ref.inertiaYaw, r.inertia.y)},
          {"inertia_roll_kgm2", Compared(ref.inertiaRoll, r.inertia.z)}}},
        {"notes", r.notes},
    };
}

std::string FlightTestTable(const std::string& title, const FlightTestResults& r, const ReferenceFigures& ref)
{
    std::string out = "vyr flight-test: " + title + (ref.boost ? ", full throttle with emergency boost\n" : ", full throttle\n");
    // The header in the rows' own widths: 11 + 1 + 6 + 9 and 5 + 10 + 1 + 6 + 9.
    char header[2][160];
    std::snprintf(header[0], sizeof header[0], "  %8s | %11s %6s%9s | %5s %9s %6s%9s\n", "altitude", "level speed", "ref",
                  "diff", "climb", "best IAS", "ref", "diff");
    std::snprintf(header[1], sizeof header[1], "  %8s | %11s %6s%9s | %5s %9s %6s%9s\n", "m", "km/h TAS", "km/h", "%",
                  "m/s", "km/h", "m/s", "%");
    out += std::string(header[0]) + header[1];
    for (size_t i = 0; i < r.levelSpeed.size(); ++i) {
        const auto& l = r.levelSpeed[i];
        const auto& c = r.climb[i];
        out += Cell("  %8.0f", l.altitude) + " | " + Cell("%11.1f", l.tas * 3.6f) + " " +
               ReferenceCells(At(ref.levelSpeed, l.altitude), l.tas * 3.6f) + " | " + Cell("%5.1f", c.rate) +
               Cell(" %9.1f", c.ias * 3.6f) + " " + ReferenceCells(At(ref.climb, c.altitude), c.rate) + "\n";
    }
    // Reference altitudes that the model could not reach are shown as missing.
    for (const auto& p : ref.levelSpeed) {
        bool flown = false;
        for (const auto& l : r.levelSpeed) flown = flown || std::fabs(l.altitude - p.altitude) < 1.0f;
        if (!flown) out += Cell("  %8.0f", p.altitude) + " |   (not flown) " + Cell("%6.1f", p.value) + "\n";
    }
    out += "  service ceiling      " + (r.serviceCeiling > 0.0f ? Cell("%.0f m", r.serviceCeiling) : "above the highest altitude flown") +
           Against(ref.serviceCeiling, r.serviceCeiling, "%.0f m") + "\n";
    out += "  time to 5,000 m      " + (r.timeTo5000 > 0.0f ? Cell("%.1f s", r.timeTo5000) : "not reached") +
           Against(ref.timeTo5000, r.timeTo5000, "%.1f s") + "\n";
    out += "  stall speed (IAS)    " + Cell("clean %.1f km/h", r.stallClean * 3.6f) + Against(ref.stallClean, r.stallClean * 3.6f, "%.0f") +
           Cell(", flaps down %.1f km/h", r.stallFlaps * 3.6f) + Against(ref.stallFlaps, r.stallFlaps * 3.6f, "%.0f") + "\n";
    out += "  turn at 1,000 m      " + Cell("sustained %.1f deg/s", r.sustainedTurn) + Against(ref.sustainedTurn, r.sustainedTurn, "%.1f") +
           Cell(", instantaneous %.1f deg/s", r.instantaneousTurn) + Against(ref.instantaneousTurn, r.instantaneousTurn, "%.1f") + "\n";
    for (const auto& t : r.turns)
        out += Cell("      at %6.1f km/h TAS", t.tas * 3.6f) + Cell(": sustained %5.1f", t.sustained) + Cell(", instantaneous %5.1f deg/s\n", t.instantaneous);
    out += "  roll at 300 km/h IAS " + Cell("%.1f deg/s", r.RollRate()) + Cell(" (right %.1f,", r.rollRight) + Cell(" left %.1f)", r.rollLeft) +
           Against(ref.roll300, r.RollRate(), "%.0f") + "\n";
    out += "  roll at 500 km/h IAS " + Cell("%.1f deg/s", r.RollRate500()) + Cell(" (right %.1f,", r.roll500Right) +
           Cell(" left %.1f)", r.roll500Left) + Against(ref.roll500, r.RollRate500(), "%.0f") + "\n";
    out += "  full elevator at 600 km/h IAS " + Cell("%.1f g", r.g600) + Against(ref.g600, r.g600, "%.1f") + "\n";
    out += "  weight               " + Cell("%.0f kg", r.weight) + Against(ref.weight, r.weight, "%.0f") + "\n";
    out += "  inertia (kg m2)      " + Cell("pitch %.0f", r.inertia.x) + Against(ref.inertiaPitch, r.inertia.x, "%.0f") +
           Cell(", yaw %.0f", r.inertia.y) + Against(ref.inertiaYaw, r.inertia.y, "%.0f") + Cell(", roll %.0f", r.inertia.z) +
           Against(ref.inertiaRoll, r.inertia.z, "%.0f") + "\n";
    for (const auto& n : r.notes) out += "  note: " + n + "\n";
    if (!ref.source.empty()) out += "  reference: " + ref.source + "\n";
    return out;
}

int RunFlightTest(const FlightTestOptions& options)
{
    RegisterAllComponents();
    SetContentRoot(options.contentDir);
    engine::AssetDatabase assets(options.contentDir);
    engine::ErrorReport report;
    const std::string templateId = "aircraft/" + options.aircraft;
    engine::Template plane;
    if (const nlohmann::json* json = assets.Load(templateId, report))
        plane = engine::Template::Load(*json, assets.FileOf(templateId), report);

    // The card is optional: without one there are no reference figures to compare.
    std::string title = options.aircraft;
    ReferenceFigures reference;
    const std::string cardId = "aircraft/cards/" + options.aircraft;
    if (engine::AssetDatabase::CheckId(cardId).empty() &&
        std::filesystem::exists(options.contentDir / "aircraft" / "cards" / (options.aircraft + ".json"))) {
        if (const nlohmann::json* card = assets.Load(cardId, report)) {
            const AircraftCard c = AircraftCard::FromJson(*card, assets.FileOf(cardId), report);
            title = c.completeName + " (" + options.aircraft + ")";
            reference = ReferenceFigures::FromJson(engine::JsonReader(*card, assets.FileOf(cardId), report).Child("reference"));
        }
    }
    for (const auto& e : report.Errors()) std::fprintf(stderr, "%s\n", e.ToString().c_str());
    if (plane.Empty()) {
        std::fprintf(stderr, "vyr flight-test: cannot fly \"%s\"\n", options.aircraft.c_str());
        return 1;
    }

    FlightTestPlan plan;
    plan.boost = reference.boost;
    if (reference.weight) plan.weight = reference.weight->value;
    plan.quick = options.quick;
    if (options.quick) {
        plan.altitudeStep = 3000.0f;
        plan.maxAltitude = 6000.0f;
        plan.turnSpeeds = 3;
    } else {
        for (const auto& p : reference.levelSpeed) plan.extraAltitudes.push_back(p.altitude);
        for (const auto& p : reference.climb) plan.extraAltitudes.push_back(p.altitude);
    }
    const auto begin = std::chrono::steady_clock::now();
    std::fprintf(stderr, "vyr flight-test: flying %s\n", title.c_str());
    const FlightTestResults results = FlyTestPoints(plane, plan);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    if (results.levelSpeed.empty()) {
        for (const auto& n : results.notes) std::fprintf(stderr, "vyr flight-test: %s\n", n.c_str());
        std::fprintf(stderr, "vyr flight-test: \"%s\" cannot hold level flight\n", options.aircraft.c_str());
        return 1;
    }

    const nlohmann::json json = FlightTestJson(options.aircraft, results, reference);
    const std::string table = FlightTestTable(title, results, reference);
    std::printf("%s", options.json ? (json.dump(2) + "\n").c_str() : table.c_str());

    std::vector<std::filesystem::path> written;
    std::string error;
    if (!WriteCharts(options.outDir, title, results, reference, written, error)) {
        std::fprintf(stderr, "vyr flight-test: no charts: %s\n", error.c_str());
        return 2;
    }
    std::ofstream(options.outDir / "flight-test.json") << json.dump(2) << "\n";
    std::ofstream(options.outDir / "table.txt") << table;
    std::fprintf(stderr, "vyr flight-test: %.1f s; charts, table and JSON in %s\n", wall, options.outDir.string().c_str());
    return 0;
}

} // namespace vyr::app

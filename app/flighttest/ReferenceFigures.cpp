#include "app/flighttest/ReferenceFigures.h"

#include <span>

namespace vyr::app {

namespace {

std::vector<ReferenceFigures::Point> ReadPoints(const engine::JsonReader& r, const char* name, const char* valueName,
                                                float max)
{
    std::vector<ReferenceFigures::Point> points;
    for (const engine::JsonReader& e : r.Elements(name)) {
        ReferenceFigures::Point p;
        const bool ok = e.Required("altitude_m", p.altitude, engine::FieldRange::Between(0, 20000)) &&
                        e.Required(valueName, p.value, engine::FieldRange::Positive(max));
        e.Read("source", p.source);
        e.ReportUnknownFields({"altitude_m", valueName, "source"});
        if (ok) points.push_back(p);
    }
    return points;
}

} // namespace

ReferenceFigures ReferenceFigures::FromJson(const engine::JsonReader& r)
{
    ReferenceFigures f;
    if (!r.Present()) return f;
    r.Read("boost", f.boost);
    r.Read("source", f.source);
    r.Read("notes", f.notes);
    f.levelSpeed = ReadPoints(r, "level_speed", "tas_kmh", 2000.0f);
    f.climb = ReadPoints(r, "climb", "rate_ms", 200.0f);
    struct Single {
        const char* name;
        std::optional<Point> ReferenceFigures::*figure;
        float max;
    };
    static const Single singles[] = {
        {"time_to_5000m_s", &ReferenceFigures::timeTo5000, 1e4f},
        {"weight_kg", &ReferenceFigures::weight, 1e5f},
        {"service_ceiling_m", &ReferenceFigures::serviceCeiling, 20000.0f},
        {"stall_clean_kmh", &ReferenceFigures::stallClean, 1000.0f},
        {"stall_flaps_kmh", &ReferenceFigures::stallFlaps, 1000.0f},
        {"sustained_turn_deg_s", &ReferenceFigures::sustainedTurn, 100.0f},
        {"instantaneous_turn_deg_s", &ReferenceFigures::instantaneousTurn, 100.0f},
        {"roll_300kmh_deg_s", &ReferenceFigures::roll300, 720.0f},
        {"roll_500kmh_deg_s", &ReferenceFigures::roll500, 720.0f},
        {"g_600kmh", &ReferenceFigures::g600, 20.0f},
        {"inertia_pitch_kgm2", &ReferenceFigures::inertiaPitch, 1e7f},
        {"inertia_yaw_kgm2", &ReferenceFigures::inertiaYaw, 1e7f},
        {"inertia_roll_kgm2", &ReferenceFigures::inertiaRoll, 1e7f},
    };
    std::vector<std::string> known = {"boost", "source", "notes", "level_speed", "climb"};
    for (const Single& s : singles) {
        known.push_back(s.name);
        const engine::JsonReader t = r.Child(s.name);
        if (!t.Present()) continue;
        Point p;
        t.Read("source", p.source);
        if (t.Required("value", p.value, engine::FieldRange::Positive(s.max))) f.*s.figure = p;
        t.ReportUnknownFields({"value", "source"});
    }
    r.ReportUnknownFields(std::span<const std::string>(known));
    return f;
}

} // namespace vyr::app

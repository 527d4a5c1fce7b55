#include "app/flighttest/ReferenceFigures.h"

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
    if (const engine::JsonReader t = r.Child("time_to_5000m_s"); t.Present()) {
        Point p;
        p.altitude = 5000.0f;
        t.Read("source", p.source);
        if (t.Required("value", p.value, engine::FieldRange::Positive(1e4))) f.timeTo5000 = p;
        t.ReportUnknownFields({"value", "source"});
    }
    r.ReportUnknownFields({"boost", "source", "notes", "level_speed", "climb", "time_to_5000m_s"});
    return f;
}

} // namespace vyr::app

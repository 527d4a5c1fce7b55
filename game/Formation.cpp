#include "game/Formation.h"

#include "engine/assets/ErrorReport.h"
#include "engine/assets/JsonReader.h"

#include <algorithm>

namespace vyr {

engine::Vector3 Formation::SlotOffset(int index) const
{
    index = std::max(index, 0);
    const int n = int(aircraftPositions.size());
    if (n == 0) return {40.0f * float(index), 0.0f, -20.0f * float(index)};
    if (index < n) return aircraftPositions[size_t(index)];
    float front = aircraftPositions.front().z, back = front;
    for (const engine::Vector3& p : aircraftPositions) {
        front = std::max(front, p.z);
        back = std::min(back, p.z);
    }
    const float rankDepth = (front - back) + kRankGap;
    engine::Vector3 slot = aircraftPositions[size_t(index % n)];
    slot.z -= float(index / n) * rankDepth;
    return slot;
}

Formation Formation::FromJson(const nlohmann::json& j, const std::string& file, engine::ErrorReport& report)
{
    Formation f;
    engine::JsonReader r(j, file, report);
    // Slots in m from the leader, a few dozen at most.
    const engine::FieldRange slots = engine::FieldRange::Signed(2000).Elements(64);
    if (r.Required("aircraftPositions", f.aircraftPositions, slots) && f.aircraftPositions.empty())
        r.Error("aircraftPositions", "a formation needs at least the leader's slot");
    r.Read("breakDirections", f.breakDirections, engine::FieldRange::Signed(1000).Elements(64));
    r.Read("rollRelative", f.rollRelative);
    if (!f.aircraftPositions.empty() && f.breakDirections.size() != f.aircraftPositions.size())
        r.Error("breakDirections", std::to_string(f.breakDirections.size()) + " break directions for " +
                                       std::to_string(f.aircraftPositions.size()) + " slots; one per slot");
    r.ReportUnknownFields({"aircraftPositions", "breakDirections", "rollRelative", "source", "notes"});
    return f;
}

} // namespace vyr

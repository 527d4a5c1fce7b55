#include "game/Formation.h"

#include "engine/assets/ErrorReport.h"
#include "engine/assets/JsonReader.h"
#include "engine/math/Vector.h"
#include "engine/scene/Transform.h"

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

engine::Vector3 Formation::BreakOffset(int index) const
{
    index = std::max(index, 0);
    if (breakDirections.empty()) return {1.0f, 0.0f, 0.0f};
    return breakDirections[size_t(index) % breakDirections.size()];
}

namespace {

/// The horizontal unit vector to the right of `forward` (world right for a vertical one).
engine::Vector3 LevelRight(const engine::Vector3& forward)
{
    const engine::Vector3 right = -engine::Cross(forward, engine::kUp);
    const float length = engine::Magnitude(right);
    return length > 1e-4f ? right / length : engine::kRight;
}

} // namespace

engine::Vector3 Formation::GetPosition(const engine::Transform& leader, int index) const
{
    const engine::Vector3 o = SlotOffset(index);
    const engine::Vector3 forward = leader.Forward();
    const engine::Vector3 right = rollRelative ? leader.Right() : LevelRight(forward);
    const engine::Vector3 up = rollRelative ? leader.Up() : engine::kUp;
    return leader.Position() + forward * o.z + right * o.x + up * o.y;
}

engine::Vector3 Formation::GetBreakDirection(const engine::Transform& leader, int index) const
{
    const engine::Vector3 b = BreakOffset(index);
    const engine::Vector3 forward = leader.Forward();
    return forward * b.z + LevelRight(forward) * b.x + engine::kUp * b.y;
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

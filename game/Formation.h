#pragma once
// Formation: the slot offsets of a squadron's places relative to its leader, and
// the direction each place breaks to when the fight starts. A content asset
// (content/formations/<name>.json) named by the aircraft card:
//
//   {"aircraftPositions": [[0, 0, 0], [-40, 0, -30], ...],
//    "breakDirections":   [[-1, 0.3, 0.5], ...],
//    "rollRelative": true, "source": "..."}
//
// Axes of both lists: x to the leader's right, y up, z forward, metres for the
// offsets; place 0 is the leader. The number of slots also caps a squadron's size
// in the mission creator.
//
// A squadron larger than its formation (a hand-edited mission) repeats the pattern
// in ranks behind the first: SlotOffset never reads past the list, and neither does
// BreakOffset (the two lists may differ in length in a broken file).

#include "engine/math/Types.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {
class ErrorReport;
class Transform;
}

namespace vyr {

class Formation {
public:
    /// Slot offset of each place, m (x right, y up, z forward of the leader); [0] is the leader.
    std::vector<engine::Vector3> aircraftPositions;
    /// Break direction of each place, same axes (not normalized).
    std::vector<engine::Vector3> breakDirections;
    /// Slot offsets turn with the leader's bank when true, else they stay level.
    bool rollRelative = false;

    /// m: gap between the last slot of one rank and the first of the next when the pattern repeats.
    static constexpr float kRankGap = 50.0f;

    /// Offset of place `index` (≥ 0). Within the list, its entry; beyond it, entry
    /// index mod n moved back by (index / n) × (the pattern's depth + kRankGap). With no
    /// slots at all, an echelon to the right: 40 m right and 20 m back per place.
    engine::Vector3 SlotOffset(int index) const;

    /// Break direction of place `index` in the leader's axes: its entry, entry index mod n
    /// beyond the list; without any, away from the leader's side of the echelon (right).
    engine::Vector3 BreakOffset(int index) const;

    /// World position of place `index` behind `leader`: forward × z + R × x + U × y, with R
    /// and U the leader's right and up when rollRelative, else the level right and world up.
    engine::Vector3 GetPosition(const engine::Transform& leader, int index) const;
    /// World break direction of place `index` (not normalized): forward × z + level right
    /// × x + world up × y.
    engine::Vector3 GetBreakDirection(const engine::Transform& leader, int index) const;

    /// Reads a formation; broken fields are reported (file and field) and keep their
    /// defaults; an empty or missing slot list is reported.
    static Formation FromJson(const nlohmann::json& j, const std::string& file, engine::ErrorReport& report);
};

} // namespace vyr

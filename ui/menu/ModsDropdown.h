#pragma once
// ModsDropdown: the load-out of a squadron in the menus — one drop-down per station
// of the aircraft type, labelled with the station's name and listing its options by
// name ("Empty" for nothing), under the title "<type> Modifications (This
// Squadron)". The selection is one option index per station. Rows beyond the type's
// stations are hidden; a type without stations shows "No load-out to choose".

#include "engine/scene/Component.h"

#include <array>
#include <vector>

namespace engine {
class Dropdown;
class FieldList;
class Text;
class Transform;
} // namespace engine

namespace vyr {
class AircraftCard;
}

namespace vyr::menu {

class ModsDropdown : public engine::Component {
public:
    static constexpr int kMaxStations = 4;
    static constexpr float kRow = 56.0f;

    /// Lays out the title and kMaxStations rows at (x, y) in reference pixels, `width` wide.
    void Build(float x, float y, float width);
    /// Shows the stations of `card` with `chosen` selected (missing or invalid entries: 0).
    void Show(const AircraftCard& card, const std::vector<int>& chosen);
    /// The chosen option per station of the type shown.
    std::vector<int> Selection() const;
    /// Height the panel takes, reference pixels.
    static float Height() { return kRow * float(kMaxStations + 1); }

    static void DeclareFields(engine::FieldList&) {}

private:
    engine::Text* title_ = nullptr;
    std::array<engine::Text*, kMaxStations> labels_{};
    std::array<engine::Dropdown*, kMaxStations> lists_{};
    int stations_ = 0;
};

} // namespace vyr::menu

#pragma once
// ShortMission: the quick mission, two preset squadrons over the Channel map — the
// player's (squads[0]) and the enemy's (squads[1]) — in the air, 6 km apart and
// heading for each other, with a few choices: each side's aircraft type and number,
// the player's load-out is the type's first option, the altitude (600…5000 m), the
// enemy's skill (0…100 %), war or peace, winter and the hour.
//
// StartMission writes the stored mission ("Winter", "War", "Hour", "SquadronsAmount"
// and SaveSquadron of each preset) and the owner then loads the flying scene.

#include "aircraft/Squadron.h"
#include "game/Game.h"

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

#include <array>
#include <vector>

namespace engine {
class Dropdown;
class SettingsStore;
class Slider;
class TextField;
class Toggle;
} // namespace engine

namespace vyr {
class AircraftsList;
}

namespace vyr::menu {

class ShortMission : public engine::Component {
public:
    float hour = 8.0f;
    bool winter = false;
    bool war = true;
    /// [0] the player's, [1] the enemy's.
    std::array<Game::Squadron, 2> squads;

    // The screen's widgets (null when the screen is not built: StartMission uses the presets).
    engine::Dropdown* playerAircraft = nullptr;
    engine::Dropdown* ennemyAircraft = nullptr;
    engine::TextField* playerAmount = nullptr;
    engine::TextField* ennemyAmount = nullptr;
    engine::TextField* altitude = nullptr;
    engine::TextField* difficulty = nullptr;
    engine::Toggle* warToggle = nullptr;
    engine::Toggle* winterToggle = nullptr;
    engine::Slider* hourSlider = nullptr;

    /// m: gap between the two squadrons at the start.
    static constexpr float kSeparation = 6000.0f;

    /// Sets the presets from the list: Spitfires against Bf 109 Es (else the list's first
    /// two types) at 1500 m, two each, the enemy at 50 %.
    void Preset(const AircraftsList& list);
    /// Builds the screen's widgets under this object.
    void Build(const AircraftsList& list);
    /// Writes the stored mission (see the banner).
    void StartMission(engine::SettingsStore& store);

    static void DeclareFields(engine::FieldList&) {}

private:
    std::vector<const AircraftCard*> cards_;
};

} // namespace vyr::menu

#pragma once
// The mission creator: the map's minimap (drawn from its height grid), a squadron
// placed by a double click on it, and an edit panel for the squadron: aircraft type,
// side, number (1 to the places of its formation), whether the player flies it, air
// start or an airfield, compass heading, altitude and skill; then war or peace, winter
// and the hour, and Start, which stays disabled until one squadron is the player's.
//
//   MissionCreator       the page: the list of squadrons being built and the rules;
//   SquadronOnMap        a squadron's icon on the minimap (a button: click to edit);
//   SquadronPositionner  the edit panel.
//
// Headings: the stored startHeading turns the other way from a compass (the aircraft's
// rotation about up is −startHeading); the panel shows and takes compass degrees.
// The creator opens on the stored mission (its squadrons, war, winter, hour) so that the
// last one can be changed; nothing is stored until Start (StartMission writes the
// stored mission).

#include "game/Game.h"
#include "ui/menu/TextureTool.h"

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Button;
class Dropdown;
class Image;
class SceneObject;
class ScreenRect;
class SettingsStore;
class Slider;
class Text;
class TextField;
class Texture;
class Toggle;
} // namespace engine

namespace vyr {
class AircraftCard;
class AircraftsList;
class MapData;
} // namespace vyr

namespace vyr::menu {

class MissionCreator;
class ModsDropdown;
class TexturesDropdown;

class SquadronOnMap : public engine::Component {
public:
    MissionCreator* creator = nullptr;
    engine::Button* button = nullptr;
    engine::Text* details = nullptr;
    int hiddenId = -1;

    /// Shows the squadron's type and number, altitude (in the chosen unit), heading and skill.
    void StopEdit(const Game::Squadron& squad, bool isPlayers);
    static void DeclareFields(engine::FieldList&) {}
};

class SquadronPositionner : public engine::Component {
public:
    engine::Dropdown* aircraft = nullptr;
    engine::Toggle* ally = nullptr;
    engine::Toggle* axis = nullptr;
    engine::TextField* amount = nullptr;
    engine::Text* amountRange = nullptr;
    engine::Toggle* player = nullptr;
    engine::Dropdown* start = nullptr; ///< "In the air", then the map's airfields
    engine::TextField* headingInput = nullptr;
    engine::Slider* headingSlider = nullptr;
    engine::TextField* altitudeInput = nullptr;
    engine::Slider* altitudeSlider = nullptr;
    engine::TextField* difficultyInput = nullptr;
    engine::Slider* difficultySlider = nullptr;
    TexturesDropdown* texture = nullptr; ///< the squadron's paint, from the type's paint folder
    ModsDropdown* mods = nullptr;        ///< the squadron's load-out, one drop-down per station
    engine::Button* confirm = nullptr;

    void Build(MissionCreator& creator, const std::vector<std::string>& aircraftNames,
               const std::vector<std::string>& airfieldNames, engine::SettingsStore& store, TextureTool paints);
    /// The paint folder of the type chosen in the aircraft drop-down.
    std::function<std::string()> paintFolder;
    /// The type chosen in the aircraft drop-down (its stations fill the load-out).
    std::function<const AircraftCard*()> chosenCard;
    /// Fills the panel from a squadron and shows it.
    void EditSquad(const Game::Squadron& squad, int aircraftIndex, bool isPlayers);
    bool Open() const;
    void Hide();
    static void DeclareFields(engine::FieldList&) {}

private:
    MissionCreator* creator_ = nullptr;
};

class MissionCreator : public engine::Component {
public:
    static constexpr float kFirstAltitude = 500.0f, kFirstHeading = 0.0f, kFirstDifficulty = 0.4f;

    /// Paint files come from `dataFolder` (the player's data folder by default).
    void Build(engine::SettingsStore& store, const AircraftsList& list, const MapData* mapData,
               engine::DataFolder dataFolder = engine::DataFolder());

    /// A double click at `pointer` (screen pixels, y up, on a screen `screenWidth` wide):
    /// places a squadron when it falls on the minimap, in the left two thirds of the
    /// screen, while the edit panel is closed. True when one was placed.
    bool DoubleTap(engine::Vector2 pointer, float screenWidth);
    /// Places a new squadron at minimap-relative `r` (0…1 across, 0…1 up) and opens the
    /// panel on it: the selected type and side, one aircraft, the last confirmed altitude,
    /// heading and skill (500 m, 0, 40 % for the first).
    void PlaceAt(engine::Vector2 r);
    /// The panel's values into the squadron being edited (see the banner); text that is
    /// not a whole number keeps the squadron's value.
    void Confirm();
    /// Removes the squadron being edited.
    void Remove();
    /// Opens the panel on squadron `hiddenId`.
    void Edit(int hiddenId);
    /// Writes the stored mission and asks for the flying scene.
    void StartMission();

    const std::vector<Game::Squadron>& Squadrons() const { return squadrons_; }
    int PlayerId() const { return playerId_; }
    bool CanStart() const;
    /// The minimap's rectangle (its last drawn place on screen is where clicks land).
    engine::ScreenRect* MinimapRect() const { return minimapRect_; }
    SquadronPositionner* positionner = nullptr;
    engine::Toggle* war = nullptr;
    engine::Toggle* winter = nullptr;
    engine::Slider* hour = nullptr;
    engine::Button* startGame = nullptr;
    engine::Text* playerLabel = nullptr;

    /// The start gate (player toggle, label, Start) and the double clicks.
    void Update() override;
    static void DeclareFields(engine::FieldList&) {}

private:
    /// The squadron and its icon at minimap-relative r; its hiddenId.
    int Add(const Game::Squadron& squad, engine::Vector2 r);
    /// Where a squadron sits on the minimap (its airfield for a ground start).
    engine::Vector2 RelativeOf(const Game::Squadron& squad) const;
    /// The stored mission, as the last start left it, to change or fly again.
    void LoadStored(const AircraftsList& list);
    Game::Squadron* Find(int hiddenId);
    SquadronOnMap* IconOf(int hiddenId);
    const AircraftCard* SelectedCard() const;
    int IndexOfCard(const AircraftCard& card) const;
    void Gate();

    engine::SettingsStore* store_ = nullptr;
    const MapData* mapData_ = nullptr;
    std::vector<const AircraftCard*> cards_;
    engine::SceneObject* minimap_ = nullptr;
    engine::ScreenRect* minimapRect_ = nullptr;
    std::shared_ptr<engine::Texture> minimapTexture_;
    std::vector<Game::Squadron> squadrons_;
    std::vector<SquadronOnMap*> icons_;
    engine::Vector2 squadPos_{0.0f};
    engine::Vector2 minimapSize_{900.0f};
    float lastAltitude_ = kFirstAltitude, lastHeading_ = kFirstHeading, lastDifficulty_ = kFirstDifficulty;
    int playerId_ = -1;
    int editing_ = -1; ///< hiddenId of the squadron in the panel
    bool editingPlayers_ = false; ///< it is the player's (playerId_ is cleared meanwhile)
    // Double-click detection on the pointer.
    bool wasDown_ = false;
    double lastPress_ = -10.0;
    engine::Vector2 lastPressAt_{0.0f};
};

} // namespace vyr::menu

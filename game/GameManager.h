#pragma once
// GameManager: the one manager of a scene, on the scene object that also carries
// the scene's MapTool. When it wakes it applies the stored display settings, sets
// the game's flags, initializes the display units, replaces the global lists with
// empty ones, and — in a playable scene — has the player's camera or VR rig and
// the heads-up display made and turns the stored mission into squadrons of
// aircraft in the air or on the airfields. In a menu scene (playableScene false)
// it does only the set-up part.
//
// Awake sets the scene up in this order, each step relying on the ones before:
//   - the display: the stored "TargetFrameRate" (60), "Quality" (the current level)
//     and "RenderScale" (100, in percent) go into the engine's QualitySettings;
//   - the flags: fullElevator when "FullElevatorControl" is 1; controls Direct;
//     device Mobile, or VR when `vr`;
//   - the display units (UnitsConverter), read from the bound store;
//   - in a menu scene the cockpit and the outside are silent (−80 is stored under
//     "CockpitVolume" and "ExternalVolume");
//   - gm = this, map = the MapTool beside it, bound to mapData (no weather yet);
//   - the aircraft list, loaded when it is empty, with its cards brought up to date
//     (UpdateCards);
//   - the scene's lists start empty (Game::squadrons, Game::vyrObjects, the ally and
//     axis aircraft), and the map's airfields are made when `airfields` is empty;
//   - a menu scene stops here; a playable one gets the player's view (createVrRig,
//     or createPlayerCamera and createHud: seams, below) and then its mission
//     (CreateMission).
// Set the fields on an inactive object and activate it: Awake runs then.
//
// The manager's lists live where the simulated objects reach them: Game::squadrons,
// Game::vyrObjects, VyrAircraft::allyAircrafts/axisAircrafts, Game::refPos; war,
// device and gameUI are the object model's scene state (core/GameState.h), which
// Game extends with fullElevator and controls.
//
// Settings come from the game's bound store (Features::Store()); without one every
// read takes its default and nothing is written. Stored values come from a file the
// player can edit: a squadron that cannot be flown is reported, naming the key, and
// skipped (its index stays, empty, so indices still match the stored ids).

#include "aircraft/AircraftsList.h"
#include "aircraft/Squadron.h"
#include "game/Formation.h"
#include "game/Game.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentFolder.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "engine/store/DataFolder.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Rigidbody;
class Transform;
}

namespace vyr {

class Airfield;
class MapData;
class MapTool;
class VyrAircraft;

class GameManager : public engine::Component {
public:
    // Template settings.
    bool playableScene = true; ///< false in menu scenes: set-up only
    bool vr = false;           ///< the scene is the VR build
    /// Content folder that the aircraft list, templates and formations load from.
    std::filesystem::path contentRoot = engine::ContentFolder();
    /// Content id of the aircraft list, loaded at wake-up when `list` is empty.
    std::string listId = "aircraft/list";
    /// Every aircraft type; squadrons refer to cards by index here.
    AircraftsList list;
    /// The content the list's cards point into; made from contentRoot when null. Shared so
    /// that a builder that loaded the list first can hand both over.
    std::shared_ptr<engine::AssetDatabase> assets;
    engine::Transform* mapTr = nullptr; ///< the terrain root (null: no map)
    MapData* mapData = nullptr;          ///< the map's data (null: no map, sea level everywhere)
    /// The map's airfields, indexed by Squadron::airfield; made from mapData when empty.
    std::vector<Airfield*> airfields;
    engine::Rigidbody* mapRb = nullptr; ///< the body shared by every object under the map
    /// Where screenshots go (its "Captures" folder).
    engine::DataFolder dataFolder;

    // Seams: what other subsystems build, filled by whoever assembles the scene. Each
    // runs once at its step when set; unset, the step makes nothing (headless).
    std::function<void(GameManager&)> createVrRig;        ///< step 14, VR
    std::function<void(GameManager&)> createPlayerCamera; ///< step 14, flat screen
    std::function<void(GameManager&)> createHud;          ///< step 14, flat screen, after the camera
    std::function<void(GameManager&)> createListener;     ///< before the first frame, playable scenes
    /// Writes a capture of the screen at `superSize` × its resolution to a PNG file; false
    /// with `error` when it cannot. Set by the window (null headless).
    static inline std::function<bool(const std::filesystem::path& file, int superSize, std::string& error)>
        captureScreen;

    // Static state.
    static inline engine::Ref<GameManager> gm; ///< the scene's manager
    static inline engine::Ref<MapTool> map;    ///< its terrain height look-up

    /// Most squadrons a stored mission is read with (a hand-edited count could stall the start).
    static constexpr int kMaxSquadrons = 256;
    /// m: height above the terrain of an aircraft that found no parking place on its airfield.
    static constexpr float kOverflowHeight = 500.0f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Stores "FirstGame" = 1, sets war = ("War" is 1), then loads and spawns squadrons
    /// 0 … "SquadronsAmount" − 1 (none when the key is missing). A squadron that cannot be
    /// flown — see Squadron::LoadSquadron, and an "Airfield" that names no airfield — is
    /// reported naming the key and left empty at its index.
    void CreateMission();

    /// Spawns squad.amount aircraft (SpawnAircraft for wing 0, 1, …) as the next squadron
    /// of Game::squadrons (its id becomes that index) and returns it; its `aircrafts` holds
    /// the ones spawned. Null without a manager.
    static std::shared_ptr<Game::Squadron> SpawnSquadron(const Game::Squadron& squad);

    /// One aircraft of `squad` (which must be the record its aircraft share), or null
    /// (reported) when the card's template or its VyrAircraft is missing, or the squadron's
    /// airfield does not exist.
    /// Air start (airfield < 0): at startPosition, rotated −startHeading degrees about world
    /// up, moved by the formation slot of `wing` in the aircraft's own axes.
    /// Airfield start: at the airfield's next parking place: (x + template x, terrain height
    /// + template y, z + template z), rotation = the place's × the template's. With every
    /// place taken (reported) the aircraft starts in the air kOverflowHeight above the
    /// runway centre, along the runway, at the next of the airfield's air slots (formation
    /// offsets).
    /// Then squadron = squad, placeInSquad = wing, card = the squadron's; the aircraft
    /// initializes itself before its first frame.
    static VyrAircraft* SpawnAircraft(const std::shared_ptr<Game::Squadron>& squad, int wing);

    /// Squadron `id` read from the bound store (Features::Store()) with the scene's manager's
    /// aircraft list (an empty list without a manager); without a store, reported, the
    /// record's defaults with the first airfield.
    static Game::Squadron LoadSquadron(int id);

    /// The active control scheme (Game::Controls()).
    static Game::ControlsMode Controls() { return Game::Controls(); }

    /// Saves a capture of the screen (twice its resolution, or its own when the renderer
    /// cannot) as "Captures/Capture<n>.png" in the data folder, n = stored "Screenshots"
    /// (0) or the next number whose file does not exist yet, and stores "Screenshots" =
    /// n + 1. Returns the file, or nothing (reported) without a screen or on failure.
    static std::optional<std::filesystem::path> ScreenShot();

    /// The formation of a card (cached; the card's "formation" id); null when it has none
    /// or it does not load (reported once).
    const Formation* FormationOf(const AircraftCard& card);
    /// The template of a card (cached); null when it does not load (reported once).
    const engine::Template* TemplateOf(const AircraftCard& card);

    static void DeclareFields(engine::FieldList& f);

private:
    void ApplyDisplaySettings();
    /// Next free air slot of an airfield whose parking places are all taken.
    int NextOverflowSlot(int airfield);

    std::map<std::string, engine::Template> templates_;
    std::map<std::string, std::optional<Formation>> formations_;
    std::vector<int> overflowSlots_;
};

} // namespace vyr

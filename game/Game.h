#pragma once
// Game: the scene-wide state that every simulated object reaches — whether the
// mission is a war mission, the list of every initialized simulated object, and
// the map's transform and rigid body, which objects placed under the map share.
//
// Header-only on purpose: the object model registers itself here, and the game
// manager that fills the rest of this state builds on the object model, so a
// library of its own would make a link cycle.
//
// The list holds references that know when their object died: entries of
// destroyed objects (debris ends after a while) are pruned whenever an object
// registers and on PruneVyrObjects, so walkers never meet more dead entries
// than were destroyed since the last registration. Main thread only.

#include "engine/math/Types.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace vyr {

class VyrObject;

class Game {
public:
    /// An aircraft's side; its tag is TeamTag(team).
    enum class Team { Ally = 0, Axis = 1, Neutral = 2 };

    /// "Ally", "Axis" or "Neutral"; "Neutral" for a value outside the enumeration.
    static const char* TeamTag(Team team)
    {
        switch (team) {
        case Team::Ally: return "Ally";
        case Team::Axis: return "Axis";
        default: return "Neutral";
        }
    }

    /// One squadron of a mission: its stored form and what its aircraft take from it.
    /// Defined in game/Squadron.h (it carries an AircraftCard, whose header needs this one).
    struct Squadron;

    /// Numbers every Squadron record made during the program's run (its hiddenId); only grows.
    static inline int idCounter = 0;

    /// The spawned squadrons of the scene, in stored order: index = Squadron::id =
    /// VyrAircraft::squadronId. Each record's `aircrafts` is that squadron's array of
    /// aircraft by place. Replaced by an empty list whenever a game manager wakes.
    static inline std::vector<std::shared_ptr<Squadron>> squadrons;

    /// Which screen the game shows.
    enum class GameUI { Game = 0, PauseMenu = 1, CamerasEditor = 2, PhotoMode = 3 };

    /// What the game runs on; set when the game manager wakes.
    enum class Device { PC = 0, Mobile = 1, VR = 2 };
    /// How the player's stick reaches the aircraft: straight through, by steering the
    /// nose to where the camera looks, or with the mouse as a stick.
    enum class ControlsMode { Direct = 0, Tracking = 1, MouseStick = 2 };

    static inline Device device = Device::PC;
    /// The chosen control scheme (the game manager sets Direct when it wakes).
    static inline ControlsMode controls = ControlsMode::Direct;
    /// Full elevator authority for the player instead of the angle-of-attack regulator.
    static inline bool fullElevator = false;
    /// Mirrors of the player's side that the flight controls need but cannot include:
    /// whether the player sits in a pilot seat (the player manager sets it on every seat
    /// change) and the player camera's direction mode (3 = the camera steers the nose).
    static inline bool playerInPilotSeat = false;
    static inline int cameraDirectionMode = 0;

    /// The active control scheme: Direct whenever a menu, editor or photo screen is up
    /// or the player is not in a pilot seat, and Direct for Tracking while the camera is
    /// not in its steering mode; else the chosen scheme.
    static ControlsMode Controls()
    {
        if (gameUI != GameUI::Game || !playerInPilotSeat) return ControlsMode::Direct;
        if (controls == ControlsMode::Tracking && cameraDirectionMode != 3) return ControlsMode::Direct;
        return controls;
    }

    /// War mission: objects marked war-only exist only when this is set.
    static inline bool war = false;
    /// False in authoring tools: objects then only find their references and create
    /// nothing (no layers, bodies or auxiliary components).
    static inline bool isPlaying = true;

    /// False in menu scenes (the game manager sets it from its own setting): pause
    /// and the player's seat do nothing there.
    static inline bool playableScene = true;
    /// The screen that is up; set with the pause state.
    static inline GameUI gameUI = GameUI::Game;
    /// m, world: where the map's root is now, i.e. the total shift the floating origin
    /// has applied so far. A map point p sits at p + refPos in the world.
    static inline engine::Vector3 refPos{0.0f};

    /// Every initialized simulated object, in registration order. Entries may be dead
    /// (their object destroyed since the last prune): check Get() before use.
    static inline std::vector<engine::Ref<VyrObject>> vyrObjects;

    /// Appends an object after pruning the dead entries; an object already listed is
    /// not listed twice (a blast would hit it twice).
    static void AddVyrObject(engine::Ref<VyrObject> object)
    {
        PruneVyrObjects();
        if (!object) return;
        for (const engine::Ref<VyrObject>& r : vyrObjects)
            if (r == object) return;
        vyrObjects.push_back(std::move(object));
    }

    /// Removes an object's entry (and every dead one); nothing when it is not listed.
    static void RemoveVyrObject(const VyrObject* object)
    {
        std::erase_if(vyrObjects, [object](const engine::Ref<VyrObject>& r) { return r.Is(object) || !r; });
    }

    static void PruneVyrObjects()
    {
        std::erase_if(vyrObjects, [](const engine::Ref<VyrObject>& r) { return !r; });
    }

    /// Binds the map: its root transform and the body shared by every object below it
    /// (either may be null). The references let go by themselves when the map is destroyed.
    static void SetMap(engine::Transform* mapTr, engine::Rigidbody* mapRb)
    {
        mapObject_ = mapTr ? &mapTr->Object() : nullptr;
        mapRb_ = mapRb;
    }
    /// The map's root transform, or null when there is no map (or it was destroyed).
    static engine::Transform* MapTr()
    {
        engine::SceneObject* o = mapObject_.Get();
        return o ? &o->GetTransform() : nullptr;
    }
    /// The map's rigid body, or null.
    static engine::Rigidbody* MapRb() { return mapRb_.Get(); }

    /// Back to the state of a fresh program run (a new scene, a test).
    static void Reset()
    {
        war = false;
        isPlaying = true;
        playableScene = true;
        gameUI = GameUI::Game;
        device = Device::PC;
        controls = ControlsMode::Direct;
        fullElevator = false;
        playerInPilotSeat = false;
        cameraDirectionMode = 0;
        refPos = engine::Vector3(0.0f);
        vyrObjects.clear();
        squadrons.clear();
        mapObject_ = nullptr;
        mapRb_ = nullptr;
    }

private:
    static inline engine::Ref<engine::SceneObject> mapObject_;
    static inline engine::Ref<engine::Rigidbody> mapRb_;
};

} // namespace vyr

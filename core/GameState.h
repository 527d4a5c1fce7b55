#pragma once
// GameState: the scene-wide state that every simulated object reaches — whether the
// mission is a war mission, the list of every initialized simulated object, the
// map's transform and rigid body, which objects placed under the map share, the
// sides, the screen that is up and the device the game runs on.
//
// It sits with the object model because the object model reads and fills it (an
// object registers itself here when it initializes); the game manager (game/Game.h,
// class Game, which extends this one with the mission and the player's control
// scheme) sets the rest when it wakes. Game::war and GameState::war are the same
// value: code above the game layer names it through Game, code below through
// GameState.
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
#include <vector>

namespace vyr {

class VyrObject;

class GameState {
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
    /// Defined in aircraft/Squadron.h (it carries an AircraftCard, and each aircraft
    /// takes its team, skill, start and load-out from it); named Game::Squadron above.
    struct Squadron;

    /// Numbers every Squadron record made during the program's run (its hiddenId); only grows.
    static inline int idCounter = 0;

    /// Which screen the game shows.
    enum class GameUI { Game = 0, PauseMenu = 1, CamerasEditor = 2, PhotoMode = 3 };

    /// What the game runs on; set when the game manager wakes.
    enum class Device { PC = 0, Mobile = 1, VR = 2 };
    static inline Device device = Device::PC;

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

    /// This state back to that of a fresh program run (a new scene, a test); Game::Reset
    /// also resets the game's own part.
    static void Reset()
    {
        war = false;
        isPlaying = true;
        playableScene = true;
        gameUI = GameUI::Game;
        device = Device::PC;
        refPos = engine::Vector3(0.0f);
        vyrObjects.clear();
        mapObject_ = nullptr;
        mapRb_ = nullptr;
    }

private:
    static inline engine::Ref<engine::SceneObject> mapObject_;
    static inline engine::Ref<engine::Rigidbody> mapRb_;
};

} // namespace vyr

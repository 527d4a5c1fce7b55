#pragma once
// PlayerActions: the player's input actions. It owns the main set "Actions" (maps
// "Seat", "Pilot", "Gunner", "General", "Bombardier") and the menu set "MenuActions"
// (map "General"), loaded from content/input, attaches the handlers of the discrete
// commands, and switches the maps so that only the controls of the occupied seat
// kind are live:
//   - "General" always;
//   - while paused, no seat map at all;
//   - otherwise "Seat" while the game display is up (no pause menu, camera editor or
//     photo mode), and "Pilot", "Gunner" or "Bombardier" for the matching seat kind.
// The switch runs on every seat change of the player manager and every pause change.
//
// Continuous inputs (stick, throttle levers, flaps axis, triggers, gunner aim) are not
// handled here: the flight controls, seats and camera poll them through General(),
// Pilot(), Gunner() and Bombardier(), finding each action once (FindAction) and keeping
// the pointer. Press is an action's performed event, release its cancelled event; a
// value action's change is its performed event (and, for the throttle lever, the
// cancelled event that brings it back to 0).
//
// The throttle has three ways in. The gamepad's trigger ("Pilot/Throttle") sets the
// lever where the trigger is; a flight stick's lever ("Pilot/ThrottleLever", an axis
// −1 back … 1 forward) sets it at (v + 1) / 2. A keyboard has no lever, so "Pilot/ThrottleStep" (an
// axis: Page Down/Page Up and the bracket keys) moves the lever from where it is,
// at throttleStepRate per second while held; both go through SetThrottle.
//
// Who may command: the flying commands (engines, gear, flaps, canopy, air brakes, bomb
// bay, bomb, rocket, throttle) need PlayerAvailable(): an aircraft that still has its
// pilot and a conscious player. The crew's own commands (reload, bail-out, bombsight)
// need only an aircraft and a conscious player: a gunner can still bail out of an
// aircraft whose pilot is dead.
//
// One instance per scene; the static operations work with none (they then do nothing
// or return null). Main thread only.

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Event.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class InputAction;
class InputActionAsset;
class InputActionMap;
class InputSystem;
} // namespace engine

namespace vyr {

class PlayerActions : public engine::Component {
public:
    /// The named commands of Action(name).
    enum class Command {
        None,
        Reload,
        Rocket,
        Bomb,
        BombBay,
        BombsightMode,
        BombsightInterval,
        BombsightQuantity,
        BombsightRelease,
        StartBailout,
        CancelBailout,
        Engines,
        AirBrakes,
        LandingGear,
        Canopy,
    };

    PlayerActions();
    ~PlayerActions() override;

    /// The live component, or null.
    static inline PlayerActions* instance = nullptr;
    /// The main set "Actions" and the menu set "MenuActions"; created at Awake.
    std::unique_ptr<engine::InputActionAsset> actions;
    std::unique_ptr<engine::InputActionAsset> menuActions;

    /// The content folder the sets are loaded from ("<root>/input/Actions.json"); the
    /// process's content folder until set.
    static void SetContentRoot(const std::filesystem::path& root);
    /// The input service the sets attach to; null (the default) is InputSystem::Shared().
    static void SetInputSystem(engine::InputSystem* system);

    /// Seam of the heads-up display (empty: the command does nothing). Flips the heads-up display's hidden state; called only while the stored setting
    /// "HideUI" is not 0.
    static inline std::function<void()> toggleHideUI;

    /// The maps of the live instance's main set, or null without one.
    static engine::InputActionMap* General();
    static engine::InputActionMap* Pilot();
    static engine::InputActionMap* Gunner();
    static engine::InputActionMap* Bombardier();
    static engine::InputActionMap* Seat();
    /// The live instance's main set, or null: the player's flying controls bind their actions here.
    static engine::InputActionAsset* Asset();

    /// The player has an aircraft that still has its pilot, and the player's crew
    /// member is conscious.
    static bool PlayerAvailable();
    /// The player has an aircraft and the player's crew member is conscious.
    static bool CrewAvailable();

    /// The command named `name` (table of the banner); Command::None for any other.
    static Command CommandOf(std::string_view name);
    /// Runs a named command; nothing for an unknown name or when the player may not
    /// give it (see the banner). Also called by the bombsight display's buttons.
    static void Action(std::string_view name);
    static void Run(Command command);
    /// The throttle lever, 0…1: SetThrottle on the player's aircraft if PlayerAvailable().
    static void SetThrottle(float thr);
    /// Lever travel of a held throttle key. unit: 1/s (scaled time: slow motion slows it)
    static constexpr float throttleStepRate = 0.5f;
    /// Moves the player's lever by `delta` from where it is, through SetThrottle (which
    /// keeps it within 0…1 and needs PlayerAvailable()); a zero or NaN delta does nothing.
    static void StepThrottle(float delta);
    /// The menu's Cancel (Esc): leaves the pause menu back to the game (cockpit view if
    /// that was the view, else external), or pauses with the pause menu.
    static void Escape();

    /// Enables the maps of the current seat kind and pause state (see the banner).
    void UpdateActions();

    /// Becomes `instance`; loads both sets, attaches and enables them.
    void Awake() override;
    /// Maps follow the seat and pause again (after a disable).
    void OnEnable() override;
    /// Both sets off.
    void OnDisable() override;
    /// Attaches the handlers and subscribes UpdateActions to seat and pause changes.
    void Start() override;
    /// Moves the lever while a throttle key is held.
    void Update() override;
    void OnDestroy() override;

    static void DeclareFields(engine::FieldList&) {}

private:
    void AttachHandlers();
    /// Subscribes `handler` to the press (performed) of action "Map/Action" of `set`.
    void OnPress(engine::InputActionAsset& set, std::string_view action, std::function<void()> handler);
    void OnRelease(engine::InputActionAsset& set, std::string_view action, std::function<void()> handler);
    engine::InputAction* Find(engine::InputActionAsset& set, std::string_view action);

    struct Subscription {
        engine::InputAction* action;
        bool performed;
        uint32_t handle;
    };
    std::vector<Subscription> subscriptions_;
    engine::InputAction* throttleStep_ = nullptr; ///< "Pilot/ThrottleStep", found at Start
    uint32_t seatHandle_ = 0;
    uint32_t pauseHandle_ = 0;
    bool started_ = false;
};

} // namespace vyr

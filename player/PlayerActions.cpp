#include "player/PlayerActions.h"

#include "aircraft/BombardierSeat.h"
#include "player/GunnerInputs.h"

#include "aircraft/VyrAircraft.h"
#include "core/Features.h"
#include "core/TimeManager.h"
#include "core/VyrComplex.h"
#include "crew/CrewMember.h"
#include "crew/CrewSeat.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "player/CameraCommands.h"
#include "player/PlayerFlightControls.h"
#include "player/PlayerManager.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentFolder.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Scalar.h"
#include "engine/scene/Debug.h"
#include "engine/scene/DebugDraw.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "engine/store/SettingsStore.h"

#include <cmath>
#include <string>

namespace vyr {

namespace {

// The content folder until the game sets another.
std::filesystem::path& ContentRoot()
{
    static std::filesystem::path root = engine::ContentFolder();
    return root;
}

engine::InputSystem* inputSystem = nullptr;

engine::InputSystem& Input() { return inputSystem ? *inputSystem : engine::InputSystem::Shared(); }

engine::InputActionMap* MapOf(const char* name)
{
    PlayerActions* p = PlayerActions::instance;
    return p && p->actions ? p->actions->FindMap(name) : nullptr;
}

// The crew member `index` of the player's object, or null.
CrewMember* CrewOfPlayerObject(int index)
{
    const VyrComplex* complex = PlayerManager::player.complex;
    if (!complex || index < 0 || size_t(index) >= complex->crew.size()) return nullptr;
    return complex->crew[size_t(index)];
}

bool IsCrewCommand(PlayerActions::Command c)
{
    using C = PlayerActions::Command;
    return c == C::Reload || c == C::StartBailout || c == C::CancelBailout || c == C::BombsightMode ||
           c == C::BombsightInterval || c == C::BombsightQuantity || c == C::BombsightRelease;
}

} // namespace

PlayerActions::PlayerActions() = default;
PlayerActions::~PlayerActions() = default;

void PlayerActions::SetContentRoot(const std::filesystem::path& root) { ContentRoot() = root; }
void PlayerActions::SetInputSystem(engine::InputSystem* system) { inputSystem = system; }

engine::InputActionMap* PlayerActions::General() { return MapOf("General"); }
engine::InputActionMap* PlayerActions::Pilot() { return MapOf("Pilot"); }
engine::InputActionMap* PlayerActions::Gunner() { return MapOf("Gunner"); }
engine::InputActionMap* PlayerActions::Bombardier() { return MapOf("Bombardier"); }
engine::InputActionMap* PlayerActions::Seat() { return MapOf("Seat"); }
engine::InputActionAsset* PlayerActions::Asset() { return instance ? instance->actions.get() : nullptr; }

bool PlayerActions::CrewAvailable()
{
    const CrewMember* crew = PlayerManager::Crew();
    return PlayerManager::Aircraft() && crew && !crew->humanBody.gloc;
}

bool PlayerActions::PlayerAvailable() { return CrewAvailable() && PlayerManager::Aircraft()->hasPilot; }

PlayerActions::Command PlayerActions::CommandOf(std::string_view name)
{
    struct Entry {
        std::string_view name;
        Command command;
    };
    static constexpr Entry kCommands[] = {
        {"Reload", Command::Reload},
        {"Rocket", Command::Rocket},
        {"Bomb", Command::Bomb},
        {"BombBay", Command::BombBay},
        {"BombsightMode", Command::BombsightMode},
        {"BombsightInterval", Command::BombsightInterval},
        {"BombsightQuantity", Command::BombsightQuantity},
        {"BombsightRelease", Command::BombsightRelease},
        {"StartBailout", Command::StartBailout},
        {"CancelBailout", Command::CancelBailout},
        {"Engines", Command::Engines},
        {"AirBrakes", Command::AirBrakes},
        {"LandingGear", Command::LandingGear},
        {"Canopy", Command::Canopy},
    };
    for (const Entry& e : kCommands)
        if (e.name == name) return e.command;
    return Command::None;
}

void PlayerActions::Action(std::string_view name) { Run(CommandOf(name)); }

void PlayerActions::Run(Command command)
{
    if (command == Command::None) return;
    if (IsCrewCommand(command) ? !CrewAvailable() : !PlayerAvailable()) return;
    VyrAircraft& aircraft = *PlayerManager::Aircraft();
    switch (command) {
    case Command::Reload:
        if (CrewSeat* seat = PlayerManager::Crew()->Seat()) seat->TryReload();
        break;
    case Command::Rocket: VyrAircraft::FireRocket(aircraft); break;
    case Command::Bomb: VyrAircraft::DropBomb(aircraft); break;
    case Command::BombBay: VyrAircraft::SetBombBay(aircraft); break;
    // An aircraft without a bombardier's sight ignores these.
    case Command::BombsightMode:
        if (aircraft.bombSight) aircraft.bombSight->ToggleMode();
        break;
    case Command::BombsightInterval:
        if (aircraft.bombSight) aircraft.bombSight->ToggleInterval();
        break;
    case Command::BombsightQuantity:
        if (aircraft.bombSight) aircraft.bombSight->ToggleAmount();
        break;
    case Command::BombsightRelease:
        if (aircraft.bombSight) aircraft.bombSight->StartReleaseSequence();
        break;
    case Command::StartBailout:
        // Each crew member jumps after his own short delay, so they do not leave as one.
        for (CrewMember* c : aircraft.crew)
            if (c) c->StartBailout(engine::Random::Shared().Range(0.1f, 1.0f));
        break;
    case Command::CancelBailout:
        for (CrewMember* c : aircraft.crew)
            if (c) c->CancelBailout();
        break;
    case Command::Engines: VyrAircraft::SetEngines(aircraft); break;
    case Command::AirBrakes: VyrAircraft::SetAirBrakes(aircraft); break;
    case Command::LandingGear: VyrAircraft::SetGear(aircraft); break;
    case Command::Canopy: VyrAircraft::SetCanopy(aircraft); break;
    case Command::None: break;
    }
}

void PlayerActions::SetThrottle(float thr)
{
    if (!PlayerAvailable()) return;
    VyrAircraft::SetThrottle(*PlayerManager::Aircraft(), thr);
}

void PlayerActions::StepThrottle(float delta)
{
    if (!PlayerAvailable() || !(std::abs(delta) > 0.0f)) return;
    SetThrottle(PlayerManager::Aircraft()->throttle + delta);
}

void PlayerActions::Escape()
{
    if (Game::gameUI == Game::GameUI::PauseMenu) {
        const bool cockpit = CameraCommands::ViewMode() == 1;
        TimeManager::SetPause(false, Game::GameUI::Game);
        CameraCommands::SetView(cockpit ? 1 : 0);
    } else {
        TimeManager::SetPause(true, Game::GameUI::PauseMenu);
    }
}

void PlayerActions::UpdateActions()
{
    if (!actions) return;
    auto set = [this](const char* name, bool on) {
        if (engine::InputActionMap* m = actions->FindMap(name)) m->SetEnabled(on);
    };
    set("General", true);
    const bool live = !TimeManager::paused;
    const SeatInterface seat = PlayerManager::seatInterface;
    set("Seat", live && Game::gameUI == Game::GameUI::Game);
    set("Pilot", live && seat == SeatInterface::Pilot);
    set("Gunner", live && seat == SeatInterface::Gunner);
    set("Bombardier", live && seat == SeatInterface::Bombardier);
}

void PlayerActions::Awake()
{
    instance = this;
    engine::AssetDatabase db(ContentRoot());
    engine::ErrorReport report;
    actions = engine::InputActionAsset::Load(db, "input/Actions", report);
    menuActions = engine::InputActionAsset::Load(db, "input/MenuActions", report);
    Input().Attach(*actions, report);
    Input().Attach(*menuActions, report);
    actions->Enable();
    menuActions->Enable();
    // The flight controls poll the stick, triggers and levers from this set.
    PlayerFlightControls::BindActions(*actions);
    GunnerInputs::Bind(*actions);
    if (const engine::SettingsStore* store = Features::Store()) PlayerFlightControls::ReadSettings(*store);
    // Broken bindings are left out and reported; the rest of the controls work.
    for (const auto& e : report.Errors()) engine::Debug::LogError(e.ToString(), Name());
}

void PlayerActions::OnEnable()
{
    if (!started_) return;
    if (menuActions) menuActions->Enable();
    UpdateActions();
}

void PlayerActions::OnDisable()
{
    if (actions) actions->Disable();
    if (menuActions) menuActions->Disable();
}

engine::InputAction* PlayerActions::Find(engine::InputActionAsset& set, std::string_view action)
{
    engine::InputAction* a = set.FindAction(action);
    if (!a) engine::Debug::LogError(set.File() + ": the action \"" + std::string(action) + "\" is missing", Name());
    return a;
}

void PlayerActions::OnPress(engine::InputActionAsset& set, std::string_view action, std::function<void()> handler)
{
    if (engine::InputAction* a = Find(set, action))
        subscriptions_.push_back({a, true, a->performed.Subscribe([h = std::move(handler)](engine::InputAction&) { h(); })});
}

void PlayerActions::OnRelease(engine::InputActionAsset& set, std::string_view action, std::function<void()> handler)
{
    if (engine::InputAction* a = Find(set, action))
        subscriptions_.push_back({a, false, a->cancelled.Subscribe([h = std::move(handler)](engine::InputAction&) { h(); })});
}

void PlayerActions::AttachHandlers()
{
    engine::InputActionAsset& main = *actions;
    auto command = [](Command c) { return [c] { Run(c); }; };

    // Seat.
    OnPress(main, "Seat/Reload", command(Command::Reload));
    OnPress(main, "Seat/BailOut", command(Command::StartBailout));
    OnRelease(main, "Seat/BailOut", command(Command::CancelBailout));

    // Pilot. The lever's return to rest is a change too: releasing the trigger closes it.
    // The map going off (a pause, another seat) is no release: the throttle stays.
    if (engine::InputAction* throttle = Find(main, "Pilot/Throttle")) {
        auto onChange = [](engine::InputAction& a) {
            if (a.Enabled()) SetThrottle(a.ReadValue<float>());
        };
        subscriptions_.push_back({throttle, true, throttle->performed.Subscribe(onChange)});
        subscriptions_.push_back({throttle, false, throttle->cancelled.Subscribe(onChange)});
    }
    // A flight stick's throttle lever, −1 (back) … 1 (forward) over the whole lever. Its rest
    // at 0 raises nothing, so a stick with no such axis (read as 0) leaves the throttle alone.
    if (engine::InputAction* lever = Find(main, "Pilot/ThrottleLever")) {
        auto onChange = [](engine::InputAction& a) {
            if (a.Enabled()) SetThrottle((a.ReadValue<float>() + 1.0f) * 0.5f);
        };
        subscriptions_.push_back({lever, true, lever->performed.Subscribe(onChange)});
        subscriptions_.push_back({lever, false, lever->cancelled.Subscribe(onChange)});
    }
    // Polled each frame (Update): a held key moves the lever on every frame, not on a change.
    throttleStep_ = Find(main, "Pilot/ThrottleStep");
    OnPress(main, "Pilot/Bomb", command(Command::Bomb));
    OnPress(main, "Pilot/Rocket", command(Command::Rocket));
    OnPress(main, "Pilot/LandingGear", command(Command::LandingGear));
    OnPress(main, "Pilot/Airbrakes", command(Command::AirBrakes));
    OnPress(main, "Pilot/BombBay", command(Command::BombBay));
    OnPress(main, "Pilot/EngineToggle", command(Command::Engines));
    OnPress(main, "Pilot/Canopy", command(Command::Canopy));
    OnPress(main, "Pilot/Dynamic", [] { CameraCommands::ToggleDynamic(); });

    // Bombardier.
    OnPress(main, "Bombardier/Mode", command(Command::BombsightMode));
    OnPress(main, "Bombardier/Interval", command(Command::BombsightInterval));
    OnPress(main, "Bombardier/Quantity", command(Command::BombsightQuantity));
    OnPress(main, "Bombardier/Bomb", command(Command::Bomb));
    OnPress(main, "Bombardier/BombBay", command(Command::BombBay));
    OnPress(main, "Bombardier/Release", command(Command::BombsightRelease));

    // General: crew members, seats, camera, time, aircraft switching.
    OnPress(main, "General/SwitchPilot", [] { PlayerManager::SetPlayer(CrewOfPlayerObject(0)); });
    static constexpr const char* kGunners[] = {"General/SwitchGunner1", "General/SwitchGunner2",
                                               "General/SwitchGunner3", "General/SwitchGunner4"};
    for (int i = 0; i < 4; ++i)
        OnPress(main, kGunners[i], [i] { PlayerManager::SetPlayer(CrewOfPlayerObject(i + 1)); });
    OnPress(main, "General/SwitchSeat", [] {
        if (const CrewMember* crew = PlayerManager::Crew(); crew && !crew->seats.empty())
            PlayerManager::SetSeat((crew->currentSeat + 1) % int(crew->seats.size()));
    });
    OnPress(main, "General/ToggleViewMode", [] { CameraCommands::SetView(CameraCommands::ViewMode() == 0 ? 1 : 0); });
    OnPress(main, "General/ResetCamera", [] { CameraCommands::ResetView(false); });
    OnPress(main, "General/Aim", [] { CameraCommands::Zoom(); });
    if (engine::InputAction* zoomAxis = Find(main, "General/ZoomAxis"))
        subscriptions_.push_back({zoomAxis, true, zoomAxis->performed.Subscribe([](engine::InputAction& a) {
                                      CameraCommands::SetFov(engine::Clamp01((a.ReadValue<float>() + 1.0f) * 0.5f));
                                  })});
    if (engine::InputAction* timeScale = Find(main, "General/TimeScale"))
        subscriptions_.push_back({timeScale, true, timeScale->performed.Subscribe([](engine::InputAction& a) {
                                      TimeManager::SetSlowMo(engine::InverseLerp(1.0f, -1.0f, a.ReadValue<float>()));
                                  })});
    OnPress(main, "General/BombardierView", [] {
        if (const VyrAircraft* a = PlayerManager::Aircraft()) PlayerManager::SetSeat(SeatPath{a->bombardierPath.crew, a->bombardierPath.seat});
    });
    OnPress(main, "General/LookAround", [] { CameraCommands::ToggleLookAround(true); });
    OnRelease(main, "General/LookAround", [] { CameraCommands::ToggleLookAround(false); });
    OnPress(main, "General/Screenshot", [] { GameManager::ScreenShot(); });
    OnPress(main, "General/FreeView", [] {
        TimeManager::SetPause(true, Game::GameUI::PhotoMode);
        CameraCommands::SetView(2);
    });
    OnPress(main, "General/Pause", [] { TimeManager::SetPause(!TimeManager::paused, Game::gameUI); });
    OnPress(main, "General/TimeAcceleration", [] { TimeManager::NextTimeAcceleration(); });
    OnPress(main, "General/CamerasEditor", [] { TimeManager::SetPause(TimeManager::paused, Game::GameUI::CamerasEditor); });
    OnPress(main, "General/HideUI", [] {
        const engine::SettingsStore* store = Features::Store();
        if (store && store->GetInt("HideUI", 0) != 0 && toggleHideUI) toggleHideUI();
    });
    // The developer's view of forces and rays (engine/scene/DebugDraw.h), drawn by the window.
    OnPress(main, "General/DebugDraw", [] {
        engine::DebugDraw& draw = engine::DebugDraw::Shared();
        draw.SetOn(!draw.On());
    });
    static constexpr const char* kCustoms[] = {"General/CustomCam1", "General/CustomCam2", "General/CustomCam3",
                                               "General/CustomCam4", "General/CustomCam5", "General/CustomCam6"};
    for (int i = 0; i < 6; ++i) OnPress(main, kCustoms[i], [i] { CameraCommands::SetView(-(i + 1)); });
    OnPress(main, "General/NextSquadron", [] { PlayerManager::NextSquadron(1); });
    OnPress(main, "General/PreviousSquadron", [] { PlayerManager::NextSquadron(-1); });
    OnPress(main, "General/NextWing", [] { PlayerManager::NextWing(1); });
    OnPress(main, "General/PreviousWing", [] { PlayerManager::NextWing(-1); });

    // The time manager polls the relative slow-motion input once a frame.
    if (engine::InputAction* relative = Find(main, "General/TimeScaleRelative"))
        TimeManager::timeScaleInput = [relative] { return relative->ReadValue<float>(); };

    // Menu.
    if (menuActions) OnPress(*menuActions, "General/Cancel", [] { Escape(); });
}

void PlayerActions::Start()
{
    if (!actions) return;
    AttachHandlers();
    seatHandle_ = PlayerManager::OnSeatChangeEvent.Subscribe([this] { UpdateActions(); });
    pauseHandle_ = TimeManager::OnPauseEvent.Subscribe([this] { UpdateActions(); });
    started_ = true;
    UpdateActions();
}

void PlayerActions::Update()
{
    if (!throttleStep_ || !throttleStep_->Enabled()) return;
    const float step = throttleStep_->ReadValue<float>();
    if (step != 0.0f) StepThrottle(step * throttleStepRate * GetScene().GetTime().deltaTime);
}

void PlayerActions::OnDestroy()
{
    throttleStep_ = nullptr;
    for (const Subscription& s : subscriptions_) (s.performed ? s.action->performed : s.action->cancelled).Unsubscribe(s.handle);
    subscriptions_.clear();
    if (seatHandle_) PlayerManager::OnSeatChangeEvent.Unsubscribe(seatHandle_);
    if (pauseHandle_) TimeManager::OnPauseEvent.Unsubscribe(pauseHandle_);
    if (started_) TimeManager::timeScaleInput = nullptr;
    if (instance == this) {
        instance = nullptr;
        PlayerFlightControls::UnbindActions();
        GunnerInputs::Unbind();
    }
    // The sets detach themselves from the input service when they go.
    actions.reset();
    menuActions.reset();
}

} // namespace vyr

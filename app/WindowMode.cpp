#include "app/WindowMode.h"

#include "app/GameSetup.h"
#include "app/HeadsetPlay.h"
#include "app/PlayScene.h"
#include "touch/TouchControls.h"
#include "vr/VibrationsManager.h"
#include "crew/ai/ArtificialPilot.h"
#include "camera/PlayerCamera.h"
#include "core/Features.h"
#include "core/GameState.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "player/PlayerActions.h"
#include "player/PlayerManager.h"
#include "ui/Log.h"
#include "audio/AudioSetup.h"
#include "ui/menu/MainMenu.h"
#include "ui/menu/MenuRequest.h"
#include "ui/menu/PauseMenu.h"
#include "ui/menu/StoredPreferences.h"
#include "game/FlyingScene.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/input/BindingOverrides.h"
#include "engine/input/InputActionAsset.h"
#include "engine/scene/Random.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/FrameRateCap.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/store/SettingsStore.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Gui.h"
#include "engine/widgets/MessageList.h"
#include "engine/widgets/ScreenRect.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace vyr::app {

namespace {

using engine::Vector4;

} // namespace

std::string NoDisplayReason(const char* requested, const char* display, const char* wayland, const char* current)
{
    auto set = [](const char* v) { return v && *v; };
    const bool asked = set(requested);
    if (!asked && !set(display) && !set(wayland)) return "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
    if (!set(current)) return "";
    const std::string driver = current;
    if (driver != "offscreen" && driver != "dummy") return "";
    if (asked && SDL_strcasecmp(requested, current) == 0) return "";
    return "no display: SDL fell back to its " + driver + " driver";
}

namespace {

using menu::SceneRequest;

// Runs the frames of one scene on the window: the input update, the scene's frame,
// then the picture and the widgets. It stops at a menu's request (MenuRequest), when
// the window closes (Quit), or after the fixed frames of --frames (Quit, with the
// screenshot written).
class SceneRunner {
public:
    SceneRunner(engine::Window& window, engine::Renderer& renderer, engine::Gui& gui, const WindowModeOptions& options)
        : window_(window), renderer_(renderer), gui_(gui), options_(options)
    {
    }

    /// perFrame runs after the scene's frame, before drawing.
    SceneRequest Run(engine::Scene& scene, const std::function<void()>& perFrame = {})
    {
        engine::InputSystem& input = engine::InputSystem::Shared();
        last_ = std::chrono::steady_clock::now();
        while (window_.PollEvents()) {
            const auto now = std::chrono::steady_clock::now();
            const double realDt = std::chrono::duration<double>(now - last_).count();
            last_ = now;
            // The screen's size as it is now (F11, a resized window): menus place clicks by it.
            Features::SetScreenSize({float(window_.Width()), float(window_.Height())});
            input.Update();
            scene.Frame(FixedClock() ? 1.0f / 60.0f : float(std::min(realDt, 0.25)));
            fpsClock_ += realDt;
            ++fpsFrames_;
            if (fpsClock_ >= 0.5) {
                fps = float(fpsFrames_ / fpsClock_);
                fpsClock_ = 0.0;
                fpsFrames_ = 0;
            }
            if (perFrame) perFrame();

            if (render)
                render(scene);
            else
                renderer_.Render(scene);
            gui_.Draw(scene);
            if (FixedClock() && ++frame_ >= options_.frames) {
                WriteScreenshot();
                return SceneRequest::Quit;
            }
            window_.Swap();
            if (!FixedClock()) cap_.Wait(engine::QualitySettings::TargetFrameRate());
            if (const SceneRequest r = menu::MenuRequest::Take(); r != SceneRequest::None) return r;
        }
        return SceneRequest::Quit;
    }

    bool FixedClock() const { return options_.frames > 0; }
    /// Draws the scene instead of the renderer's plain picture (the headset's two eyes).
    std::function<void(engine::Scene&)> render;
    /// Frames per second over the last half second.
    float fps = 0.0f;
    /// 1 when the screenshot could not be written.
    int rc = 0;

private:
    void WriteScreenshot()
    {
        if (options_.screenshot.empty()) return;
        std::string error;
        const engine::Bitmap shot = renderer_.ReadScreen();
        if (!shot.SavePng(options_.screenshot, error)) {
            std::fprintf(stderr, "vyr: %s\n", error.c_str());
            rc = 1;
        } else {
            std::printf("vyr: wrote %s (%d x %d)\n", options_.screenshot.c_str(), shot.Width(), shot.Height());
        }
    }

    engine::Window& window_;
    engine::Renderer& renderer_;
    engine::Gui& gui_;
    const WindowModeOptions& options_;
    engine::FrameRateCap cap_;
    std::chrono::steady_clock::time_point last_;
    double fpsClock_ = 0.0;
    int fpsFrames_ = 0;
    int frame_ = 0; ///< frames of the whole run, for --frames
};

// The menu scene: the map's set-up without a mission (aircraft list, formations, the
// height grid of the minimap) and the main menu over it.
// The user quit from the headset, or its runtime lost the session: the game ends.
void CloseWhenHeadsetEnded(const HeadsetPlay* headset, engine::Window& window, bool& told)
{
    if (!headset || !headset->Ended() || told) return;
    told = true;
    std::printf("vyr: VR: the headset's session has ended\n");
    window.RequestClose();
}

SceneRequest RunMenuScene(SceneRunner& runner, const WindowModeOptions& options, engine::SettingsStore& store,
                          engine::Renderer& renderer, HeadsetPlay* headset)
{
    Game::Reset();
    engine::Scene scene("Menu");
    engine::PhysicsWorld physics(scene);
    Log::ResetLogs();
    Log::SetClock(&scene.GetTime());
    FlyingSceneSetup setup;
    setup.contentRoot = options.contentDir;
    setup.map = options.map;
    setup.playable = false;
    setup.storeDefaultMission = false;
    CreateFlyingScene(scene, setup);

    // The player's sets, for the controls page: attached so that the player's own
    // bindings show; no action is enabled in the menu.
    engine::AssetDatabase db(options.contentDir);
    engine::ErrorReport report;
    std::vector<std::unique_ptr<engine::InputActionAsset>> sets;
    std::vector<engine::InputActionAsset*> listed;
    engine::InputSystem& input = engine::InputSystem::Shared();
    for (const char* id : {"input/Actions", "input/MenuActions"})
        if (auto set = engine::InputActionAsset::Load(db, id, report)) {
            input.Attach(*set, report);
            listed.push_back(set.get());
            sets.push_back(std::move(set));
        }
    for (const engine::ContentError& e : report.Errors()) std::fprintf(stderr, "vyr: %s\n", e.ToString().c_str());

    auto* mainMenu = scene.CreateObject("Main Menu")->AddComponent<menu::MainMenu>();
    mainMenu->Build(store, listed);
    mainMenu->Show(menu::MainMenu::PageNamed(options.menuPage));
    if (options.prepareMenu) options.prepareMenu(*mainMenu);
    bool headsetEnded = false;
    const SceneRequest next = runner.Run(scene, [&] {
        if (headset) headset->KeepAlive(scene.GetTime().unscaledDeltaTime);
        CloseWhenHeadsetEnded(headset, renderer.GetWindow(), headsetEnded);
    });
    for (auto& set : sets) input.Detach(*set);
    Log::SetClock(nullptr);
    store.Save();
    return next;
}

// The flying scene of the stored mission, with the pause menu.
SceneRequest RunFlyingScene(SceneRunner& runner, const WindowModeOptions& options, engine::SettingsStore& store,
                            engine::Renderer& renderer, HeadsetPlay* headset)
{
    Game::Reset();
    PlayerManager::Reset();
    // The crew, the sound and the controls ask which device the player uses.
    GameState::device = headset ? GameState::Device::VR : options.touch ? GameState::Device::Mobile : GameState::Device::PC;
    engine::Scene scene("Flying");
    engine::PhysicsWorld physics(scene);
    Log::ResetLogs();
    Log::SetClock(&scene.GetTime());

    PlaySceneOptions playOptions;
    playOptions.contentDir = options.contentDir;
    playOptions.map = options.map;
    const PlayScene play = BuildPlayScene(scene, playOptions);
    const std::string mapName = play.mapName;
    GameManager::captureScreen = [&](const std::filesystem::path& file, int superSize, std::string& why) {
        return renderer.CaptureToPng(scene, PlayerCamera::Cam(), file, superSize, why);
    };

    engine::SceneObject* ui = scene.CreateObject("UI");
    ui->AddComponent<engine::Canvas>();
    engine::SceneObject* infoObject = scene.CreateObject("Messages", &ui->GetTransform());
    auto* rect = infoObject->AddComponent<engine::ScreenRect>();
    rect->anchorMin = rect->anchorMax = rect->pivot = {0.0f, 1.0f};
    rect->anchoredPosition = {24.0f, -20.0f};
    rect->sizeDelta = {1200.0f, 320.0f};
    auto* messages = infoObject->AddComponent<engine::MessageList>();
    messages->fontSize = 24.0f;
    messages->color = {1.0f, 1.0f, 1.0f, 0.9f};

    std::vector<engine::InputActionAsset*> sets;
    if (const PlayerActions* actions = play.player ? play.player->GetComponent<PlayerActions>() : nullptr) {
        if (actions->actions) sets.push_back(actions->actions.get());
        if (actions->menuActions) sets.push_back(actions->menuActions.get());
    }
    scene.CreateObject("Pause Menu")->AddComponent<menu::PauseMenu>()->Build(store, sets);
    if (headset) {
        headset->AddRig(scene, engine::InputSystem::Shared(), options.contentDir);
        engine::Window& window = renderer.GetWindow();
        runner.render = [&renderer, &window, headset](engine::Scene& s) {
            headset->Render(renderer, s, window.Width(), window.Height());
        };
    }
    auto* vibrations = scene.CreateObject("Vibrations")->AddComponent<VibrationsManager>();
    vibrations->ReadSettings(store);
    vibrations->input = &engine::InputSystem::Shared();
    if (options.touch)
        TouchControls::Create(scene, engine::InputSystem::Shared(), &store,
                              {float(renderer.GetWindow().Width()), float(renderer.GetWindow().Height())});

    bool headsetEnded = false;
    const SceneRequest next = runner.Run(scene, [&] {
        CloseWhenHeadsetEnded(headset, renderer.GetWindow(), headsetEnded);
        messages->Clear();
        messages->AddLine("Vyr: " + mapName);
        // Captures on the fixed clock draw no wall-clock figures: every run, the same picture.
        if (runner.fps > 0.0f && !runner.FixedClock()) {
            char line[64];
            std::snprintf(line, sizeof line, "%.0f fps", double(runner.fps));
            messages->AddLine(line, {1.0f, 1.0f, 1.0f, 0.6f});
        }
        const Vector4 hint{1.0f, 1.0f, 1.0f, 0.6f};
        if (Game::gameUI != Game::GameUI::PauseMenu && headset && !headset->Runtime()) {
            messages->AddLine("VR: mouse moves the hand  wheel reach  left button grip  Z keep it closed  right button trigger  Tab other hand  middle button look", hint);
        }
        if (Game::gameUI != Game::GameUI::PauseMenu && options.touch) {
            messages->AddLine("Touch: ENG, then the throttle bar up, the stick on the right, FIRE; drag the middle to look", hint);
        } else if (Game::gameUI != Game::GameUI::PauseMenu) {
            messages->AddLine("I engines  PgUp/PgDn throttle  W/S pitch  A/D roll  Q/E rudder  G gear  F/V flaps  U canopy  1 fire", hint);
            messages->AddLine("Tab cockpit/outside  mouse look  arrows other aircraft  P pause  . time x1/x2/x4  Esc menu  F11 fullscreen  F12 forces", hint);
        }
    });
    runner.render = nullptr;
    GameState::device = GameState::Device::PC;
    GameManager::captureScreen = nullptr;
    Log::SetClock(nullptr);
    // The player's objects go with the scene; the static state must not outlive it.
    if (play.player) scene.DestroyImmediate(play.player);
    PlayerManager::Reset();
    Game::Reset();
    store.Save();
    return next;
}

} // namespace

int RunWindowMode(const WindowModeOptions& options)
{
    if (const std::string why = NoDisplayReason(std::getenv("SDL_VIDEODRIVER"), std::getenv("DISPLAY"),
                                                std::getenv("WAYLAND_DISPLAY"), nullptr);
        !why.empty()) {
        std::fprintf(stderr, "vyr: %s\n", why.c_str());
        return kWindowUnavailable;
    }
    engine::Window::Settings ws;
    ws.title = "Vyr";
    ws.width = options.width > 0 ? options.width : 1280;
    ws.height = options.height > 0 ? options.height : 720;
    ws.fullscreen = options.fullscreen;
    std::string error;
    std::unique_ptr<engine::Window> window = engine::Window::Create(ws, error);
    if (!window) {
        std::fprintf(stderr, "vyr: %s\n", error.c_str());
        return kWindowUnavailable;
    }
    if (const std::string why = NoDisplayReason(std::getenv("SDL_VIDEODRIVER"), std::getenv("DISPLAY"),
                                                std::getenv("WAYLAND_DISPLAY"), SDL_GetCurrentVideoDriver());
        !why.empty()) {
        std::fprintf(stderr, "vyr: %s\n", why.c_str());
        return kWindowUnavailable;
    }
    if (options.quality >= 0) engine::QualitySettings::SetQualityLevel(options.quality);
    // Gamepads and joysticks: a missing subsystem only means keyboard and mouse.
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0)
        std::fprintf(stderr, "vyr: no game controllers: %s\n", SDL_GetError());

    RegisterAllComponents();
    // Every aircraft the player does not fly has an artificial pilot.
    const ArtificialPilotsInstalled artificialPilots;
    // A fixed-clock run draws the same numbers each time, so the pilots fly the same and
    // the picture is the same on every run.
    if (options.frames > 0) engine::Random::Shared().Seed(1);
    SetContentRoot(options.contentDir);
    // Without a store from the caller the mission lives only for this run.
    std::unique_ptr<engine::SettingsStore> ownStore;
    engine::SettingsStore* store = options.settings;
    if (!store) {
        ownStore = std::make_unique<engine::SettingsStore>(std::filesystem::path());
        store = ownStore.get();
    }
    engine::SettingsStore* previousStore = Features::Store();
    Features::SetStore(store);
    Features::SetScreenSize({float(ws.width), float(ws.height)});
    menu::StoredPreferences::CheckAll(*store);
    // No sound card: the game runs silent (AudioSetup says so once).
    AudioSetup::OpenOutput(store);
    engine::InputSystem& input = engine::InputSystem::Shared();
    input.ScanDevices();
    // The player's own bindings, kept beside the settings file.
    if (!store->File().empty()) {
        engine::ErrorReport report;
        input.LoadBindingOverrides(engine::BindingOverrides::FileBeside(store->File()), report);
        for (const engine::ContentError& e : report.Errors()) std::fprintf(stderr, "vyr: %s\n", e.ToString().c_str());
    }

    int rc = 0;
    {
        engine::Renderer renderer(*window);
        if (!renderer.Ready()) {
            std::fprintf(stderr, "vyr: the renderer cannot start: %s\n", renderer.Error().c_str());
            Features::SetStore(previousStore);
            return 1;
        }
        engine::Gui gui(*window);
        bool fullscreen = options.fullscreen;
        std::unique_ptr<HeadsetPlay> headset;
        if (options.vr) {
            std::string message;
            headset = HeadsetPlay::Start(message);
            std::printf("vyr: %s\n", message.c_str());
        }
        const auto events = window->onEvent.Subscribe([&](const SDL_Event& e) {
            const bool pointer = e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN ||
                                 e.type == SDL_MOUSEBUTTONUP || e.type == SDL_FINGERDOWN ||
                                 e.type == SDL_FINGERUP || e.type == SDL_FINGERMOTION;
            bool taken = headset && headset->HandleEvent(e);
            // On the touch screen the mouse is a finger: it works the controls, not the guns.
            if (options.touch && TouchControls::instance && Game::gameUI != Game::GameUI::PauseMenu) {
                TouchControls::instance->HandleEvent(e);
                taken = taken || pointer;
            }
            if (!taken) input.HandleEvent(e);
            if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F11) {
                fullscreen = !fullscreen;
                window->SetFullscreen(fullscreen);
            }
        });
        for (const std::string& name : options.heldKeys) {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.state = SDL_PRESSED;
            e.key.keysym.scancode = SDL_GetScancodeFromName(name.c_str());
            e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
            if (e.key.keysym.scancode == SDL_SCANCODE_UNKNOWN)
                std::fprintf(stderr, "vyr: --hold: no key named \"%s\"\n", name.c_str());
            else
                input.HandleEvent(e);
        }
        SceneRunner runner(*window, renderer, gui, options);
        menu::MenuRequest::pending = SceneRequest::None;
        SceneRequest next = options.menuPage.empty() ? SceneRequest::Fly : SceneRequest::MainMenu;
        while (next != SceneRequest::Quit)
            next = next == SceneRequest::MainMenu ? RunMenuScene(runner, options, *store, renderer, headset.get())
                                                  : RunFlyingScene(runner, options, *store, renderer, headset.get());
        rc = runner.rc;
        window->onEvent.Unsubscribe(events);
    }
    PlayerManager::Reset();
    Game::Reset();
    Features::SetStore(previousStore);
    return rc;
}

} // namespace vyr::app

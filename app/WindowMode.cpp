#include "app/WindowMode.h"

#include "aircraft/VyrAircraft.h"
#include "app/GameSetup.h"
#include "app/PlayScene.h"
#include "crew/ai/ArtificialPilot.h"
#include "camera/PlayerCamera.h"
#include "core/Features.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "player/PlayerManager.h"
#include "ui/Log.h"

#include "engine/scene/Random.h"

#include "engine/input/InputSystem.h"
#include "engine/math/Vector.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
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
#include <memory>

namespace vyr::app {

namespace {

using engine::Vector4;

// One status line of the player's aircraft.
std::string StatusLine()
{
    const VyrAircraft* a = PlayerManager::Aircraft();
    if (!PlayerManager::Crew()) return "No aircraft to fly";
    if (!a) return "Under the parachute";
    char line[240];
    const engine::Vector3 p = a->GetTransform().Position();
    const float speed = a->rb ? engine::Magnitude(a->rb->Velocity()) : 0.0f;
    // Parked, flying, landed … and, once lost, why: the player sees "destroyed (ground impact)".
    std::string state = VyrAircraft::StateName(a->State());
    if (a->destroyed) state += " (" + a->lossCause + ")";
    std::snprintf(line, sizeof line, "%s  squadron %d, place %d   %.0f km/h  altitude %.0f m  throttle %.0f %%  %s",
                  a->card.fileName.c_str(), PlayerManager::squad, PlayerManager::wing, double(speed * 3.6f),
                  double(p.y - Game::refPos.y), double(a->throttle * 100.0f), state.c_str());
    return line;
}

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
    Game::Reset();
    PlayerManager::Reset();
    engine::InputSystem& input = engine::InputSystem::Shared();
    input.ScanDevices();

    int rc = 0;
    {
        engine::Renderer renderer(*window);
        if (!renderer.Ready()) {
            std::fprintf(stderr, "vyr: the renderer cannot start: %s\n", renderer.Error().c_str());
            Features::SetStore(previousStore);
            return 1;
        }
        engine::Gui gui(*window);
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
        auto* logDisplay = ui->AddComponent<Log>();
        engine::SceneObject* infoObject = scene.CreateObject("Messages", &ui->GetTransform());
        auto* rect = infoObject->AddComponent<engine::ScreenRect>();
        rect->anchorMin = rect->anchorMax = rect->pivot = {0.0f, 1.0f};
        rect->anchoredPosition = {24.0f, -20.0f};
        rect->sizeDelta = {1200.0f, 320.0f};
        auto* messages = infoObject->AddComponent<engine::MessageList>();
        messages->fontSize = 24.0f;
        messages->color = {1.0f, 1.0f, 1.0f, 0.9f};

        const bool fixedClock = options.frames > 0;
        engine::FrameRateCap cap;
        auto last = std::chrono::steady_clock::now();
        double fpsClock = 0.0;
        int fpsFrames = 0;
        float fps = 0.0f;
        bool fullscreen = options.fullscreen;
        const auto events = window->onEvent.Subscribe([&](const SDL_Event& e) {
            input.HandleEvent(e);
            if (e.type != SDL_KEYDOWN || e.key.repeat) return;
            if (e.key.keysym.sym == SDLK_F11) {
                fullscreen = !fullscreen;
                window->SetFullscreen(fullscreen);
            }
            // The pause menu's way out of the game.
            if (e.key.keysym.sym == SDLK_q && Game::gameUI == Game::GameUI::PauseMenu) window->RequestClose();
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
        for (int frame = 1; window->PollEvents(); ++frame) {
            const auto now = std::chrono::steady_clock::now();
            const double realDt = std::chrono::duration<double>(now - last).count();
            last = now;
            input.Update();
            scene.Frame(fixedClock ? 1.0f / 60.0f : float(std::min(realDt, 0.25)));

            fpsClock += realDt;
            ++fpsFrames;
            if (fpsClock >= 0.5) {
                fps = float(fpsFrames / fpsClock);
                fpsClock = 0.0;
                fpsFrames = 0;
            }
            messages->Clear();
            messages->AddLine("Vyr: " + mapName);
            messages->AddLine(StatusLine());
            // Captures on the fixed clock draw no wall-clock figures: every run, the same picture.
            if (fps > 0.0f && !fixedClock) {
                char line[64];
                std::snprintf(line, sizeof line, "%.0f fps", double(fps));
                messages->AddLine(line, {1.0f, 1.0f, 1.0f, 0.6f});
            }
            const Vector4 hint{1.0f, 1.0f, 1.0f, 0.6f};
            if (Game::gameUI == Game::GameUI::PauseMenu) {
                messages->AddLine("Paused.  Esc: back to the game   Q: quit", {1.0f, 0.9f, 0.5f, 1.0f});
            } else {
                messages->AddLine("I engines  PgUp/PgDn throttle  W/S pitch  A/D roll  Q/E rudder  G gear  F/V flaps  U canopy  1 fire", hint);
                messages->AddLine("Tab cockpit/outside  mouse look  arrows other aircraft  P pause  Esc menu  F11 fullscreen  F12 forces", hint);
            }
            for (const Log::Message& m : Log::messages) messages->AddLine(m.content, {1.0f, 1.0f, 0.8f, m.Fade()});
            (void)logDisplay;

            renderer.Render(scene);
            gui.Draw(scene);
            if (fixedClock && frame >= options.frames) {
                if (!options.screenshot.empty()) {
                    const engine::Bitmap shot = renderer.ReadScreen();
                    if (!shot.SavePng(options.screenshot, error)) {
                        std::fprintf(stderr, "vyr: %s\n", error.c_str());
                        rc = 1;
                    } else {
                        std::printf("vyr: wrote %s (%d x %d)\n", options.screenshot.c_str(), shot.Width(), shot.Height());
                    }
                }
                break;
            }
            window->Swap();
            if (!fixedClock) cap.Wait(engine::QualitySettings::TargetFrameRate());
        }
        window->onEvent.Unsubscribe(events);
        GameManager::captureScreen = nullptr;
        Log::SetClock(nullptr);
        // The player's objects go with the scene; the static state must not outlive it.
        scene.DestroyImmediate(play.player);
    }
    PlayerManager::Reset();
    Game::Reset();
    Features::SetStore(previousStore);
    return rc;
}

} // namespace vyr::app

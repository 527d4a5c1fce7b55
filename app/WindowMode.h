#pragma once
// `vyr play` with a window: the menu scene (main menu, quick mission, mission
// creator, settings, controls), then the flying scene of the stored mission (the game
// manager stores the default mission in a fresh store), with the player in the
// leader's pilot seat of the player's squadron, flown with keyboard, mouse,
// gamepad or joystick through the player's input actions (and the player's own
// bindings, bindings.json beside the settings file). Each frame the SDL events go to
// the input service (HandleEvent), which is then updated before the scene's frame.
// Esc opens the pause menu (resume, restart, settings, controls, main menu, quit);
// closing the window quits. F11 toggles fullscreen, F12 the debug drawing. The
// flying scene is the game's (app/PlayScene); this file is the window's loop over
// the scenes.
//
// With frames > 0 it renders that many frames on a fixed 1/60 s clock (the same
// picture on every run) and, with a screenshot file, writes the last one as PNG;
// this works with SDL_VIDEODRIVER=offscreen on a machine with no display.

#include "engine/assets/ContentFolder.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class SettingsStore;
} // namespace engine

namespace vyr::menu {
class MainMenu;
}

namespace vyr::app {

/// RunWindowMode's result when no window or GL context can be made (no display):
/// the caller falls back to the headless mission.
inline constexpr int kWindowUnavailable = 3;

/// Why no window can be shown, or "" when one can: nothing to draw on when neither
/// DISPLAY nor WAYLAND_DISPLAY is set and no SDL video driver was asked for, or when
/// SDL fell back by itself to a driver that draws nowhere ("offscreen", "dummy").
/// `requested` is SDL_VIDEODRIVER, `current` the driver SDL chose (null before it did).
/// A driver asked for on purpose is used as it is (captures use "offscreen").
std::string NoDisplayReason(const char* requested, const char* display, const char* wayland, const char* current);

struct WindowModeOptions {
    bool fullscreen = false;
    /// Pixels.
    int width = 1280;
    int height = 720;
    /// Frames to render before closing; 0: until the window is closed.
    int frames = 0;
    /// PNG file for the last frame ("" for none; needs frames > 0).
    std::string screenshot;
    /// Keys held down from the first frame to the last, by SDL key name ("1", "Space"), through
    /// the same input path as a real key press (for scripted screenshots).
    std::vector<std::string> heldKeys;
    /// Rendering quality level; −1 keeps the current one.
    int quality = -1;
    std::filesystem::path contentDir = engine::ContentFolder();
    /// Folder under content/maps of the map to fly over; "" for the open sea.
    std::string map = "channel";
    /// The menu page to open first ("main", "quick", "creator", "settings", "controls");
    /// "" flies the stored mission at once, with no menu before it.
    std::string menuPage = "main";
    /// Runs on the main menu once it is built (tests set the menus up before the picture).
    std::function<void(menu::MainMenu&)> prepareMenu;
    /// The game's settings store (the stored mission and preferences); null: a store
    /// that lives for this run only.
    engine::SettingsStore* settings = nullptr;
    /// In the headset (app/HeadsetPlay.h): a real one, else the simulated one side by side.
    bool vr = false;
    /// The touch screen's controls over the picture (touch/TouchControls.h); the mouse is a finger.
    bool touch = false;
};

/// 0 on success; 1 when the renderer or the screenshot failed; kWindowUnavailable
/// when no window could be opened. Problems are printed to stderr.
int RunWindowMode(const WindowModeOptions& options);

} // namespace vyr::app

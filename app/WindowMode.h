#pragma once
// `vyr play` with a window: the flying scene of the stored mission (the game
// manager stores the default mission in a fresh store), with the player in the
// leader's pilot seat of the player's squadron, flown with keyboard, mouse,
// gamepad or joystick through the player's input actions. Each frame the SDL
// events go to the input service (HandleEvent), which is then updated before the
// scene's frame. Esc opens the pause menu (Esc again goes back, Q quits); closing
// the window quits too. F11 toggles fullscreen, F12 the debug drawing. The scene
// is the game's flying scene (app/PlayScene); this file is the window's loop.
//
// With frames > 0 it renders that many frames on a fixed 1/60 s clock (the same
// picture on every run) and, with a screenshot file, writes the last one as PNG;
// this works with SDL_VIDEODRIVER=offscreen on a machine with no display.

#include "engine/assets/ContentFolder.h"

#include <filesystem>
#include <string>

namespace engine {
class SettingsStore;
} // namespace engine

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
    /// The game's settings store (the stored mission and preferences); null: a store
    /// that lives for this run only.
    engine::SettingsStore* settings = nullptr;
};

/// 0 on success; 1 when the renderer or the screenshot failed; kWindowUnavailable
/// when no window could be opened. Problems are printed to stderr.
int RunWindowMode(const WindowModeOptions& options);

} // namespace vyr::app

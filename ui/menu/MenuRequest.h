#pragma once
// What a menu asks the window to do next. Buttons fire while the widgets are drawn,
// in the middle of a frame, so a menu only records its request here and the window
// acts on it between frames.

namespace vyr::menu {

enum class SceneRequest {
    None,
    Fly,      ///< load the flying scene of the stored mission (new start or restart)
    MainMenu, ///< back to the menu scene
    Quit,
};

struct MenuRequest {
    static inline SceneRequest pending = SceneRequest::None;
    /// The pending request, cleared.
    static SceneRequest Take()
    {
        const SceneRequest r = pending;
        pending = SceneRequest::None;
        return r;
    }
};

} // namespace vyr::menu

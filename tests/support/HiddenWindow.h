#pragma once
// A small hidden window with its GL context current (offscreen in the tests), or null
// with SDL's reason where none can be opened.

#include "engine/render/Window.h"

#include <memory>
#include <string>

namespace engine::test {

inline std::unique_ptr<Window> HiddenWindow(int width, int height, std::string& error)
{
    Window::Settings s;
    s.width = width;
    s.height = height;
    s.hidden = true;
    return Window::Create(s, error);
}

} // namespace engine::test

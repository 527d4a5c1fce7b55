#include "engine/touch/TouchLayer.h"

#include "engine/input/InputDevices.h"

#include <SDL2/SDL.h>

#include <cmath>

namespace engine {

void TouchLayer::SetScreenSize(const Vector2& size)
{
    if (!(size.x >= 1.0f && size.y >= 1.0f)) return;
    screen_ = size;
    for (auto& c : controls_) c->Layout(screen_);
}

TouchLayer::Capture* TouchLayer::Find(int64_t pointer)
{
    for (Capture& c : captures_)
        if (c.control && c.pointer == pointer) return &c;
    return nullptr;
}

void TouchLayer::PointerDown(int64_t pointer, const Vector2& p)
{
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || Find(pointer)) return;
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        OnScreenControl* c = it->get();
        if (c == tilt || !c->rect.Contains(p) || c->Pressed()) continue;
        for (Capture& slot : captures_)
            if (!slot.control) {
                slot = {pointer, c};
                c->PointerDown(p);
                return;
            }
        return; // every slot taken: ten fingers already
    }
}

void TouchLayer::PointerMove(int64_t pointer, const Vector2& p)
{
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    if (Capture* c = Find(pointer)) c->control->Drag(p);
}

void TouchLayer::PointerUp(int64_t pointer, const Vector2& p)
{
    if (Capture* c = Find(pointer)) {
        OnScreenControl* control = c->control;
        *c = {};
        control->PointerUp(p);
    }
}

void TouchLayer::HandleEvent(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // SDL gives fractions of the window, y down.
        const Vector2 p(e.tfinger.x * screen_.x, (1.0f - e.tfinger.y) * screen_.y);
        const int64_t id = e.tfinger.fingerId;
        if (e.type == SDL_FINGERDOWN) PointerDown(id, p);
        else if (e.type == SDL_FINGERMOTION) PointerMove(id, p);
        else PointerUp(id, p);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (!mouse || e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
        if (mouseDown_)
            PointerDown(kMousePointer, Vector2(float(e.button.x), screen_.y - float(e.button.y)));
        else
            PointerUp(kMousePointer, Vector2(float(e.button.x), screen_.y - float(e.button.y)));
        break;
    case SDL_MOUSEMOTION:
        if (!mouse || !mouseDown_ || e.motion.which == SDL_TOUCH_MOUSEID) break;
        PointerMove(kMousePointer, Vector2(float(e.motion.x), screen_.y - float(e.motion.y)));
        break;
    default: break;
    }
}

void TouchLayer::Update(float dt, const InputDevices* devices)
{
    for (auto& c : controls_) c->Frame(dt);
    for (auto& c : controls_) c->LateFrame();
    if (tilt && devices && devices->HasAccelerometer()) tilt->Update(devices->Acceleration());
}

void TouchLayer::Draw(const Painter& painter) const
{
    for (const auto& c : controls_)
        if (c.get() != tilt) c->Draw(painter);
}

} // namespace engine
